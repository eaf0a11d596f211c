#include "Weft/Blocks/SignalProcessing/FilterFunctionGenerator.h"

#include "Weft/Blocks/PropertyRange.h"

namespace Weft
{
namespace Blocks
{

FilterFunctionGenerator::FilterFunctionGenerator(const std::string& name)
    : Filter(name, true), _out("out", this), _mode("Mode", &properties()),
      _period("SignalPeriod", &properties()), _amplitude("SignalAmplitude", &properties()),
      _offset("SignalOffset", &properties()), _sampleRate("SampleRate", &properties())
{
    _mode.addChoice("sinusoid");
    _mode.addChoice("triangular");
    _mode.addChoice("rectangular");
    _mode.addChoice("continuous");
    _mode.set(PeriodicWaveform::Sinusoid);
    setRange(_period, 1.0, 60000.0, 1.0, 1000.0);
    setRange(_amplitude, 0.0, 1000.0, 0.1, 100.0);
    setRange(_offset, -1000.0, 1000.0, 0.000001, 0.0);
    setRange(_sampleRate, 0, 1000, 1, 10);
    _mode.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterFunctionGenerator::onModeChanged));
    _out.data() = CvxMatrixXd::Constant(1, 1, -100.0);
}

void FilterFunctionGenerator::onModeChanged()
{
    const bool writable = _mode.get() != PeriodicWaveform::Continuous;
    // Each tells the property's observers of the changed attribute.
    _amplitude.setIsWritable(writable);
    _period.setIsWritable(writable);
    _sampleRate.setIsWritable(writable);
}

void FilterFunctionGenerator::processData()
{
    const int shape = static_cast<int>(_mode.get());
    double value = 0.0;
    if (shape == PeriodicWaveform::Continuous)
        value = _waveform.value(shape, 1.0, 0.0, _offset.get());
    else
        value = _waveform.value(shape, _period.get(), _amplitude.get(), _offset.get());
    _out.data()(0, 0) = value;
    _waveform.advance(static_cast<double>(_sampleRate.get()), _period.get());
    _out.flush(_waveform.getClock());
}

} // namespace Blocks
} // namespace Weft
