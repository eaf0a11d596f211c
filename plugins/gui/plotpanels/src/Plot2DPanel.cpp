#include "Bench/Plot2DPanel.h"

namespace Bench
{

Plot2DPanel::Plot2DPanel(const std::string& name) : BaseCurvePlotPanel(name)
{
    finishConstruction();
}

CurveData* Plot2DPanel::createCurveData()
{
    return new PolygonCurveData;
}

bool Plot2DPanel::processInput(InputInfo& input)
{
    const CvxMatrixXd* value = takeValue(input);
    if (!value)
        return false;
    PolygonCurveData built;
    // Any other shape is used up and leaves the shown polygon as it was.
    if (!PolygonRules::appendPairs(*value, built))
        return false;
    return PolygonRules::replaceIfDifferent(input.curves.first(), built);
}

} // namespace Bench
