/*
 * Feeds each 1x3 sample to an estimator held in _state and publishes the centre it finds, along
 * with a scalar taken from the same state. The status goes out for each well-shaped sample, but
 * center and estimatedGain only when the update returns 0. Property callbacks initialise or reset
 * _state; otherwise it carries over from one processData call to the next.
 */
#include "Weft/Blocks/Calibration/FilterCalibrationMagProjPlaneV33.h"

#include <cmath>

namespace Weft
{
namespace Blocks
{

FilterCalibrationMagProjPlaneV33::FilterCalibrationMagProjPlaneV33(const std::string& name)
    : Filter(name, true), _input("in", this), _center("center", this),
      _estimatedGain("estimatedGain", this), _status("status", this),
      _noise("magnetometer_stddev_noise", &properties()), _clear("Clear", &properties()),
      _forceRecalibration("force_recalibration", &properties())
{
    _center.data().setZero(1, 3);
    _noise.set(static_cast<double>(0.015f));
    const Core::AbstractProperty::ChangeCallback changed(
        this, &FilterCalibrationMagProjPlaneV33::onNoiseChanged);
    _noise.setCallback(changed);
    _clear.setCallback(changed);
    _forceRecalibration.setCallback(Core::AbstractProperty::ChangeCallback(
        this, &FilterCalibrationMagProjPlaneV33::onForceRecalibration));
    _status.data().setZero(1, 1);
    _estimatedGain.data().setOnes(1, 1);
    // Gives _state its first initialisation, so it has to come after the noise default is set.
    onNoiseChanged();
}

// Serves both the noise and Clear properties: a change to either starts again from the origin with
// the current noise.
void FilterCalibrationMagProjPlaneV33::onNoiseChanged()
{
    const float origin[3] = {0, 0, 0};
    initMagProjPlane(_state, static_cast<float>(_noise.get()), origin);
}

void FilterCalibrationMagProjPlaneV33::onForceRecalibration()
{
    resetMagProjPlane(_state);
}

void FilterCalibrationMagProjPlaneV33::processData()
{
    if (!_input.updateData())
        return;
    const CvxMatrixXd& sample = _input.data(true);
    const double time = _input.getWhen();
    if (sample.rows() != 1 || sample.cols() != 3)
        return;
    const float q[3] = {static_cast<float>(sample(0, 0)), static_cast<float>(sample(0, 1)),
                        static_cast<float>(sample(0, 2))};
    float centre[3] = {0, 0, 0};
    const int code = updateMagProjPlane(_state, q, centre);
    _status.data()(0, 0) = code;
    _status.flush(time);
    // On a non-zero code the pins keep the last good centre and gain.
    if (code != 0)
        return;
    for (int a = 0; a < 3; ++a)
        _center.data()(0, a) = centre[a];
    _center.flush(time);
    // A mean square of 0.25 is published as 0.5.
    _estimatedGain.data()(0, 0) = std::sqrt(getMagProjPlaneMeanSquare(_state));
    _estimatedGain.flush(time);
}

} // namespace Blocks
} // namespace Weft
