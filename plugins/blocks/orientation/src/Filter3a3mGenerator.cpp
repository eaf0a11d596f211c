/*
 * Makes synthetic accelerometer and magnetometer rows from yaw, pitch and roll in degrees. The
 * angles become a rotation matrix whose rows are combined into two vectors, both sent with the yaw
 * input's time.
 */
#include "Orientation/Filter3a3mGenerator.h"

#include "Orientation/RotationFunctions.h"

#include <cmath>

namespace
{

// atan(1) is pi/4, so this is pi/180, the radians in a degree.
const double GeneratorDegree = std::atan(1.0) / 45.0;

} // namespace

Filter3a3mGenerator::Filter3a3mGenerator(const std::string& name)
    : Filter(name, true), _yaw("yaw", this), _pitch("pitch", this), _roll("roll", this),
      _acc("3a", this), _mag("3m", this)
{
    _acc.data() = CvxMatrixXd::Zero(1, 3);
    _mag.data() = CvxMatrixXd::Zero(1, 3);
}

Filter3a3mGenerator::~Filter3a3mGenerator() = default;

void Filter3a3mGenerator::processData()
{
    if (!_yaw.updateData() || !_pitch.updateData() || !_roll.updateData())
        return;
    const double when = _yaw.getWhen();
    const CvxMatrixXd* values[3] = {&_yaw.data(true), &_pitch.data(true), &_roll.data(true)};
    double angles[3];
    for (int i = 0; i < 3; ++i)
    {
        if (values[i]->rows() != 1 || values[i]->cols() != 1)
            return;
        angles[i] = wrapAngleNear((*values[i])(0, 0) * GeneratorDegree, 0.0);
    }
    double r[9];
    eulerToRotationMatrix(0, angles, r, false);
    const double c = std::cos(30.0 * GeneratorDegree), s = std::sin(30.0 * GeneratorDegree);
    for (int i = 0; i < 3; ++i)
    {
        _acc.data()(0, i) = r[6 + i];
        // Rows 0 and 2 of a rotation matrix are perpendicular unit vectors, so this is a unit
        // vector 30 degrees from the acceleration; their dot product is cos 30, about 0.866.
        _mag.data()(0, i) = c * r[6 + i] + s * r[i];
    }
    _acc.flush(when);
    _mag.flush(when);
}
