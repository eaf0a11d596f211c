// The locked mode of the generation 8 AGM attitude block: while the sensor is
// declared static and its accelerometer and magnetometer directions stay put
// for a delay, it locks and hands the estimator a correction of the field
// reference, so a field that changes while the sensor rests does not turn
// the heading.
#pragma once

#include <Eigen/Core>

class AgmLockedMode
{
public:
    // Unlocked, no correction, no still period; the running sums are kept.
    void reset();
    // A still period begins at t.
    void startAt(double t) { _candidateStart = t; }

    // One pass: follows the still period of a and m (directions within
    // lockAngle of those at its start), then locks after lockDelay seconds of
    // it, or unlocks when the sensor moves or isStatic drops. rt takes
    // reference-frame vectors into the sensor frame; magRef is the window's field.
    void update(double t, const Eigen::Vector3d& a, const Eigen::Vector3d& m, bool isStatic,
                double lockAngle, double lockDelay, const Eigen::Matrix3d& rt,
                const Eigen::Vector3d& magRef);

    bool isLocked() const { return _locked != 0.0; }
    double getLocked() const { return _locked; }
    const Eigen::Vector3d& getMagCorrection() const { return _magCorrection; }

private:
    double _locked = 0.0;
    double _candidateStart = 0.0;
    double _candidateCount = 0.0;
    Eigen::Vector3d _candidateSum = Eigen::Vector3d::Zero();
    Eigen::Vector3d _savedAcc = Eigen::Vector3d::Zero();
    Eigen::Vector3d _savedMag = Eigen::Vector3d::Zero();
    Eigen::Vector3d _lockedMag = Eigen::Vector3d::Zero();
    Eigen::Vector3d _magCorrection = Eigen::Vector3d::Zero();
};
