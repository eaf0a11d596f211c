/*
 * Draws a matrix as one curve over its element index: processInput builds a fresh polygon, swaps
 * it into the input's first curve if the points differ, and returns whether it did.
 */
#include "Bench/Plot1DPanel.h"

namespace Bench
{

Plot1DPanel::Plot1DPanel(const std::string& name) : BaseCurvePlotPanel(name)
{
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
