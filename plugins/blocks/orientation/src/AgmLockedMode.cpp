/*
 * Watches for a spell in which both vectors stay close to a saved anchor sample, averages the
 * second one over it, and locks once the spell outlasts the delay. Locking may also renew the
 * offset between that average and the reference field. Anchor, running sum and lock flag carry
 * over from call to call, so samples must arrive in time order.
 */
#include "Orientation/AgmLockedMode.h"

void AgmLockedMode::reset()
{
    _locked = 0.0;
    _candidateStart = 0.0;
    _savedAcc.setZero();
    _savedMag.setZero();
    _magCorrection.setZero();
    _lockedMag.setZero();
}

void AgmLockedMode::update(double t, const Eigen::Vector3d& a, const Eigen::Vector3d& m,
                           bool isStatic, double lockAngle, double lockDelay,
                           const Eigen::Matrix3d& rt, const Eigen::Vector3d& magRef)
{
    // Changes are relative to the current sample, so neither vector may be zero. Just after reset
    // the anchor is zero and both ratios are 1, so a lockAngle below 1 makes the first sample the
    // new anchor.
    const double relM = (m - _savedMag).norm() / m.norm();
    const double relA = (a - _savedAcc).norm() / a.norm();
    const bool steady = relM <= lockAngle && relA <= lockAngle;
    if (steady)
    {
        _candidateCount += 1;
        _candidateSum += m;
    }
    else
    {
        _savedMag = m;
        _savedAcc = a;
        _candidateStart = t;
        _candidateCount = 0;
        _candidateSum.setZero();
    }

    if (_locked != 0.0)
    {
        // A lock survives only while the sample is both static and steady; otherwise the delay
        // starts again from t.
        if (isStatic && steady)
            return;
        _locked = 0.0;
        _candidateStart = t;
        _candidateCount = 0;
        _candidateSum.setZero();
        return;
    }
    // A period of no steady sample has no mean to lock on.
    if (t - _candidateStart > lockDelay && _candidateCount > 0)
    {
        _locked = 1.0;
        _candidateSum /= _candidateCount;
        const Eigen::Vector3d& mLock = _candidateSum;
        // The correction is kept when the new mean lies within lockAngle of the last locked one.
        // The isZero test covers the first lock, where there is no earlier mean to compare with.
        if ((mLock - _lockedMag).norm() / _lockedMag.norm() > lockAngle || _lockedMag.isZero(0))
        {
            // rt maps reference to sensor axes, so its transpose brings the mean back before
            // magRef is subtracted.
            _magCorrection = rt.transpose() * mLock - magRef;
            _lockedMag = mLock;
        }
    }
}
