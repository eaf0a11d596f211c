/*
 * Feeds each element of an input's matrix to a sliding curve of its own, all at x = _sampleIndex.
 * An input with no value, or an empty matrix, adds a gap to the curves it already has.
 */
#include "Bench/SlidingPanel.h"

#include "Plot/SlidingCurveData.h"

#include <limits>

namespace Bench
{

SlidingPanel::SlidingPanel(const std::string& name) : BaseCurvePlotPanel(name)
{
    _samplesNumber.setMinimum(100);
    _samplesNumber.setMaximum(10000);
    _samplesNumber.setStep(100);
    initialise(_samplesNumber, 1000);
    _reset.setCallback(Weft::Core::AbstractProperty::ChangeCallback(this, &SlidingPanel::onReset));
    finishConstruction();
}

SlidingPanel::MatrixPin* SlidingPanel::createInputPin(const std::string& name)
{
    return newInputPin(name, 1000);
}

CurveData* SlidingPanel::createCurveData()
{
    // A curve made after the setting was changed starts with the current window.
    return new SlidingCurveData(_samplesNumber.get());
}

bool SlidingPanel::processInput(InputInfo& input)
{
    const CvxMatrixXd* value = takeValue(input);
    const long long count = value ? value->rows() * value->cols() : 0;
    if (count == 0)
    {
        appendGap(input);
        return false;
    }
    // Must come before the loop, which indexes one curve per element.
    resizeCurves(input, static_cast<int>(count));
    for (long long k = 0; k < count; ++k)
        input.curves[static_cast<int>(k)]->append(QPointF(_sampleIndex, element(*value, k)));
    return true;
}

void SlidingPanel::appendGap(InputInfo& input) const
{
    // SlidingCurveData does not store a NaN sample, but its x still moves the window on.
    const QPointF gap(_sampleIndex, std::numeric_limits<double>::quiet_NaN());
    for (CurveData* curve : qAsConst(input.curves))
        curve->append(gap);
}

void SlidingPanel::onReset()
{
    // Going back to x = 0 needs emptied curves, because the window drops points only as x grows.
    _sampleIndex = 0;
    clearInputsFromLast();
    updateViews(Reset);
}

} // namespace Bench
