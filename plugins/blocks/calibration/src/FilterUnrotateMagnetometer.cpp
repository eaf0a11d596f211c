#include "Weft/Blocks/Calibration/FilterUnrotateMagnetometer.h"

#include "Weft/Blocks/Calibration/GyroRotation.h"

namespace Weft
{
namespace Blocks
{

FilterUnrotateMagnetometer::FilterUnrotateMagnetometer(const std::string& name)
    : Filter(name, true), _mag("inMag", this), _gyro("inGyro", this), _time("inTime", this),
      _unrotated("unrotatedMagnetometer", this)
{
}

void FilterUnrotateMagnetometer::processData()
{
    if (!_mag.updateData() || !_gyro.updateData() || !_time.updateData())
        return;
    const double when = _mag.getWhen();
    const CvxMatrixXd& mag = _mag.data(true);
    const CvxMatrixXd& gyro = _gyro.data(true);
    const CvxMatrixXd& time = _time.data(true);
    const Eigen::Index n = mag.rows();
    if (gyro.rows() != n || time.rows() != n || mag.cols() != 3 || gyro.cols() != 3 ||
        time.cols() != 1)
        return;
    _unrotated.data() = unrotateSamples(mag, gyro, time);
    _unrotated.flush(when);
}

} // namespace Blocks
} // namespace Weft
