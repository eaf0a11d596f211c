/*
 * Computes an attitude matrix from gyrometer, accelerometer and magnetometer samples, and also
 * publishes the computer's intermediate results. takeControlInputs() applies resets and parameters
 * first and returns the lambda gain. processData() then updates the computer when all three
 * sensors have delivered, and send() copies the results to six pins under one time.
 */
#include "Orientation/FilterSphericalFilteringAttitude.h"

#include "Orientation/TriadInput.h"
#include "Weft/Blocks/PropertyRange.h"

#include <algorithm>

namespace
{

using SphericalCallback = Weft::Core::AbstractProperty::ChangeCallback;

// Takes and consumes a value; first is its first coefficient if it has one.
bool sphericalTakeFirst(Weft::Core::InputPin<CvxMatrixXd>& pin, bool& hasFirst, double& first)
{
    // An empty value still counts as received: the function returns true with hasFirst false, so
    // the caller decides what empty means.
    if (!pin.updateData())
        return false;
    const CvxMatrixXd& v = pin.data(true);
    hasFirst = v.size() >= 1;
    first = hasFirst ? v.data()[0] : 0.0;
    return true;
}

} // namespace

FilterSphericalFilteringAttitude::FilterSphericalFilteringAttitude(const std::string& name)
    : Filter(name, true), _acc("3a", this), _mag("3m", this), _gyro("3g", this),
      _magStatus("StatusMag", this), _reset("reset", this), _attitude("attitude", this),
      _accEarth("3a_terre", this), _magEarth("3m_terre", this), _gyroRotation("Rot_Gyro", this),
      _cutoffs("Fc", this), _history("Temp", this), _frequency("Frequency", &properties()),
      _resetCommand("Reset", &properties()), _useTimestamp("Use Timestamp", &properties()),
      _filterGain("Filter Gain", &properties()), _lambdaGain("Lambda Gain", &properties())
{
    for (auto* pin : {&_acc, &_mag, &_reset})
        pin->setIsBlocking(false);
    _attitude.data() = CvxMatrixXd::Zero(3, 3);
    _accEarth.data() = CvxMatrixXd::Zero(1, 6);
    _magEarth.data() = CvxMatrixXd::Zero(1, 6);
    _gyroRotation.data() = CvxMatrixXd::Zero(3, 3);
    _cutoffs.data() = CvxMatrixXd::Zero(1, 2);
    _history.data() = CvxMatrixXd::Zero(5, 6);
    Weft::Blocks::setRange(_frequency, 0.1, 10000.0, 0.1, 100.0);
    _useTimestamp.set(false);
    _filterGain.set(0.001);
    Weft::Blocks::setRange(_lambdaGain, 0.0, 1.0, 0.001, 0.7);
    _frequency.setCallback(
        SphericalCallback(this, &FilterSphericalFilteringAttitude::onParameterChanged));
    _filterGain.setCallback(
        SphericalCallback(this, &FilterSphericalFilteringAttitude::onParameterChanged));
    _lambdaGain.setCallback(
        SphericalCallback(this, &FilterSphericalFilteringAttitude::onParameterChanged));
    _resetCommand.setCallback(SphericalCallback(this, &FilterSphericalFilteringAttitude::onReset));
}

FilterSphericalFilteringAttitude::~FilterSphericalFilteringAttitude() = default;

void FilterSphericalFilteringAttitude::onParameterChanged()
{
    _reloadParameters = true;
}

void FilterSphericalFilteringAttitude::onReset()
{
    _resetRequested = true;
}

double FilterSphericalFilteringAttitude::takeControlInputs()
{
    bool hasFirst = false;
    double first = 0.0;
    // An empty value requests nothing; a nonzero first coefficient requests a reset.
    if (sphericalTakeFirst(_reset, hasFirst, first) && hasFirst && first != 0.0)
        _resetRequested = true;
    // The status holds until the next one arrives. Exactly 1 marks the magnetometer as disturbed;
    // another number or an empty value clears the mark.
    if (sphericalTakeFirst(_magStatus, hasFirst, first))
        _magDisturbed = hasFirst && first == 1.0;
    if (_resetRequested.exchange(false))
    {
        _computer.reset();
        // Forgets the old time, so the first sample after a reset is not given an interval
        // reaching back before it.
        _previousGyroTime = -1.0;
    }
    // The gain is returned only by a call that reloads the parameters; -1.0 lies outside its range
    // of 0 to 1 and tells the two cases apart.
    double lambda = -1.0;
    if (_reloadParameters.exchange(false))
    {
        if (!_useTimestamp.get())
            _computer.setPeriod(1.0 / _frequency.get());
        _computer.setFilterGain(_filterGain.get());
        lambda = _lambdaGain.get();
    }
    return lambda;
}

void FilterSphericalFilteringAttitude::processData()
{
    const double lambda = takeControlInputs();
    if (!_gyro.updateData())
        return;
    const double when = _gyro.getWhen();
    const CvxMatrixXd& g = _gyro.data(true);
    double dt = -1.0;
    if (_useTimestamp.get() && _previousGyroTime >= 0.0)
        dt = when - _previousGyroTime;
    // Stored before the checks below, so dt runs from the last gyrometer sample received, even one
    // that gave no output. Samples at 2.00 and 2.01 give 0.01.
    _previousGyroTime = when;
    if (g.size() != 3)
        return;
    // Unlike the gyrometer, these two pins do not block, so their triads may be missing; the
    // attitude is then neither updated nor sent.
    const double* a = Orientation::takeTriad(_acc);
    if (!a)
        return;
    const double* m = Orientation::takeTriad(_mag);
    if (!m)
        return;
    _computer.update(g.data(), a, m, dt, lambda, _magDisturbed);
    send(when);
}

void FilterSphericalFilteringAttitude::send(double when)
{
    // The copies and getters write straight into the matrices' memory, so the sizes set in the
    // constructor must stay: 9 values fill the 3 x 3 attitude and 30 the 5 x 6 history.
    const double* attitude = _computer.getAttitude();
    std::copy(attitude, attitude + 9, _attitude.data().data());
    _computer.getAccEarth(_accEarth.data().data());
    _computer.getMagEarth(_magEarth.data().data());
    _computer.getGyroRotation(_gyroRotation.data().data());
    const double* cutoffs = _computer.getCutoffs();
    std::copy(cutoffs, cutoffs + 2, _cutoffs.data().data());
    const double* history = _computer.getHistory();
    std::copy(history, history + 30, _history.data().data());
    // Flushed only after every matrix is filled, so the pins describe the same update.
    for (auto* pin : {&_attitude, &_accEarth, &_magEarth, &_gyroRotation, &_cutoffs, &_history})
        pin->flush(when);
}
