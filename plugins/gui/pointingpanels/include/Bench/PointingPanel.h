// "Pointing": takes screen positions from a flow (1 x 2 matrices) and draws
// the trail of the last ones on a full-screen grid window, which the panel's
// "Show grid" button opens. GUI thread only.
#pragma once

#include "Bench/TimerPanelBase.h"

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"

#include <QPoint>

#include <optional>

namespace Bench
{

class PointingPanel : public TimerPanelBase
{
public:
    static constexpr const char* TypeName = "Pointing";

    explicit PointingPanel(const std::string& name);
    ~PointingPanel() override;

    void processData() override;
    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;
    void clearInputs() override { _input.clearData(); }

    // The position taken at the last tick, none when that tick brought none.
    std::optional<QPoint> point() const { return _point; }

private:
    Weft::Core::InputPin<CvxMatrixXd> _input{"in", this};
    std::optional<QPoint> _point;
};

} // namespace Bench
