/*
 * Feeds the oscilloscope's curves: each matrix element has a curve of its own, and the inputs
 * share one running sample index as x. Once the index passes the window's end, the window moves on
 * by a page and the curves drop their older points.
 */
#include "Bench/OscilloscopePanel.h"

#include "Plot/RealTimeCurveData.h"

namespace Bench
{

OscilloscopePanel::OscilloscopePanel(const std::string& name) : BaseCurvePlotPanel(name)
{
    using Callback = Weft::Core::AbstractProperty::ChangeCallback;
    _samplesNumber.setMinimum(100);
    _samplesNumber.setMaximum(1000);
    _samplesNumber.setStep(100);
    // Set before the callback is connected, so the handler does not run for it.
    _samplesNumber.set(1000);
    _samplesNumber.setCallback(Callback(this, &OscilloscopePanel::onSamplesNumberChanged));
    initialise(_yAxisMin, 0.0);
    initialise(_yAxisMax, 1.0);
    initialise(_showGrid, true);
    initialise(_showThresholds, false);
    initialise(_thresholdMin, 0.0);
    initialise(_thresholdMax, 1.0);
    _reset.setCallback(Callback(this, &OscilloscopePanel::onReset));
    _windowEnd = _samplesNumber.get() + _windowStart;
    finishConstruction();
}

OscilloscopePanel::MatrixPin* OscilloscopePanel::createInputPin(const std::string& name)
{
    return newInputPin(name, 1000);
}

CurveData* OscilloscopePanel::createCurveData()
{
    return new RealTimeCurveData;
}

bool OscilloscopePanel::processInput(InputInfo& input)
{
    const CvxMatrixXd* value = takeValue(input);
    if (!value)
        return false;
    const long long count = value->rows() * value->cols();
    if (count == 0)
        return false;
    resizeCurves(input, static_cast<int>(count));
    // Element k goes to curve k, so the curves must have been resized first.
    for (long long k = 0; k < count; ++k)
        input.curves[static_cast<int>(k)]->append(QPointF(_sampleIndex, element(*value, k)));
    return true;
}

void OscilloscopePanel::afterInputsProcessed()
{
    // The index advances even if an input delivered nothing, which leaves a gap in that input's x
    // values.
    ++_sampleIndex;
    // With 1000 samples from 0, the page turns when the index reaches 1001. The window becomes
    // 1000 to 2000, and dropBefore(1000) leaves the points at 999 and 1000.
    if (_sampleIndex <= _windowEnd)
        return;
    _windowStart += _samplesNumber.get();
    _windowEnd += _samplesNumber.get();
    for (int i = inputs().size() - 1; i >= 0; --i)
    {
        const QList<CurveData*>& curves = inputs()[i].curves;
        for (int c = curves.size() - 1; c >= 0; --c)
            curves[c]->dropBefore(_windowStart);
    }
}

void OscilloscopePanel::onSamplesNumberChanged()
{
    // The current page keeps its start and only its end moves.
    _windowEnd = _samplesNumber.get() + _windowStart;
    onPropertyChanged();
}

void OscilloscopePanel::onReset()
{
    _sampleIndex = 0;
    // The sweep starts again at the first window, as the view's plot does, so
    // that the next page turn drops what the run before the reset left.
    _windowStart = 0;
    _windowEnd = _samplesNumber.get();
    clearInputsFromLast();
    updateViews(Reset);
}

} // namespace Bench
