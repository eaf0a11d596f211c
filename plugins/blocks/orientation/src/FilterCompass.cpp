/*
 * Reduces a magnetic vector to two plane angles in radians and its length, sent as one row.
 */
#include "Orientation/FilterCompass.h"

#include <cmath>

namespace
{

// Below this the angle in that plane is undefined and reported as 0.
const double CompassTiny = 1e-6;

double angleOrZero(double y, double x)
{
    return std::sqrt(x * x + y * y) > CompassTiny ? std::atan2(y, x) : 0.0;
}

} // namespace

FilterCompass::FilterCompass(const std::string& name)
    : Filter(name, true), _out("out", this), _field("inMag", this)
{
    _out.data() = CvxMatrixXd::Zero(1, 3);
}

FilterCompass::~FilterCompass() = default;

void FilterCompass::processData()
{
    if (!_field.updateData())
        return;
    const double when = _field.getWhen();
    const CvxMatrixXd& m = _field.data(true);
    if (m.cols() < 3 || m.rows() < 1)
        return;
    const double* v = m.data();
    CvxMatrixXd& out = _out.data();
    out.resize(1, 3);
    // The minus sign reverses the turn: (0,1,0) gives -pi/2 here, 0 for the second angle because
    // both its components are 0, and a length of 1.
    out(0, 0) = angleOrZero(-v[1], v[0]);
    out(0, 1) = angleOrZero(v[2], v[0]);
    out(0, 2) = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    _out.flush(when);
}
