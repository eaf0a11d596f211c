// Attitude from gyro-stabilised, low-passed accelerometer and magnetometer
// directions: the gyrometer quaternion carries each sample into an earth
// frame where both directions stand still, a first-order low-pass with a
// cut-off adapting to rotation speed and to the unsteadiness of the samples
// smooths them there, and the two-vector frame of the filtered directions,
// carried back to the sensor, is the attitude. Fixed-size state: an update
// allocates nothing.
#pragma once

#include "Orientation/AbsoluteAttitudeComputer.h"

class SphericalFilteringComputer
{
public:
    SphericalFilteringComputer();

    // Working state, quaternion, lambda and hold flag back to their defaults;
    // the previous samples, coefficients, attitude, cut-offs, gain and period
    // stay, so the cut-off smoothing continues.
    void reset();
    void setPeriod(double seconds) { _period = seconds; }
    void setFilterGain(double gain) { _gain = gain; }
    double getLambda() const { return _lambda; }

    // Three doubles each; dt negative uses the period; lambda -1 leaves the
    // stored lambda unchanged (it weighs nothing yet); holdMag freezes the
    // filtered field for this step.
    void update(const double* gyro, const double* acc, const double* mag, double dt, double lambda,
                bool holdMag);

    // 3x3 row-major; zero before the first update.
    const double* getAttitude() const { return _attitude; }
    // R(q) of the gyro quaternion, 3x3 row-major.
    void getGyroRotation(double* out) const;
    // Filtered then instantaneous earth-frame direction, six doubles.
    void getAccEarth(double* out) const;
    void getMagEarth(double* out) const;
    // Accelerometer and magnetometer cut-offs.
    const double* getCutoffs() const { return _cutoffs; }
    // 5x6 row-major, newest row first; zero until the second update.
    const double* getHistory() const { return &_history[0][0]; }
    const double* getQuaternion() const { return _q; }

private:
    void updateCoefficients(const double* gyro, double dt);
    void filterStep();

    double _earthAcc[2][3] = {};
    double _earthMag[2][3] = {};
    double _filteredAccSensor[3] = {};
    double _filteredMagSensor[3] = {};
    double _filteredEarthAcc[2][3] = {};
    double _filteredEarthMag[2][3] = {};
    double _previousAcc[3] = {};
    double _previousMag[3] = {};
    double _previousGyro[3] = {};
    double _q[4] = {1, 0, 0, 0};
    double _coefficients[2][3] = {};
    double _attitude[9] = {};
    double _history[5][6] = {};
    double _cutoffs[2] = {};
    double _gain = 0.001;
    double _period = 0.01;
    double _lambda = 0.7;
    bool _holdMag = false;
    // Stand for the empty matrices of the working state.
    bool _hasEarth = false;
    bool _hasFilteredSensor = false;
    bool _hasFilteredEarth = false;
    bool _hasPrevious = false;
    bool _hasPreviousGyro = false;
    bool _hasHistory = false;
    bool _hasCutoffs = false;
    AbsoluteAttitudeComputer _triad;
};
