// "InputPin": runs its Lua script for each matrix that reaches "in", with the
// matrix as the global table data (data.rows, data.cols, data.size and
// data[r][c], indices from 0); at most the pin's buffer size of matrices per
// tick. With OnAvailableData false it also runs once per tick with data nil
// when nothing came. Hidden on slides. GUI thread only.
#pragma once

#include "Bench/ScriptTimerPanel.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"

#include <string>

namespace Bench
{

class InputPinPanel : public ScriptTimerPanel
{
public:
    static constexpr const char* TypeName = "InputPin";

    explicit InputPinPanel(const std::string& name);
    ~InputPinPanel() override;

    void processData() override;
    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;
    GraphicPanelView* createGraphicView() override;
    void clearInputs() override;

private:
    // False when the script failed.
    bool runWith(const CvxMatrixXd* matrix);

    Weft::Core::InputPin<CvxMatrixXd> _input{"in", this};
    Weft::Core::ValueProperty<bool> _onAvailableData{"OnAvailableData", &properties()};
    Weft::Core::CommandProperty _run{"Run", &properties()};
    double _lastDataTime = 0.0;
};

} // namespace Bench
