/*
 * Searches for the three gyro gains under which the magnetometer samples, turned back by the
 * integrated gyro rotation, scatter least. The problem class supplies the score, and _outputs.run
 * drives the search once a recording has been taken.
 */
#include "Weft/Blocks/Calibration/FilterEstimateGyroGain.h"

#include "Weft/Blocks/Calibration/GainCriteria.h"

namespace Weft
{
namespace Blocks
{

namespace
{

class MagnetometerGainProblem : public GainSearchProblem
{
public:
    explicit MagnetometerGainProblem(const RecordingInputs& recording) : _r(recording) {}
    double criterion(const Eigen::RowVector3d& gains) const override
    {
        return magnetometerSpreadCriterion(_r.samples(), _r.gyro(), _r.time(), gains);
    }
    double quality(double f) const override { return rootQuality(f); }

private:
    // Not a copy: the problem is a temporary in processData, while _inputs belongs to the block
    // and outlives the run.
    const RecordingInputs& _r;
};

} // namespace

FilterEstimateGyroGain::FilterEstimateGyroGain(const std::string& name)
    : Filter(name, true), _inputs(this, "inMag"), _outputs(this, "gyroGainQ", "magStd"),
      _mode("Mode", &properties()),
      _search(properties(), "magStdResolution", {0.85, 1.15, 0.001, 0.005, 200})
{
    addSearchModes(_mode);
}

void FilterEstimateGyroGain::processData()
{
    if (!_inputs.take())
        return;
    _outputs.run(_mode.get(), MagnetometerGainProblem(_inputs), _search.read(), _inputs.when());
}

} // namespace Blocks
} // namespace Weft
