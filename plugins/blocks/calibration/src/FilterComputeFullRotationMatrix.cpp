#include "Weft/Blocks/Calibration/FilterComputeFullRotationMatrix.h"

#include "Weft/Blocks/Calibration/GyroRotation.h"

namespace Weft
{
namespace Blocks
{

FilterComputeFullRotationMatrix::FilterComputeFullRotationMatrix(const std::string& name)
    : Filter(name, true), _gyro("inGyro", this), _time("inTime", this),
      _rotation("fullRotationMatrix", this)
{
}

void FilterComputeFullRotationMatrix::processData()
{
    if (!_gyro.updateData() || !_time.updateData())
        return;
    const CvxMatrixXd& gyro = _gyro.data(true);
    const CvxMatrixXd& time = _time.data(true);
    // Nothing rather than a read past the end of a short matrix.
    if (gyro.rows() > 0 && (gyro.cols() < 3 || time.cols() < 1 || time.rows() < gyro.rows()))
        return;
    _rotation.data() = integrateRotation(gyro, time);
    _rotation.flush();
}

} // namespace Blocks
} // namespace Weft
