/*
 * Smooths accelerometer and magnetometer vectors in the earth frame and derives an attitude from
 * the result. The gyrometer alone drives _q, which turns each sample to earth axes; filterStep()
 * low-passes it there, and the filtered vectors are turned back to the sensor frame for the triad.
 * Filtering in earth axes keeps the sensor's own rotation from being smoothed away.
 * updateCoefficients() adapts the cut-offs from the previous update's samples and filtered
 * vectors, so the order of the steps in update() matters.
 */
#include "Orientation/SphericalFilteringComputer.h"

#include "Orientation/SO3AttitudeComputer.h"

#include <cmath>

namespace
{

const double SphericalInputLimit = 1.1;
const double SphericalDefaultLambda = 0.7;
const double SphericalCutoffKeep = 0.7;
const double SphericalCutoffBlend = 0.3;
const double SphericalPi = 3.14159265358979323846;

// NaN stays NaN.
double sphericalClampInput(double x)
{
    if (x > SphericalInputLimit)
        return SphericalInputLimit;
    if (x < -SphericalInputLimit)
        return -SphericalInputLimit;
    return x;
}

// NaN gives the floor.
double sphericalClampFloor(double x, double low, double high)
{
    if (!(x > low))
        return low;
    return x > high ? high : x;
}

void sphericalCopy3(const double* from, double* to)
{
    for (int i = 0; i < 3; ++i)
        to[i] = from[i];
}

// r v (to earth) or r^T v (to sensor), r row-major.
void sphericalRotate(const double* r, const double* v, bool toSensor, double* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = toSensor ? r[i] * v[0] + r[3 + i] * v[1] + r[6 + i] * v[2]
                          : r[3 * i] * v[0] + r[3 * i + 1] * v[1] + r[3 * i + 2] * v[2];
}

// Bilinear first-order low-pass (b0, b1, a1) of a cut-off relative to the
// 100 Hz Nyquist band.
void sphericalLowPass(double cutoff, double dt, double* c)
{
    // The coefficients sum to 1, so a constant input passes unchanged. A cutoff of 0.5 at dt 0.01
    // gives k = tan(pi / 4) = 1 and the coefficients 0.5, 0.5 and 0, a plain mean of two samples.
    const double k = std::tan(cutoff * 0.5 * dt * 100.0 * SphericalPi);
    c[0] = c[1] = k / (k + 1.0);
    c[2] = (1.0 - k) / (k + 1.0);
}

} // namespace

SphericalFilteringComputer::SphericalFilteringComputer()
{
    reset();
}

// Clearing the flags makes the next update seed the gyrometer sample, the earth vectors and the
// filter outputs from its own input. The cut-offs and the previous accelerometer and magnetometer
// samples keep their values.
void SphericalFilteringComputer::reset()
{
    _hasEarth = false;
    _hasFilteredSensor = false;
    _hasFilteredEarth = false;
    _hasPreviousGyro = false;
    _hasHistory = false;
    for (auto& row : _history)
        for (double& d : row)
            d = 0.0;
    _lambda = SphericalDefaultLambda;
    _q[0] = 1.0;
    _q[1] = _q[2] = _q[3] = 0.0;
    _holdMag = false;
}

void SphericalFilteringComputer::update(const double* gyro, const double* acc, const double* mag,
                                        double dt, double lambda, bool holdMag)
{
    _holdMag = holdMag;
    if (!_hasPrevious)
    {
        sphericalCopy3(acc, _previousAcc);
        sphericalCopy3(mag, _previousMag);
        _hasPrevious = true;
    }
    // Exactly -1 means that the current value is kept.
    if (lambda != -1.0)
        _lambda = lambda;
    // Replaced here as well as in quaternionIncrement(), because the low-pass design below uses dt
    // too.
    if (dt < 0.0)
        dt = _period;
    // Seeding with the current sample makes the first average equal that sample rather than half
    // of it.
    if (!_hasPreviousGyro)
    {
        sphericalCopy3(gyro, _previousGyro);
        _hasPreviousGyro = true;
    }
    double omega[3];
    for (int i = 0; i < 3; ++i)
        omega[i] = (_previousGyro[i] + gyro[i]) / 2.0;
    double dq[4], q[4];
    // This call normalises omega in place, which is why updateCoefficients() is given the raw
    // gyro.
    quaternionIncrement(omega, dt, _period, dq);
    quaternionProduct(_q, dq, q);
    normalizeQuaternion(q);
    for (int i = 0; i < 4; ++i)
        _q[i] = q[i];
    sphericalCopy3(gyro, _previousGyro);

    double a[3], m[3];
    for (int i = 0; i < 3; ++i)
    {
        a[i] = sphericalClampInput(acc[i]);
        m[i] = sphericalClampInput(mag[i]);
    }
    double r[9];
    quaternionRotationMatrix(_q, r);
    // On the first pass the previous earth vectors equal the current ones, so the filter starts
    // without a jump.
    if (!_hasEarth)
    {
        sphericalRotate(r, a, false, _earthAcc[1]);
        sphericalRotate(r, m, false, _earthMag[1]);
        _hasEarth = true;
    }
    sphericalRotate(r, a, false, _earthAcc[0]);
    sphericalRotate(r, m, false, _earthMag[0]);
    // Must run before the previous samples are replaced: it compares them with the filtered
    // vectors of the same earlier update.
    updateCoefficients(gyro, dt);
    sphericalCopy3(a, _previousAcc);
    sphericalCopy3(m, _previousMag);
    filterStep();
    sphericalCopy3(_earthAcc[0], _earthAcc[1]);
    sphericalCopy3(_earthMag[0], _earthMag[1]);
    sphericalRotate(r, _filteredEarthAcc[0], true, _filteredAccSensor);
    sphericalRotate(r, _filteredEarthMag[0], true, _filteredMagSensor);
    _hasFilteredSensor = true;
    _triad.computeTriad(_filteredAccSensor, _filteredMagSensor, _attitude);
}

void SphericalFilteringComputer::updateCoefficients(const double* gyro, double dt)
{
    double sa = 0.0, sm = 0.0;
    if (_hasFilteredSensor)
    {
        double d[6];
        for (int i = 0; i < 3; ++i)
        {
            d[i] = std::fabs(_previousAcc[i] - _filteredAccSensor[i]);
            d[3 + i] = std::fabs(_previousMag[i] - _filteredMagSensor[i]);
        }
        // Shift from the oldest row down to row 1, so that each row is copied before it is
        // overwritten. The first time, every row takes the current differences and the deviation
        // below is zero.
        for (int row = 4; row >= 1; --row)
            for (int c = 0; c < 6; ++c)
                _history[row][c] = _hasHistory ? _history[row - 1][c] : d[c];
        _hasHistory = true;
        for (int c = 0; c < 6; ++c)
            _history[0][c] = d[c];
        for (int c = 0; c < 6; ++c)
        {
            double mean = 0.0;
            for (const auto& row : _history)
                mean += row[c];
            mean /= 5.0;
            // Squared deviation of the newest difference from the mean of five. After four zeros,
            // a difference of 0.5 has mean 0.1 and adds 0.16.
            const double e = _history[0][c] - mean;
            (c < 3 ? sa : sm) += e * e;
        }
    }
    // Faster rotation raises the cut-offs, within limits: a squared rate of 1 gives 0.95, and rest
    // gives 0.1.
    const double rate = sphericalClampFloor(
        gyro[0] * gyro[0] + gyro[1] * gyro[1] + gyro[2] * gyro[2] - 0.05, 0.1, 5.0);
    // Runs from 1.0 for a steady signal down to 0.1 for a disturbed one, so disturbance lowers the
    // cut-off and smooths more.
    const double alphaAcc = 1.1 - sphericalClampFloor(sa, 0.1, 1.0);
    const double alphaMag = 1.1 - sphericalClampFloor(sm, 0.1, 1.0);
    // Later cut-offs move 30% of the way to the new target: from 1.0 towards 2.0 gives 1.3. The
    // first is taken as it is.
    if (_hasCutoffs)
    {
        _cutoffs[0] =
            SphericalCutoffKeep * _cutoffs[0] + SphericalCutoffBlend * alphaAcc * rate * _gain;
        _cutoffs[1] =
            SphericalCutoffKeep * _cutoffs[1] + SphericalCutoffBlend * alphaMag * rate * _gain;
    }
    else
    {
        _cutoffs[0] = alphaAcc * rate * _gain;
        _cutoffs[1] = alphaMag * rate * _gain;
        _hasCutoffs = true;
    }
    sphericalLowPass(_cutoffs[0], dt, _coefficients[0]);
    sphericalLowPass(_cutoffs[1], dt, _coefficients[1]);
}

void SphericalFilteringComputer::filterStep()
{
    // Row 0 holds the last output and row 1 receives the new one; both start from the unfiltered
    // vectors.
    if (!_hasFilteredEarth)
    {
        for (int row = 0; row < 2; ++row)
        {
            sphericalCopy3(_earthAcc[row], _filteredEarthAcc[row]);
            sphericalCopy3(_earthMag[row], _filteredEarthMag[row]);
        }
        _hasFilteredEarth = true;
    }
    const double* ca = _coefficients[0];
    const double* cm = _coefficients[1];
    for (int i = 0; i < 3; ++i)
    {
        _filteredEarthAcc[1][i] =
            ca[0] * _earthAcc[0][i] + ca[1] * _earthAcc[1][i] + ca[2] * _filteredEarthAcc[0][i];
        _filteredEarthMag[1][i] =
            cm[0] * _earthMag[0][i] + cm[1] * _earthMag[1][i] + cm[2] * _filteredEarthMag[0][i];
    }
    // Holding discards the new magnetometer output and repeats the last one, while the input
    // history in update() still advances.
    if (_holdMag)
        sphericalCopy3(_filteredEarthMag[0], _filteredEarthMag[1]);
    sphericalCopy3(_filteredEarthAcc[1], _filteredEarthAcc[0]);
    sphericalCopy3(_filteredEarthMag[1], _filteredEarthMag[0]);
}

void SphericalFilteringComputer::getGyroRotation(double* out) const
{
    quaternionRotationMatrix(_q, out);
}

// Writes six values, the filtered vector first and then the unfiltered one.
void SphericalFilteringComputer::getAccEarth(double* out) const
{
    sphericalCopy3(_filteredEarthAcc[0], out);
    sphericalCopy3(_earthAcc[0], out + 3);
}

void SphericalFilteringComputer::getMagEarth(double* out) const
{
    sphericalCopy3(_filteredEarthMag[0], out);
    sphericalCopy3(_earthMag[0], out + 3);
}
