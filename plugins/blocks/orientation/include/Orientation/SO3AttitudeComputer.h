// Complementary attitude filter on SO(3): integrates the mean of two
// successive gyrometer samples into a unit quaternion (w, x, y, z), the rate
// corrected towards two earth-frame references by the cross products of the
// measured and predicted directions. Fixed-size state: an update allocates
// nothing.
#pragma once

// v: three doubles, divided by max(|v|, 1e-9) (a NaN norm stays NaN);
// returns that divisor.
double normalizeVector3(double* v);
// The same for the four doubles of a quaternion.
void normalizeQuaternion(double* q);
// out = a x b; out must not overlap a or b.
void crossProduct3(const double* a, const double* b, double* out);
// The turn of the rate omega (normalised in place into its axis) over dt,
// or over period when dt is negative.
void quaternionIncrement(double* omega, double dt, double period, double* dq);
// out = a (x) b; out must not overlap a or b.
void quaternionProduct(const double* a, const double* b, double* out);
// R(q), 3x3 row-major: turns sensor-frame vectors into the earth frame.
void quaternionRotationMatrix(const double* q, double* r);

class SO3AttitudeComputer
{
public:
    SO3AttitudeComputer();

    // References, previous gyro and quaternion back to their defaults.
    void reset();
    void setPeriod(double seconds) { _period = seconds; }
    double getPeriod() const { return _period; }
    void setAccGain(double gain) { _accGain = gain; }
    void setMagGain(double gain) { _magGain = gain; }
    // Three doubles each, stored normalised.
    void setAccReference(const double* v);
    void setMagReference(const double* v);
    const double* getAccReference() const { return _accReference; }
    const double* getMagReference() const { return _magReference; }

    // gyro in rad/s; acc and mag may be null to skip their correction; dt
    // negative uses the period.
    void update(const double* gyro, const double* acc, const double* mag, double dt);
    const double* getQuaternion() const { return _q; }

private:
    void correct(const double* measure, const double* reference, double gain, double* omega) const;

    double _accReference[3];
    double _magReference[3];
    double _previousGyro[3];
    double _q[4];
    double _period = 0.01;
    double _accGain = 1.0;
    double _magGain = 1.0;
};
