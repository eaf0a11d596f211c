/*
 * Passes each 1x3 sample through a detector whose memory is _state, and publishes the code it
 * returns with the input's time. A change of the noise or Clear property initialises that state
 * again, which drops what earlier samples left in it.
 */
#include "Weft/Blocks/Calibration/FilterMagneticPerturbationDetector.h"

namespace Weft
{
namespace Blocks
{

FilterMagneticPerturbationDetector::FilterMagneticPerturbationDetector(const std::string& name)
    : Filter(name, true), _input("in", this), _determinant("determinant", this),
      _status("status", this), _noise("magnetometer_stddev_noise", &properties()),
      _determinantThreshold("determinant_threshold", &properties()), _clear("Clear", &properties())
{
    _noise.set(static_cast<double>(0.015f));
    const Core::AbstractProperty::ChangeCallback changed(
        this, &FilterMagneticPerturbationDetector::onSettingsChanged);
    _noise.setCallback(changed);
    _clear.setCallback(changed);
    _status.data().setZero(1, 1);
    _determinantThreshold.set(static_cast<double>(0.0001f));
    // Reads the threshold back, so the default must already be set; the noise matches the default
    // given above.
    initMagneticPerturbation(_state, 0.015f, static_cast<float>(_determinantThreshold.get()));
}

void FilterMagneticPerturbationDetector::onSettingsChanged()
{
    // The threshold is handed over here and not per sample, so a new value counts from the next
    // change of noise or Clear.
    const float threshold = static_cast<float>(_determinantThreshold.get());
    const float noise = static_cast<float>(_noise.get());
    initMagneticPerturbation(_state, noise, threshold);
}

void FilterMagneticPerturbationDetector::processData()
{
    if (!_input.updateData())
        return;
    const CvxMatrixXd& sample = _input.data(true);
    if (sample.rows() != 1 || sample.cols() != 3)
        return;
    const int code = updateMagneticPerturbation(_state, static_cast<float>(sample(0, 0)),
                                                static_cast<float>(sample(0, 1)),
                                                static_cast<float>(sample(0, 2)));
    _status.data()(0, 0) = code;
    _status.flush(_input.getWhen());
}

} // namespace Blocks
} // namespace Weft
