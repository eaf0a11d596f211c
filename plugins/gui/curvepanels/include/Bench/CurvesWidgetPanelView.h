// The Curves panel's widget view: with "Multi" one scrolling curve per
// matrix element of each input, otherwise one snapshot curve per input whose
// points are the elements side by side. GUI thread only.
#pragma once

#include "Bench/PlotWidgetPanelViewBase.h"

namespace Bench
{

class CurvesPanel;

class CurvesWidgetPanelView : public PlotWidgetPanelViewBase
{
    Q_OBJECT

public:
    explicit CurvesWidgetPanelView(CurvesPanel* panel);

protected:
    void updateProperties() override;
    void processInputData(int input, const CvxMatrixXd& matrix, const QString& label) override;

private:
    CurvesPanel* _panel; // not owned
};

} // namespace Bench
