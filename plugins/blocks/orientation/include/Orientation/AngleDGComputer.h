// Fits yaw, pitch and roll to one unit accelerometer and one unit
// magnetometer triad by damped gradient descent, any subset of the angles
// held fixed. Fixed-size state: a fit allocates nothing.
#pragma once

#include <Eigen/Core>

class AngleDGComputer
{
public:
    AngleDGComputer();
    virtual ~AngleDGComputer();

    // A cleared angle is held at 0 during the fit.
    void setFreeAngles(bool yaw, bool pitch, bool roll);
    // Weights of the three accelerometer and the three magnetometer residuals.
    void setWeights(double acc, double mag);
    // acc, mag: three doubles each; out: Rz(yaw) Ry(pitch) Rx(roll) of the fit,
    // nine doubles row-major.
    void compute(const double* acc, const double* mag, double* out) const;

private:
    // 999 marks an angle to fit; any other value holds the angle there.
    Eigen::Vector3d _mask;
    Eigen::Matrix<double, 6, 1> _weights;
    Eigen::Vector3d _accReference;
    Eigen::Vector3d _magReference;
};
