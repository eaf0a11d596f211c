#include "Orientation/SO3AttitudeComputer.h"

#include <cmath>

namespace
{

const double So3NormFloor = 1e-9;
const double So3AccReference[3] = {0.0, 0.0, 1.0};
const double So3MagReference[3] = {0.0, 0.5, 0.8660254037844};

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
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    const double r[9] = {w * w + x * x - y * y - z * z, 2 * (x * y - w * z),
                         2 * (x * z + w * y),           2 * (x * y + w * z),
                         w * w - x * x + y * y - z * z, 2 * (y * z - w * x),
                         2 * (x * z - w * y),           2 * (y * z + w * x),
                         w * w - x * x - y * y + z * z};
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

SO3AttitudeComputer::SO3AttitudeComputer()
{
    reset();
}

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
    const double* q = _q;
    const double w = q[0] * p[0] - q[1] * p[1] - q[2] * p[2] - q[3] * p[3];
    const double x = q[0] * p[1] + q[1] * p[0] + q[2] * p[3] - q[3] * p[2];
    const double y = q[0] * p[2] - q[1] * p[3] + q[2] * p[0] + q[3] * p[1];
    const double z = q[0] * p[3] + q[1] * p[2] - q[2] * p[1] + q[3] * p[0];
    _q[0] = w;
    _q[1] = x;
    _q[2] = y;
    _q[3] = z;
    normalizeQuaternion(_q);
}
