/*
 * Sources of a rotation matrix and a 3-vector, built from numeric properties. Each pass copies the
 * current property values into an output sized by the constructor and flushes it. The
 * Orthonormalize and normalize properties trigger callbacks that rewrite the numeric properties
 * themselves, so the result shows in the next pass and stays until someone edits the values.
 */
#include "MathInternal/VectorGenerators.h"

#include <Eigen/Geometry>

#include <cmath>

using Weft::Core::AbstractProperty;
using Weft::Core::RangeProperty;

namespace
{

void setCoordinateRange(const RangeProperty<double>& property, double value)
{
    // The limits are set before the value, so the value is set under its final range.
    property.setMinimum(-60000.0);
    property.setMaximum(60000.0);
    property.setStep(0.001);
    property.set(value);
}

// Divides by the length unless it is zero.
void normalizeOrKeep(Eigen::Vector3d& v)
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector is left alone, as dividing it would give NaN.
    if (length != 0.0)
        v /= length;
}

} // namespace

FilterRotationMatrixGenerator::FilterRotationMatrixGenerator(const std::string& name)
    : Filter(name, true), _out("Rotation Matrix", this), _x1("x1", &properties()),
      _x2("x2", &properties()), _x3("x3", &properties()), _y1("y1", &properties()),
      _y2("y2", &properties()), _y3("y3", &properties()),
      _orthonormalize("Orthonormalize", &properties())
{
    _out.data() = CvxMatrixXd::Identity(3, 3);
    _orthonormalize.setCallback(
        AbstractProperty::ChangeCallback(this, &FilterRotationMatrixGenerator::orthonormalize));
    setCoordinateRange(_x1, 1.0);
    setCoordinateRange(_x2, 0.0);
    setCoordinateRange(_x3, 0.0);
    setCoordinateRange(_y1, 0.0);
    setCoordinateRange(_y2, 1.0);
    setCoordinateRange(_y3, 0.0);
}

FilterRotationMatrixGenerator::~FilterRotationMatrixGenerator() = default;

void FilterRotationMatrixGenerator::processData()
{
    // x fills the first column and y the second, both unchanged, so the matrix is a rotation only
    // while the two are orthonormal.
    CvxMatrixXd& m = _out.data();
    m(0, 0) = _x1.get();
    m(1, 0) = _x2.get();
    m(2, 0) = _x3.get();
    m(0, 1) = _y1.get();
    m(1, 1) = _y2.get();
    m(2, 1) = _y3.get();
    // The third column is the cross product of x and y; the defaults (1,0,0) and (0,1,0) give
    // (0,0,1). It reads the first two columns, so they must be filled first.
    m(0, 2) = m(2, 1) * m(1, 0) - m(1, 1) * m(2, 0);
    m(1, 2) = m(0, 1) * m(2, 0) - m(2, 1) * m(0, 0);
    m(2, 2) = m(1, 1) * m(0, 0) - m(0, 1) * m(1, 0);
    _out.flush();
}

// Gram-Schmidt on the property values.
void FilterRotationMatrixGenerator::orthonormalize()
{
    Eigen::Vector3d x(_x1.get(), _x2.get(), _x3.get());
    Eigen::Vector3d y(_y1.get(), _y2.get(), _y3.get());
    // x needs unit length before d is taken, or d times x would not be the projection of y. With x
    // = (2,0,0) and y = (1,1,0), x becomes (1,0,0), d is 1 and y ends as (0,1,0).
    normalizeOrKeep(x);
    const double d = x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
    y -= d * x;
    normalizeOrKeep(y);
    _x1.set(x[0]);
    _x2.set(x[1]);
    _x3.set(x[2]);
    _y1.set(y[0]);
    _y2.set(y[1]);
    _y3.set(y[2]);
}

FilterVector3Generator::FilterVector3Generator(const std::string& name)
    : Filter(name, true), _out("vector3", this), _x("x", &properties()), _y("y", &properties()),
      _z("z", &properties()), _normalize("normalize", &properties())
{
    _out.data() = CvxMatrixXd::Zero(3, 1);
    _normalize.setCallback(
        AbstractProperty::ChangeCallback(this, &FilterVector3Generator::normalize));
    setCoordinateRange(_x, 1.0);
    setCoordinateRange(_y, 0.0);
    setCoordinateRange(_z, 0.0);
}

FilterVector3Generator::~FilterVector3Generator() = default;

void FilterVector3Generator::processData()
{
    CvxMatrixXd& v = _out.data();
    v(0, 0) = _x.get();
    v(1, 0) = _y.get();
    v(2, 0) = _z.get();
    _out.flush();
}

void FilterVector3Generator::normalize()
{
    // All three are read before any is set, so the length belongs to one consistent vector.
    const double x = _x.get(), y = _y.get(), z = _z.get();
    const double s = x * x + y * y + z * z;
    // s is the squared length, so vectors shorter than 0.001 are replaced by the x axis.
    if (s < 0.000001)
    {
        _x.set(1.0);
        _y.set(0.0);
        _z.set(0.0);
        return;
    }
    // For (3,4,0), s is 25 and k is 0.2, which gives (0.6,0.8,0).
    const double k = 1.0 / std::sqrt(s);
    _x.set(x * k);
    _y.set(y * k);
    _z.set(z * k);
}
