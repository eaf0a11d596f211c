// The plug-in of the user-input panels that keep an entered value: check box,
// enumeration, file, range, text and text area, with their style sheet.
#include "Bench/CheckBoxPanel.h"
#include "Bench/EnumInputPanel.h"
#include "Bench/FileInputPanel.h"
#include "Bench/PanelPluginShell.h"
#include "Bench/RangeInputPanel.h"
#include "Bench/TextAreaPanel.h"
#include "Bench/TextInputPanel.h"

const Bench::PanelPluginShell::Description Bench::PanelPluginShell::plugin{
    "UserInputPanelsInternal", "3.6.0-dev1", ":/UserInputPanelsInternal/DefaultStylesheet",
    &Bench::PanelPluginShell::installPanels<Bench::CheckBoxPanel, Bench::EnumInputPanel,
                                            Bench::FileInputPanel, Bench::RangeInputPanel,
                                            Bench::TextInputPanel, Bench::TextAreaPanel>};
