/*
 * Turns the magnetometer samples of a recording back by the rotation found from its gyro and time
 * data, and publishes them with the recording's time.
 */
#include "Weft/Blocks/Calibration/FilterUnrotateMagnetometer.h"

#include "Weft/Blocks/Calibration/GyroRotation.h"

namespace Weft
{
namespace Blocks
{

FilterUnrotateMagnetometer::FilterUnrotateMagnetometer(const std::string& name)
    : Filter(name, true), _inputs(this, "inMag"), _unrotated("unrotatedMagnetometer", this)
{
}

void FilterUnrotateMagnetometer::processData()
{
    if (!_inputs.take())
        return;
    _unrotated.data() = unrotateSamples(_inputs.samples(), _inputs.gyro(), _inputs.time());
    _unrotated.flush(_inputs.when());
}

} // namespace Blocks
} // namespace Weft
