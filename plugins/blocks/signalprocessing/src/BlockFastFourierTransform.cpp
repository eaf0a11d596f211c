/*
 * Sends the transform and the spectrum of each input whose length the FFT routine accepts. Buffers
 * and FFT state are kept between passes and set up again only when the number of values changes.
 */
#include "Weft/Blocks/SignalProcessing/BlockFastFourierTransform.h"

#include "Weft/Blocks/BlockLog.h"

#include <cstdint>

namespace Weft
{
namespace Blocks
{

namespace
{

// The largest even count a 16-bit length holds.
const std::ptrdiff_t MaximumCount = 65534;

} // namespace

BlockFastFourierTransform::BlockFastFourierTransform(const std::string& name)
    : Filter(name, true), _data("data", this), _fft("fft", this), _psd("psd", this)
{
}

bool BlockFastFourierTransform::resizeBuffers(std::ptrdiff_t count)
{
    // Compared before resizing, or a change would go unseen. The work size identifies the count: 8
    // values give 39 work entries, 23 factors, 8 transform values and 4 spectrum values.
    const bool changed = 3 * count + 15 != _work.size();
    _work.resize(1, 3 * count + 15);
    _factors.resize(count + 15);
    _transform.resize(1, count);
    _spectrum.resize(1, count / 2);
    return changed;
}

void BlockFastFourierTransform::processData()
{
    if (!_data.updateData())
        return;
    const CvxMatrixXd& value = _data.data(true);
    const std::ptrdiff_t count = value.size();
    if (count > MaximumCount + 1)
    {
        logBlockError(*this, "Input size must be at most 65534 values.");
        return;
    }
    const bool changed = resizeBuffers(count);
    _values.assign(value.data(), 1, count);
    // fftProcess is not handed the work and factor buffers, so the state must be initialised again
    // once they are resized.
    if (changed)
    {
        _prepared = false;
        if (count > 0)
        {
            fftInit(&_state, static_cast<std::uint16_t>(count), _work.data(), _factors.data());
            _prepared = true;
        }
    }
    // An empty input clears _prepared and ends here silently; the next non-empty one initialises
    // again.
    if (!_prepared || count == 0)
        return;
    std::uint8_t transformReady = 0;
    std::uint8_t spectrumReady = 0;
    if (fftProcess(&_state, _values.data(), static_cast<std::uint32_t>(count), _transform.data(),
                   &transformReady, _spectrum.data(), &spectrumReady) != 0)
    {
        logBlockError(*this, "Input size must be 2^N and > 0.");
        return;
    }
    _transform.copyTo(_fft.data());
    _fft.flush();
    _spectrum.copyTo(_psd.data());
    _psd.flush();
}

} // namespace Blocks
} // namespace Weft
