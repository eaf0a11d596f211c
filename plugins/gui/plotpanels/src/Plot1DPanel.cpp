#include "Bench/Plot1DPanel.h"

namespace Bench
{

Plot1DPanel::Plot1DPanel(const std::string& name) : BaseCurvePlotPanel(name)
{
    initialise(_showLegend, true);
    initialise(_yAxisMin, -2.0);
    initialise(_yAxisMax, 2.0);
    initialise(_autoScale, true);
    initialise(_yAxisLogScale, false);
    initialise(_showGrid, true);
    initialise(_showThresholds, false);
    initialise(_thresholdMin, -1.0);
    initialise(_thresholdMax, 1.0);
    finishConstruction();
}

CurveData* Plot1DPanel::createCurveData()
{
    return new PolygonCurveData;
}

bool Plot1DPanel::processInput(InputInfo& input)
{
    const CvxMatrixXd* value = takeValue(input);
    if (!value)
        return false;
    PolygonCurveData built;
    const long long count = value->rows() * value->cols();
    for (long long k = 0; k < count; ++k)
        built.append(QPointF(static_cast<double>(k), element(*value, k)));
    return PolygonRules::replaceIfDifferent(input.curves.first(), built);
}

} // namespace Bench
