/*
 * Corrects a gyro-propagated quaternion with accelerometer and magnetometer vectors. An initial
 * window averages the two sensors into reference vectors; after it, a pass propagates the
 * quaternion, predicts both vectors from the references, blends them with the measurements and
 * rebuilds the attitude from the blended pair. send() turns the attitude it outputs back into the
 * quaternion that the next pass propagates. Reset requests are carried out at the start of a pass,
 * before the sensors are read, so that pass can open the new window.
 */
#include "Orientation/FilterAGMTriad_gyro.h"

#include "Orientation/RateTransition.h"
#include "Orientation/RotationFunctions.h"
#include "Weft/Blocks/PropertyRange.h"

#include <algorithm>
#include <cmath>

namespace
{

using TriadCallback = Weft::Core::AbstractProperty::ChangeCallback;

// A row of three, or the first three of a longer row: the first row of a
// value with three columns (that row turned into a column is the vector).
bool readTriadRow(const CvxMatrixXd& v, double* out)
{
    if (v.rows() < 1 || v.cols() < 3 || (v.cols() != 3 && v.rows() != 1))
        return false;
    for (int i = 0; i < 3; ++i)
        out[i] = v(0, i);
    return true;
}

// out = m^T v for a row-major 3x3 m.
void transposedTimes(const double* m, const double* v, double* out)
{
    for (int c = 0; c < 3; ++c)
        out[c] = m[c] * v[0] + m[3 + c] * v[1] + m[6 + c] * v[2];
}

// R(q) for a unit quaternion (w, x, y, z), row-major.
void rotationOf(const double* q, double* r)
{
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    const double rows[9] = {
        2 * w * w - 1 + 2 * x * x, 2 * x * y - 2 * w * z,     2 * x * z + 2 * w * y,
        2 * x * y + 2 * w * z,     2 * w * w - 1 + 2 * y * y, 2 * y * z - 2 * w * x,
        2 * x * z - 2 * w * y,     2 * y * z + 2 * w * x,     2 * w * w - 1 + 2 * z * z};
    std::copy(rows, rows + 9, r);
}

double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

FilterAGMTriad_gyro::FilterAGMTriad_gyro(const std::string& name)
    : Filter(name, true), _ref("Ref", &properties()), _initTimeProperty("Init time", &properties()),
      _gainProperty("A", &properties()), _absoluteReference("Absolute Reference", &properties()),
      _acc("3a", this), _mag("3m", this), _gyro("3g", this), _reset("reset", this),
      _attitudeQ("attitudeQ", this), _attitude("attitude", this),
      _properAcceleration("Acceleration Propre", this),
      _magneticPerturbation("Perturbation Magnetique", this)
{
    _attitudeQ.data() = CvxMatrixXd::Zero(4, 1);
    _attitudeQ.data()(0) = 1.0;
    _attitude.data() = CvxMatrixXd::Identity(3, 3);
    _properAcceleration.data() = CvxMatrixXd::Zero(3, 1);
    _magneticPerturbation.data() = CvxMatrixXd::Zero(3, 1);
    Weft::Blocks::setRange(_initTimeProperty, 0.0, 10.0, 0.1, 0.2);
    Weft::Blocks::setRange(_gainProperty, 0.0, 1e6, 1e-8, 0.0005);
    _absoluteReference.setCallback(TriadCallback(this, &FilterAGMTriad_gyro::onResetRequest));
    _absoluteReference.set(false);
    _initTimeProperty.setCallback(TriadCallback(this, &FilterAGMTriad_gyro::onInitTime));
    _gainProperty.setCallback(TriadCallback(this, &FilterAGMTriad_gyro::onGain));
    _ref.setCallback(TriadCallback(this, &FilterAGMTriad_gyro::onResetRequest));
    reset();
}

FilterAGMTriad_gyro::~FilterAGMTriad_gyro() = default;

void FilterAGMTriad_gyro::onInitTime()
{
    _initTime = _initTimeProperty.get();
}

void FilterAGMTriad_gyro::onGain()
{
    _gain = _gainProperty.get();
}

// Acted on at the start of the next pass, on the worker thread.
void FilterAGMTriad_gyro::onResetRequest()
{
    _resetRequested = true;
}

// Keeps the quaternion and the clock: the closing pass propagates from the
// last attitude sent.
void FilterAGMTriad_gyro::reset()
{
    _passCount = 0;
    _initialised = false;
    _absolute = _absoluteReference.get();
    // Makes the next send() take a new reference from the window's means.
    _referencePending = true;
    std::fill(_gravityRef, _gravityRef + 3, 0.0);
    std::fill(_fieldRef, _fieldRef + 3, 0.0);
    _gravityNorm2 = _fieldNorm2 = 1.0;
}

bool FilterAGMTriad_gyro::takeSensors(double* a, double* m, double* w, double& t)
{
    // All three asked, so that those at hand stay held for a later pass.
    const bool gyro = _gyro.updateData();
    const bool acc = _acc.updateData();
    const bool mag = _mag.updateData();
    if (!gyro || !acc || !mag)
        return false;
    // All three consumed, whatever their shapes.
    bool shaped = readTriadRow(_acc.data(true), a);
    // The read stands to the left of && so that it still runs when the accelerometer row was
    // rejected; swapped, the magnetometer value would not be consumed.
    shaped = readTriadRow(_mag.data(true), m) && shaped;
    shaped = readTriadRow(_gyro.data(true), w) && shaped;
    t = std::max({_acc.getWhen(), _mag.getWhen(), _gyro.getWhen()});
    return shaped;
}

// Returns false while the window is still gathering samples. Badly shaped sets never get this far,
// so they count neither for _passCount nor for _dt.
bool FilterAGMTriad_gyro::updateWindow(const double* a, const double* m, double t)
{
    ++_passCount;
    _dt = t - _previousTime;
    _previousTime = t;
    if (_passCount == 1)
    {
        // The first pass after a reset has no earlier sample in its run, so it gets a fixed step;
        // propagate() uses it when the window length is 0.
        _dt = 0.01;
        _windowStart = t;
    }
    if (t - _windowStart < _initTime)
    {
        for (int i = 0; i < 3; ++i)
        {
            _gravityRef[i] += a[i];
            _fieldRef[i] += m[i];
        }
        return false;
    }
    if (_initialised)
        return true;
    for (int i = 0; i < 3; ++i)
    {
        if (_passCount <= 1)
        {
            _gravityRef[i] = a[i];
            _fieldRef[i] = m[i];
        }
        else
        {
            // The pass that closes the window is counted but not summed. With a window of 0.2 and
            // samples at 0, 0.1 and 0.2, _passCount is 3 and the sums are divided by 2.
            _gravityRef[i] /= static_cast<double>(_passCount - 1);
            _fieldRef[i] /= static_cast<double>(_passCount - 1);
        }
    }
    _fieldNorm2 = dot3(_fieldRef, _fieldRef);
    _gravityNorm2 = dot3(_gravityRef, _gravityRef);
    if (_absolute)
    {
        // Squared norms, as stored: the cosine only for unit references.
        const double d = dot3(_fieldRef, _gravityRef) / (_gravityNorm2 * _fieldNorm2);
        // Replaces the measured references with a frame whose z axis is gravity and whose x-z
        // plane holds the field. For d = 0.6 the field becomes (0.8, 0, 0.6), which has length 1.
        const double gravity[3] = {0, 0, 1}, field[3] = {std::sqrt(1 - d * d), 0, d};
        std::copy(gravity, gravity + 3, _gravityRef);
        std::copy(field, field + 3, _fieldRef);
    }
    _initialised = true;
    return true;
}

void FilterAGMTriad_gyro::propagate(const double* w)
{
    double phi[16];
    rateTransition(w, _dt, phi);
    applyRateTransition(phi, _q);
    // rotationOf() holds only for a unit quaternion, so the length is brought back to 1 after the
    // transition.
    const double n = std::sqrt(_q[0] * _q[0] + _q[1] * _q[1] + _q[2] * _q[2] + _q[3] * _q[3]);
    for (double& c : _q)
        c /= n;
}

void FilterAGMTriad_gyro::processData()
{
    // exchange reads and clears the flag in one step, so a request that arrives during this pass
    // waits for the next one instead of being lost.
    if (_resetRequested.exchange(false))
        reset();
    if (_reset.updateData())
    {
        const CvxMatrixXd& r = _reset.data(true);
        if (r.rows() >= 1 && r.cols() >= 1 && r(0, 0) == 1.0)
            reset();
    }
    double a[3], m[3], w[3], t = 0.0;
    if (!takeSensors(a, m, w, t))
        return;
    if (!updateWindow(a, m, t))
        return;
    propagate(w);

    // R(q)^T over its Frobenius norm (sqrt 3 for a unit quaternion).
    double predicted[9];
    rotationOf(_q, predicted);
    double frobenius = 0.0;
    for (double c : predicted)
        frobenius += c * c;
    frobenius = std::sqrt(frobenius);
    double gravity[3], field[3];
    transposedTimes(predicted, _gravityRef, gravity);
    transposedTimes(predicted, _fieldRef, field);
    // Read once, so that a change of the property during the pass cannot mix two gains in one
    // blend.
    const double gain = _gain;
    for (int i = 0; i < 3; ++i)
    {
        // The prediction is also divided by the norm: with a gain of 0.0005 the measurement is
        // weighted by 0.0005 and the prediction by 0.9995 / 1.732, about 0.577.
        gravity[i] = gain * a[i] + (1.0 - gain) * gravity[i] / frobenius;
        field[i] = gain * m[i] + (1.0 - gain) * field[i] / frobenius;
    }
    double triad[9], attitude[9];
    _triad.computeTriad(gravity, field, triad);
    // With absolute references the triad is already the attitude; otherwise it is expressed
    // against the reference that send() stored.
    if (_absolute)
        std::copy(triad, triad + 9, attitude);
    else
        _relative.compute(triad, attitude);
    send(attitude, a, m);
}

void FilterAGMTriad_gyro::send(const double* attitude, const double* a, const double* m)
{
    double residual[3];
    CvxMatrixXd& acceleration = _properAcceleration.data();
    // Both residuals are prediction minus measurement, in the sensor frame.
    transposedTimes(attitude, _gravityRef, residual);
    for (int i = 0; i < 3; ++i)
        acceleration(i) = residual[i] - a[i];
    CvxMatrixXd& perturbation = _magneticPerturbation.data();
    transposedTimes(attitude, _fieldRef, residual);
    for (int i = 0; i < 3; ++i)
        perturbation(i) = residual[i] - m[i];

    CvxMatrixXd& out = _attitude.data();
    if (_referencePending)
    {
        // The reference from the window's means, not from the blend: the
        // first attitude after a window is the identity.
        double reference[9];
        _triad.computeTriad(_gravityRef, _fieldRef, reference);
        _relative.setReference(reference, true);
        _referencePending = false;
        _relative.compute(reference, out.data());
    }
    else
        std::copy(attitude, attitude + 9, out.data());
    // Taken from the matrix actually sent, so after the first output that follows a window the
    // next propagation starts from the same attitude the outputs show.
    rotationMatrixToQuaternion(out.data(), _q);
    CvxMatrixXd& q = _attitudeQ.data();
    for (int i = 0; i < 4; ++i)
        q(i) = _q[i];
    _properAcceleration.flush();
    _magneticPerturbation.flush();
    _attitudeQ.flush();
    _attitude.flush();
}
