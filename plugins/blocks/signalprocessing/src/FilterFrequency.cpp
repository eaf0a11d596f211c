#include "Weft/Blocks/SignalProcessing/FilterFrequency.h"

#include "Weft/Blocks/PropertyRange.h"

namespace Weft
{
namespace Blocks
{

FilterFrequency::FilterFrequency(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this),
      _sampleNumber("SampleNbr", &properties()), _reset("reset", &properties())
{
    setRange(_sampleNumber, 2, 1000, 1, 100);
    _reset.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterFrequency::onReset));
}

void FilterFrequency::processData()
{
    if (!_in.updateData())
        return;
    _in.data(true);
    const double time = _in.getWhen();
    const int wanted = _sampleNumber.get();
    if (_samplesInUse != wanted || _resetRequested)
    {
        _sampleCount = 0;
        _samplesInUse = wanted;
        _resetRequested = false;
    }
    if (_sampleCount == 0)
    {
        _startTime = time;
        _sampleCount = 1;
    }
    else if (_sampleCount == _samplesInUse)
    {
        const double span = time - _startTime;
        _out.data() = CvxMatrixXd::Constant(1, 1, span == 0.0 ? -1.0 : _samplesInUse / span);
        _startTime = time;
        _sampleCount = 1;
        _out.flush(time);
    }
    else
        ++_sampleCount;
}

} // namespace Blocks
} // namespace Weft
