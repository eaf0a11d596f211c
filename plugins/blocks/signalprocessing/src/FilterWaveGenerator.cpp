#include "Weft/Blocks/SignalProcessing/FilterWaveGenerator.h"

#include "Weft/Blocks/PropertyRange.h"

namespace Weft
{
namespace Blocks
{

FilterWaveGenerator::FilterWaveGenerator(const std::string& name)
    : Filter(name, true), _wave("wave", this), _waveType("waveType", &properties()),
      _period("period", &properties()), _amplitude("amplitude", &properties()),
      _offset("offset", &properties())
{
    _waveType.addChoice("sinusoid");
    _waveType.addChoice("triangular");
    _waveType.addChoice("rectangular");
    _waveType.set(PeriodicWaveform::Sinusoid);
    setRange(_period, 1.0, 60000.0, 0.0, 1000.0);
    setRange(_amplitude, 0.0, 1000.0, 0.0, 1.0);
    setRange(_offset, -1000.0, 1000.0, 0.0, 0.0);
    _wave.data() = CvxMatrixXd::Constant(1, 1, -1.0);
}

void FilterWaveGenerator::processData()
{
    const int shape = static_cast<int>(_waveType.get());
    const double period = _period.get();
    _wave.data()(0, 0) = _waveform.value(shape, period, _amplitude.get(), _offset.get());
    _waveform.advance(1.0, period);
    _wave.flush(_waveform.getClock());
}

} // namespace Blocks
} // namespace Weft
