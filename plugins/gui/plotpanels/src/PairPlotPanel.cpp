#include "Bench/PairPlotPanel.h"

namespace Bench
{

PairPlotPanel::PairPlotPanel(const std::string& name) : BaseCurvePlotPanel(name)
{
    finishConstruction();
}

CurveData* PairPlotPanel::createCurveData()
{
    return new PolygonCurveData;
}

bool PairPlotPanel::processInput(InputInfo& input)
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
