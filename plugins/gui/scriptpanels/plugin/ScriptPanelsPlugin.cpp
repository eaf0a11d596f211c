// The script panel plug-in: panels whose behaviour is a Lua script, run on
// user edits, on data reaching their input or on a timer.
#include "Bench/InputPinPanel.h"
#include "Bench/PanelPluginShell.h"
#include "Bench/ScriptPanel.h"
#include "Bench/StringInputPinPanel.h"
#include "Bench/TimerPanel.h"

const Bench::PanelPluginShell::Description Bench::PanelPluginShell::plugin{
    "ScriptPanels", "3.6.0-dev1", ":/ScriptPanels/DefaultStylesheet",
    &Bench::PanelPluginShell::installPanels<Bench::InputPinPanel, Bench::ScriptPanel,
                                            Bench::StringInputPinPanel, Bench::TimerPanel>};
