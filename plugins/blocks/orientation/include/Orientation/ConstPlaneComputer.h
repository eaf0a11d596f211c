// The signed angle of a vector's projection on a plane, measured from a zero
// direction in that plane. Degenerate vectors give infinite or NaN results.
#pragma once

class ConstPlaneComputer
{
public:
    ConstPlaneComputer();
    virtual ~ConstPlaneComputer();

    // normal, reference: three doubles; the zero direction is the reference's
    // part in the plane.
    void setPlane(const double* normal, const double* reference);
    // A new zero direction about the same normal.
    void resetReference(const double* reference);
    // In [-pi, pi]; a vector along the normal gives NaN.
    double angle(const double* v) const;

    double getReferenceHeight() const { return _referenceHeight; }

private:
    // Rows: unit normal, unit zero direction, their cross product.
    double _frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double _referenceHeight = 0.0;
};
