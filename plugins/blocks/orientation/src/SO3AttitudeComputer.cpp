/*
 * Estimates an attitude quaternion from gyrometer, accelerometer and magnetometer samples. Each
 * update averages the last two rate samples, lets correct() add a feedback rate for each direction
 * sensor in use, and integrates the sum into _q. The corrections compare against _q from the
 * previous update, so they must be added before the integration. The quaternion and the last rate
 * sample carry over between updates until reset().
 */
#include "Orientation/SO3AttitudeComputer.h"

#include <cmath>

namespace
{

const double So3NormFloor = 1e-9;
// Both references have unit length (0.25 + 0.75 = 1 for the second), as correct() uses them
// without normalising.
const double So3AccReference[3] = {0.0, 0.0, 1.0};
const double So3MagReference[3] = {0.0, 0.5, 0.8660254037844};

// Returns the divisor used, which is the floor rather than the length for very short vectors. A
// zero vector therefore stays zero instead of becoming NaN, and {0, 3, 4} returns 5.
double so3Normalize(double* v, int n)
{
    double squared = 0.0;
    for (int i = 0; i < n; ++i)
        squared += v[i] * v[i];
    double d = std::sqrt(squared);
    if (So3NormFloor > d)
        d = So3NormFloor;
    for (int i = 0; i < n; ++i)
        v[i] /= d;
    return d;
}

void so3Copy(const double* from, double* to, int n)
{
    for (int i = 0; i < n; ++i)
        to[i] = from[i];
}

// R(q)^T v: v turned from the earth frame into the sensor frame.
void so3ToSensor(const double* q, const double* v, double* out)
{
    double r[9];
    quaternionRotationMatrix(q, r);
    for (int c = 0; c < 3; ++c)
        out[c] = v[0] * r[c] + v[1] * r[3 + c] + v[2] * r[6 + c];
}

} // namespace

double normalizeVector3(double* v)
{
    return so3Normalize(v, 3);
}

void normalizeQuaternion(double* q)
{
    so3Normalize(q, 4);
}

void crossProduct3(const double* a, const double* b, double* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

void quaternionIncrement(double* omega, double dt, double period, double* dq)
{
    const double n = normalizeVector3(omega);
    const double step = (dt >= 0.0 || std::isnan(dt)) ? dt : period;
    const double half = n * step * 0.5;
    const double s = std::sin(half);
    dq[0] = std::cos(half);
    for (int i = 0; i < 3; ++i)
        dq[1 + i] = omega[i] * s;
}

// out must not overlap a or b, because its elements are written while the inputs are still being
// read.
void quaternionProduct(const double* a, const double* b, double* out)
{
    out[0] = a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3];
    out[1] = a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2];
    out[2] = a[0] * b[2] - a[1] * b[3] + a[2] * b[0] + a[3] * b[1];
    out[3] = a[0] * b[3] + a[1] * b[2] - a[2] * b[1] + a[3] * b[0];
}

void quaternionRotationMatrix(const double* q, double* r)
{
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    r[0] = w * w + x * x - y * y - z * z;
    r[1] = 2 * (x * y - w * z);
    r[2] = 2 * (x * z + w * y);
    r[3] = 2 * (x * y + w * z);
    r[4] = w * w - x * x + y * y - z * z;
    r[5] = 2 * (y * z - w * x);
    r[6] = 2 * (x * z - w * y);
    r[7] = 2 * (y * z + w * x);
    r[8] = w * w - x * x - y * y + z * z;
}

SO3AttitudeComputer::SO3AttitudeComputer()
{
    reset();
}

// Puts the default references back too, so custom ones have to be set again afterwards.
void SO3AttitudeComputer::reset()
{
    so3Copy(So3AccReference, _accReference, 3);
    so3Copy(So3MagReference, _magReference, 3);
    for (double& g : _previousGyro)
        g = 0.0;
    _q[0] = 1.0;
    _q[1] = _q[2] = _q[3] = 0.0;
}

void SO3AttitudeComputer::setAccReference(const double* v)
{
    so3Copy(v, _accReference, 3);
    normalizeVector3(_accReference);
}

void SO3AttitudeComputer::setMagReference(const double* v)
{
    so3Copy(v, _magReference, 3);
    normalizeVector3(_magReference);
}

void SO3AttitudeComputer::correct(const double* measure, const double* reference, double gain,
                                  double* omega) const
{
    double m[3];
    so3Copy(measure, m, 3);
    normalizeVector3(m);
    double predicted[3], e[3];
    so3ToSensor(_q, reference, predicted);
    // The cross product vanishes when both directions agree and otherwise has the sine of the
    // angle between them as its length, which makes the added rate proportional to the error.
    crossProduct3(m, predicted, e);
    for (int i = 0; i < 3; ++i)
        omega[i] += gain * e[i];
}

void SO3AttitudeComputer::update(const double* gyro, const double* acc, const double* mag,
                                 double dt)
{
    double omega[3];
    for (int i = 0; i < 3; ++i)
    {
        omega[i] = (_previousGyro[i] + gyro[i]) / 2.0;
        _previousGyro[i] = gyro[i];
    }
    // A NaN gain counts as set.
    if (acc && !(_accGain == 0.0))
        correct(acc, _accReference, _accGain, omega);
    if (mag && !(_magGain == 0.0))
        correct(mag, _magReference, _magGain, omega);
    double p[4];
    quaternionIncrement(omega, dt, _period, p);
    double q[4];
    // The increment multiplies on the right because the rates are measured in the sensor frame.
    quaternionProduct(_q, p, q);
    so3Copy(q, _q, 4);
    normalizeQuaternion(_q);
}
