/*
 * Estimates an attitude quaternion from gyrometer samples, helped by accelerometer and
 * magnetometer triads when they are present. Each call first applies resets, weights, parameters
 * and references to the computer, then updates it if a gyrometer sample has arrived. send() holds
 * back the output once the attitude has stayed still for long enough.
 */
#include "Orientation/FilterSO3Attitude.h"

#include "Orientation/TriadInput.h"
#include "Weft/Blocks/BlockLog.h"
#include "Weft/Blocks/MathFunctions.h"
#include "Weft/Blocks/PropertyRange.h"

#include <algorithm>
#include <cmath>

namespace
{

using So3Callback = Weft::Core::AbstractProperty::ChangeCallback;

// Radians per degree: atan(1) is pi / 4, so 180 times this is pi.
const double So3Degree = std::atan(1.0) / 45.0;
const double So3MaxWeight = 1000.0;

} // namespace

FilterSO3Attitude::FilterSO3Attitude(const std::string& name)
    : Filter(name, true), _acc("3a", this), _mag("3m", this), _gyro("3g", this),
      _accReference("a0", this), _magReference("m0", this), _weights("3a3mWeights", this),
      _reset("reset", this), _attitude("attitude", this), _frequency("Frequency", &properties()),
      _accWeight("AccWeight", &properties()), _magWeight("MagWeight", &properties()),
      _deadbandDegrees("AngleDeadband (degrees)", &properties()),
      _stability("DeadbandStability (samples)", &properties()),
      _resetCommand("Reset", &properties()), _useTimestamp("Use Timestamp", &properties())
{
    for (auto* pin : {&_acc, &_mag, &_accReference, &_magReference, &_weights, &_reset})
        pin->setIsBlocking(false);
    _attitude.data() = CvxMatrixXd::Zero(1, 4);
    Weft::Blocks::setRange(_frequency, 0.1, 10000.0, 0.1, 100.0);
    Weft::Blocks::setRange(_accWeight, 0.0, So3MaxWeight, 0.001, 1.0);
    Weft::Blocks::setRange(_magWeight, 0.0, So3MaxWeight, 0.001, 1.0);
    // Attached first, so the default dead band holds from construction on.
    _deadbandDegrees.setCallback(So3Callback(this, &FilterSO3Attitude::onDeadbandChanged));
    Weft::Blocks::setRange(_deadbandDegrees, 0.0, 360.0, 0.01, 1.0);
    Weft::Blocks::setRange(_stability, 0, 1000, 1, 50);
    _useTimestamp.set(false);
    _frequency.setCallback(So3Callback(this, &FilterSO3Attitude::onParameterChanged));
    _accWeight.setCallback(So3Callback(this, &FilterSO3Attitude::onParameterChanged));
    _magWeight.setCallback(So3Callback(this, &FilterSO3Attitude::onParameterChanged));
    _resetCommand.setCallback(So3Callback(this, &FilterSO3Attitude::onReset));
}

FilterSO3Attitude::~FilterSO3Attitude() = default;

void FilterSO3Attitude::onParameterChanged()
{
    _reloadParameters = true;
}

void FilterSO3Attitude::onDeadbandChanged()
{
    // Kept in radians, as send() compares it with an angle from an arc cosine. Restarting the
    // count makes stillness be proved again under the new band.
    _deadband = _deadbandDegrees.get() * So3Degree;
    _stableCount = 0;
}

void FilterSO3Attitude::onReset()
{
    _resetRequested = true;
    _stableCount = 0;
}

void FilterSO3Attitude::takeControlInputs()
{
    if (_reset.updateData())
    {
        const CvxMatrixXd& v = _reset.data(true);
        if (v.size() >= 1 && v.data()[0] != 0.0)
            _resetRequested = true;
    }
    // Done before the settings below, so weights, parameters and references that arrive with a
    // reset are applied after it.
    if (_resetRequested.exchange(false))
        _computer.reset();
    if (_weights.updateData())
    {
        const CvxMatrixXd& w = _weights.data(true);
        // Both weights are taken or neither: (2, 0.5) is applied, (2, 1500) is logged and changes
        // nothing, and a negative weight is ignored without a log entry.
        if (w.size() == 2 && w(0) >= 0.0 && w(1) >= 0.0)
        {
            // Checked here: the properties' own refusal would stop the flow
            // half-way, one weight changed.
            if (w(0) <= So3MaxWeight && w(1) <= So3MaxWeight)
            {
                _accWeight.set(w(0));
                _magWeight.set(w(1));
                _reloadParameters = true;
            }
            else
                Weft::Blocks::logBlockError(*this, "3a3mWeights above 1000 ignored");
        }
    }
    // Clearing the flag before reading means that a change made meanwhile causes another reload.
    // At 100 samples per second the period is 0.01.
    if (_reloadParameters.exchange(false))
    {
        _computer.setPeriod(1.0 / _frequency.get());
        _computer.setAccGain(_accWeight.get());
        _computer.setMagGain(_magWeight.get());
    }
    if (const double* a0 = Orientation::takeTriad(_accReference))
        _computer.setAccReference(a0);
    if (const double* m0 = Orientation::takeTriad(_magReference))
        _computer.setMagReference(m0);
}

void FilterSO3Attitude::processData()
{
    takeControlInputs();
    if (!_gyro.updateData())
        return;
    const double when = _gyro.getWhen();
    const CvxMatrixXd& g = _gyro.data(true);
    // -1.0 stands for no measured interval: it is passed on for the first sample and whenever
    // timestamps are not in use.
    double dt = -1.0;
    if (_previousGyroTime >= 0.0)
        dt = when - _previousGyroTime;
    // Stored before the size check, so even a sample of the wrong size starts the next interval.
    _previousGyroTime = when;
    if (g.size() != 3)
        return;
    // Either pointer may be null when its pin has nothing to give; the update still runs on the
    // gyrometer sample.
    const double* a = Orientation::takeTriad(_acc);
    const double* m = Orientation::takeTriad(_mag);
    _computer.update(g.data(), a, m, _useTimestamp.get() ? dt : -1.0);
    send(_computer.getQuaternion(), when);
}

void FilterSO3Attitude::send(const double* q, double when)
{
    const double deadband = _deadband;
    if (deadband > 0.0)
    {
        double dot = 0.0;
        for (int i = 0; i < 4; ++i)
            dot += _lastSent[i] * q[i];
        // The dot product of two unit quaternions is the cosine of half the angle between them,
        // hence the factor 2.
        const double angle = 2.0 * clamped_acos(dot);
        const int needed = _stability.get();
        if (angle <= deadband)
        {
            if (_stableCount < needed)
                ++_stableCount;
        }
        else
            _stableCount = 0;
        // With a stability of 3, the first two still samples are sent and the third is held back.
        if (_stableCount >= needed)
            return;
    }
    // Not reached while output is held, so the comparison stays with the last attitude sent: a
    // slow drift adds up until it leaves the band and is sent.
    std::copy(q, q + 4, _lastSent);
    CvxMatrixXd& out = _attitude.data();
    for (int i = 0; i < 4; ++i)
        out(0, i) = q[i];
    _attitude.flush(when);
}
