/*
 * Turns a matrix of interval edges and a matrix of values per input into histogram samples.
 * prepareInputs() refreshes the shared intervals, which processInput() then pairs with the values.
 */
#include "Bench/HistogramPanel.h"

#include <algorithm>

namespace Bench
{

HistogramPanel::HistogramPanel(const std::string& name) : BaseIntervalPlotPanel(name)
{
    // Like the inputs: a tick must never wait for a flow.
    _intervalsPin.setIsBlocking(false);
    finishConstruction();
}

bool HistogramPanel::prepareInputs()
{
    // Without new edges the former intervals stay in use.
    if (!_intervalsPin.isAttached() || !_intervalsPin.updateData())
        return true;
    const CvxMatrixXd& edges = _intervalsPin.data(true);
    _intervals.clear();
    const long long count = edges.rows() * edges.cols();
    const long long cols = edges.cols();
    // Reads the edges row by row; n edges give n - 1 intervals. Edges 0, 1, 3 give 0 to 1 and 1 to
    // 3.
    for (long long i = 1; i < count; ++i)
        _intervals.append(QwtInterval(edges((i - 1) / cols, (i - 1) % cols),
                                      edges(i / cols, i % cols), QwtInterval::IncludeBorders));
    return true;
}

bool HistogramPanel::processInput(InputInfo& input)
{
    const CvxMatrixXd* value = takeValue(input);
    if (!value)
        return false;
    // Surplus values or intervals are ignored.
    const long long count = std::min<long long>(_intervals.size(), value->rows() * value->cols());
    IntervalData built;
    for (long long i = 0; i < count; ++i)
        built.append(QwtIntervalSample(element(*value, i), _intervals.at(static_cast<int>(i))));
    IntervalData* shown = input.curves.first();
    // Equal samples leave the curve untouched and report no change.
    if (!shown->differsFrom(built))
        return false;
    shown->swapSamples(built);
    return true;
}

} // namespace Bench
