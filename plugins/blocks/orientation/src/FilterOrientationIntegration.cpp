/*
 * Integrates angular rates into a unit quaternion. The state lives in the output pin's own matrix:
 * each rate sample reads it, advances it and writes it back normalised. A reset replaces the state
 * with a start attitude instead of integrating, and a value on quat_t-1 replaces it just before
 * integration.
 */
#include "Orientation/FilterOrientationIntegration.h"

#include "Orientation/RateTransition.h"
#include "Weft/Blocks/PropertyRange.h"

#include <cmath>

namespace
{

bool isQuaternionRow(const CvxMatrixXd& v)
{
    return v.rows() == 1 && v.cols() == 4;
}

double norm4(const double* q)
{
    return std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
}

} // namespace

FilterOrientationIntegration::FilterOrientationIntegration(const std::string& name)
    : Filter(name, true), _quat("quat_t", this), _omega("omega_t", this), _start("quat_0", this),
      _replacement("quat_t-1", this), _reset("reset", this), _order("order", &properties()),
      _resetCommand("reset", &properties())
{
    for (auto* pin : {&_start, &_replacement, &_reset})
        pin->setIsBlocking(false);
    CvxMatrixXd& q = _quat.data();
    q = CvxMatrixXd::Zero(1, 4);
    q(0) = 1.0;
    Weft::Blocks::setRange(_order, 0, 1, 1, 0);
    _resetCommand.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &FilterOrientationIntegration::onReset));
}

FilterOrientationIntegration::~FilterOrientationIntegration() = default;

void FilterOrientationIntegration::onReset()
{
    _resetPending = true;
}

// Fills q from quat_0 if that pin holds a usable quaternion, otherwise with (1, 0, 0, 0). The
// length need not be 1, since processData() normalises afterwards.
void FilterOrientationIntegration::takeStartAttitude(double* q)
{
    bool isNew = false;
    // Kept unconsumed: the next reset starts from it again.
    if (_start.forceUpdateData(isNew))
    {
        const CvxMatrixXd& start = _start.data(false);
        // Only a whole quaternion: a zero one has no direction to start from.
        if (isQuaternionRow(start) && norm4(start.data()) > 0.0)
        {
            for (int i = 0; i < 4; ++i)
                q[i] = start(i);
            return;
        }
    }
    q[0] = 1.0;
    q[1] = q[2] = q[3] = 0.0;
}

void FilterOrientationIntegration::processData()
{
    if (_reset.updateData())
    {
        const CvxMatrixXd& r = _reset.data(true);
        // NaN counts as a request.
        if (r.size() >= 1 && !(r(0) == 0.0))
            _resetPending = true;
    }
    if (!_omega.updateData())
        return;
    const double t = _omega.getWhen();
    const CvxMatrixXd& rate = _omega.data(true);
    // A rate of another shape leaves the stored time and rate alone, so the next valid sample
    // integrates over the whole gap.
    if (rate.rows() != 1 || rate.cols() != 3)
        return;
    const double omega[3] = {rate(0), rate(1), rate(2)};

    double q[4];
    const CvxMatrixXd& state = _quat.data();
    for (int i = 0; i < 4; ++i)
        q[i] = state(i);
    // The sample that serves a reset is not integrated: its time and rate only become the starting
    // point for the next interval.
    if (_resetPending.exchange(false))
        takeStartAttitude(q);
    else
    {
        if (_replacement.forceUpdateNewData())
        {
            const CvxMatrixXd& given = _replacement.data(true);
            // A zero quaternion would make the state NaN until a reset.
            if (isQuaternionRow(given) && norm4(given.data()) > 0.0)
                for (int i = 0; i < 4; ++i)
                    q[i] = given(i);
        }
        const double dt = t - _previousTime;
        double phi[16];
        // Order 0 uses the current rate alone for the interval; order 1 also uses the previous
        // one.
        if (_order.get() == 0)
            rateTransition(omega, dt, phi);
        else
            linearRateTransition(_previousOmega, omega, dt, phi);
        applyRateTransition(phi, q);
    }
    // Stops rounding from changing the length over many steps, and scales supplied quaternions: a
    // start of (2, 0, 0, 0) is sent as (1, 0, 0, 0).
    const double n = norm4(q);
    CvxMatrixXd& out = _quat.data();
    for (int i = 0; i < 4; ++i)
        out(i) = q[i] / n;
    _previousTime = t;
    for (int i = 0; i < 3; ++i)
        _previousOmega[i] = omega[i];
    _quat.flush(t);
}
