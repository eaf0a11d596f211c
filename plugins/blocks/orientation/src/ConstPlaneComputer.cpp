/*
 * Measures the angle of a vector within a plane, counted from a reference direction. setPlane
 * builds an orthonormal frame from the normal and the reference; resetReference and angle then
 * work from the frame it left.
 */
#include "Orientation/ConstPlaneComputer.h"

#include <cmath>

namespace
{

double planeDot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

ConstPlaneComputer::ConstPlaneComputer() = default;

ConstPlaneComputer::~ConstPlaneComputer() = default;

void ConstPlaneComputer::setPlane(const double* normal, const double* reference)
{
    // The normal must not be zero and the reference must not be parallel to it, since both lengths
    // are divided by.
    const double n = std::sqrt(planeDot(normal, normal));
    const double unitNormal[3] = {normal[0] / n, normal[1] / n, normal[2] / n};
    const double h = planeDot(reference, unitNormal);
    double u[3];
    for (int i = 0; i < 3; ++i)
        u[i] = reference[i] - h * unitNormal[i];
    const double length = std::sqrt(planeDot(u, u));
    for (int i = 0; i < 3; ++i)
    {
        u[i] /= length;
        _frame[i] = unitNormal[i];
        _frame[3 + i] = u[i];
    }
    _frame[6] = unitNormal[1] * u[2] - unitNormal[2] * u[1];
    _frame[7] = unitNormal[2] * u[0] - unitNormal[0] * u[2];
    _frame[8] = unitNormal[0] * u[1] - unitNormal[1] * u[0];
    _referenceHeight = h;
}

void ConstPlaneComputer::resetReference(const double* reference)
{
    // setPlane rewrites the frame the normal is read from.
    const double normal[3] = {_frame[0], _frame[1], _frame[2]};
    setPlane(normal, reference);
}

double ConstPlaneComputer::angle(const double* v) const
{
    const double a = planeDot(_frame + 3, v);
    const double b = planeDot(_frame + 6, v);
    const double r = std::sqrt(a * a + b * b);
    // With normal (0,0,1) and reference (1,0,0), the vector (0,1,0) has a = 0 and b = 1, giving
    // -pi/2.
    return -std::atan2(b / r, a / r);
}
