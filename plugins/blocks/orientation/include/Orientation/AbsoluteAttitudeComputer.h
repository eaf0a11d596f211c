// The attitude matrix of the frame two measured directions span, such as
// gravity and the magnetic field. Plain double arrays, no allocation; a
// vector whose squared norm is below 1e-10 is carried through unnormalised.
#pragma once

class AbsoluteAttitudeComputer
{
public:
    virtual ~AbsoluteAttitudeComputer();

    // Rows: w without its part along v, v x that, v (all normalised). With the
    // accelerometer as v and the magnetometer as w: north, west and up.
    void computeTriad(const double* v, const double* w, double* out) const;
    double cosAngle(const double* a, const double* b) const;
    // The frame of a and b, b first turned away from a by the fraction k of
    // the angle it lacks to be perpendicular to it: k = 1 gives computeTriad's
    // matrix, k = 0 keeps b's inclination. Rows: b turned, a x b, their cross.
    void computeWeighted(const double* a, const double* b, double* out, double k) const;
};
