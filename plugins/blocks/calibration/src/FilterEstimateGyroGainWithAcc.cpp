/*
 * Searches for the three gyro gains that bring the mean acceleration, turned back by the
 * integrated gyro rotation, closest to length one. A wrong gain leaves the turned samples out of
 * line with each other, which shortens their mean.
 */
#include "Weft/Blocks/Calibration/FilterEstimateGyroGainWithAcc.h"

#include "Weft/Blocks/Calibration/GainCriteria.h"

namespace Weft
{
namespace Blocks
{

namespace
{

class AccelerometerGainProblem : public GainSearchProblem
{
public:
    explicit AccelerometerGainProblem(const RecordingInputs& recording) : _r(recording) {}
    double criterion(const Eigen::RowVector3d& gains) const override
    {
        // The offsets are left at their default, so only the gains vary.
        return gravityNormCriterion(_r.samples(), _r.gyro(), _r.time(), gains);
    }
    double quality(double f) const override { return rootQuality(f); }

private:
    // Refers to the block's own inputs, which must stay unchanged during the run.
    const RecordingInputs& _r;
};

} // namespace

FilterEstimateGyroGainWithAcc::FilterEstimateGyroGainWithAcc(const std::string& name)
    : Filter(name, true), _inputs(this, "inAcc"), _outputs(this, "gyroGainQ", "AccStd"),
      _mode("Mode", &properties()),
      _search(properties(), "AccStdResolution", {0.85, 1.15, 0.001, 0.02, 100})
{
    addSearchModes(_mode);
}

void FilterEstimateGyroGainWithAcc::processData()
{
    if (!_inputs.take())
        return;
    _outputs.run(_mode.get(), AccelerometerGainProblem(_inputs), _search.read(), _inputs.when());
}

} // namespace Blocks
} // namespace Weft
