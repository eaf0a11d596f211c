/*
 * Converts an angular rate into the rotation made since the previous valid sample. Rotations are
 * not accumulated: each matrix covers one interval only.
 */
#include "Orientation/FilterOmegaToMatrix.h"

#include <cmath>

FilterOmegaToMatrix::FilterOmegaToMatrix(const std::string& name)
    : Filter(name, true), _omega("omega", this), _rotation("RotationMatrix", this),
      _clear("Clear", &properties())
{
    _rotation.data() = CvxMatrixXd::Identity(3, 3);
    _clear.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &FilterOmegaToMatrix::onClear));
}

FilterOmegaToMatrix::~FilterOmegaToMatrix() = default;

void FilterOmegaToMatrix::onClear()
{
    _previousTime = -1.0;
}

void FilterOmegaToMatrix::processData()
{
    if (!_omega.updateData())
        return;
    const double t = _omega.getWhen();
    const CvxMatrixXd& w = _omega.data(true);
    if (w.rows() != 1 || w.cols() != 3)
        return;
    const double previous = _previousTime;
    // -1.0 marks that there is no previous sample. The interval is then 0 and the output is the
    // identity.
    const double dt = previous == -1.0 ? 0.0 : t - previous;
    const double x = w(0), y = w(1), z = w(2);
    const double norm = std::sqrt(x * x + y * y + z * z);
    CvxMatrixXd& r = _rotation.data();
    // Axis-angle formula. A rate of (0, 0, pi/2) over 1 time unit gives c = 0, s = 1, k = 1 and
    // rows (0, -1, 0), (1, 0, 0), (0, 0, 1). Below the limit the first-order form avoids dividing
    // by a tiny norm.
    if (norm > 1e-9)
    {
        const double ux = x / norm, uy = y / norm, uz = z / norm;
        const double theta = norm * dt;
        const double c = std::cos(theta), s = std::sin(theta), k = 1.0 - c;
        r << c + k * ux * ux, k * ux * uy - s * uz, k * ux * uz + s * uy, //
            k * ux * uy + s * uz, c + k * uy * uy, k * uy * uz - s * ux,  //
            k * ux * uz - s * uy, k * uy * uz + s * ux, c + k * uz * uz;
    }
    else
        r << 1.0, -z * dt, y * dt, //
            z * dt, 1.0, -x * dt,  //
            -y * dt, x * dt, 1.0;
    _previousTime = t;
    _rotation.flush(t);
}
