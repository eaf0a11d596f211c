/*
 * Runs a calibration on demand and publishes its code every time, but the gain, offset and noise
 * only after a success.
 */
#include "Weft/Blocks/Calibration/MerayoOutputs.h"

namespace Weft
{
namespace Blocks
{

MerayoOutputs::MerayoOutputs(Core::Filter* owner)
    : _gain("Gain", owner), _offset("Offset", owner), _stdNoiseNorm("StdNoiseNorm", owner),
      _diagnostic("Diagnostic", owner)
{
    // Must be 1x1 before calibrate(), which hands out a reference to element (0, 0).
    _stdNoiseNorm.data().setZero(1, 1);
    _diagnostic.data().setZero(1, 1);
}

void MerayoOutputs::calibrate(const MerayoComputer& computer, const CvxMatrixXd& samples)
{
    // The computer leaves the outputs alone unless it succeeds.
    const int code =
        computer.compute(samples, _gain.data(), _offset.data(), _stdNoiseNorm.data()(0, 0));
    _diagnostic.data().setConstant(1, 1, code);
    // Flushed ahead of the early return so that failures are reported too.
    _diagnostic.flush();
    if (code != MerayoComputer::Success)
        return;
    _offset.flush();
    _gain.flush();
    _stdNoiseNorm.flush();
}

} // namespace Blocks
} // namespace Weft
