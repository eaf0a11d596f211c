/*
 * Sends the angle of the magnetic field within a chosen plane, and the rotation by that angle
 * about an axis. The axis comes from three properties, and a reference request makes the next
 * usable sample the zero direction.
 */
#include "Orientation/FilterConstantPlane.h"

#include "Orientation/RotationFunctions.h"
#include "Weft/Blocks/PropertyRange.h"

#include <cmath>

namespace
{

// A shorter plane vector has no direction.
const double ShortestPlaneSquared = 1e-10;

} // namespace

FilterConstantPlane::FilterConstantPlane(const std::string& name)
    : Filter(name, true), _mag("3m", this), _angle("angle", this), _attitude("attitude", this),
      _planeX("plane.x", &properties()), _planeY("plane.y", &properties()),
      _planeZ("plane.z", &properties()), _reference("reference", &properties())
{
    Weft::Blocks::setRange(_planeX, -10.0, 10.0, 0.01, 0.0);
    Weft::Blocks::setRange(_planeY, -10.0, 10.0, 0.01, 0.0);
    Weft::Blocks::setRange(_planeZ, -10.0, 10.0, 0.01, 1.0);
    _reference.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &FilterConstantPlane::onReference));
}

FilterConstantPlane::~FilterConstantPlane() = default;

void FilterConstantPlane::onReference()
{
    _newPlane = true;
    _newReference = true;
}

void FilterConstantPlane::processData()
{
    if (!_mag.updateData())
        return;
    const double when = _mag.getWhen();
    const CvxMatrixXd& m = _mag.data(true);
    if (m.size() != 3)
        return;
    double p[3] = {_planeX.get(), _planeY.get(), _planeZ.get()};
    const double squared = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
    const bool hasDirection = squared >= ShortestPlaneSquared;
    // squared was worked out before the loop, so the three divisions use one length: (0,0,2) gives
    // 4 and becomes (0,0,1).
    if (hasDirection)
        for (double& c : p)
            c /= std::sqrt(squared);
    // exchange stands first, so the request is cleared even if the plane vector is too short;
    // resetReference below then keeps the previous plane and changes only the zero direction.
    if (_newPlane.exchange(false) && hasDirection)
        _plane.setPlane(p, m.data());
    if (_newReference.exchange(false))
        _plane.resetReference(m.data());
    const double angleAxis[4] = {_plane.angle(m.data()), p[0], p[1], p[2]};
    _angle.data() = CvxMatrixXd::Constant(1, 1, angleAxis[0]);
    CvxMatrixXd& attitude = _attitude.data();
    attitude.resize(3, 3);
    axisAngleToRotationMatrix(angleAxis, attitude.data());
    _angle.flush(when);
    _attitude.flush(when);
}
