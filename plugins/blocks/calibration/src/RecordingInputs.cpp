/*
 * Gathers three input pins into one recording, accepted only when each has data and the shapes are
 * n x 3, n x 3 and n x 1.
 */
#include "Weft/Blocks/Calibration/RecordingInputs.h"

namespace Weft
{
namespace Blocks
{

RecordingInputs::RecordingInputs(Core::Filter* owner, const std::string& samplesName)
    : _samples(samplesName, owner), _gyro("inGyro", owner), _time("inTime", owner)
{
}

bool RecordingInputs::take()
{
    if (!_samples.updateData() || !_gyro.updateData() || !_time.updateData())
        return false;
    // The recording takes the time stamp of the samples pin.
    _when = _samples.getWhen();
    _samplesValue = &_samples.data(true);
    _gyroValue = &_gyro.data(true);
    _timeValue = &_time.data(true);
    const Eigen::Index n = _samplesValue->rows();
    return _gyroValue->rows() == n && _timeValue->rows() == n && _samplesValue->cols() == 3 &&
           _gyroValue->cols() == 3 && _timeValue->cols() == 1;
}

} // namespace Blocks
} // namespace Weft
