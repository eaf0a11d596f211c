/*
 * Searches for the accelerometer offsets that bring the mean acceleration of a recording, turned
 * back by the gyro rotation, closest to length one. processData takes a recording, wraps it in a
 * problem object and passes that to the search with the mode and the current settings.
 */
#include "Weft/Blocks/Calibration/FilterEstimateAccOffsetWithGyro.h"

#include "Weft/Blocks/Calibration/GainCriteria.h"

namespace Weft
{
namespace Blocks
{

namespace
{

class AccelerometerOffsetProblem : public GainSearchProblem
{
public:
    explicit AccelerometerOffsetProblem(const RecordingInputs& recording) : _r(recording) {}
    double criterion(const Eigen::RowVector3d& offsets) const override
    {
        // The gyro gains stay at one: the three searched parameters are offsets, subtracted from
        // the samples.
        return gravityNormCriterion(_r.samples(), _r.gyro(), _r.time(), Eigen::RowVector3d::Ones(),
                                    offsets);
    }
    double quality(double f) const override { return rootQuality(f); }
    StartSimplex startSimplex() const override { return StartSimplex::BoxCorners; }
    // Zero is the neutral value of a subtracted offset.
    Eigen::RowVector3d outOfBoxParameters() const override { return Eigen::RowVector3d::Zero(); }
    double outOfBoxQuality() const override { return 0.0; }

private:
    // Held by reference, so the recording must outlive the problem.
    const RecordingInputs& _r;
};

} // namespace

FilterEstimateAccOffsetWithGyro::FilterEstimateAccOffsetWithGyro(const std::string& name)
    : Filter(name, true), _inputs(this, "inAcc"), _outputs(this, "AccOffset", "AccStd"),
      _mode("Mode", &properties()),
      _search(properties(), "AccStdResolution", {0.85, 1.15, 0.001, 0.02, 100})
{
    addSearchModes(_mode);
}

void FilterEstimateAccOffsetWithGyro::processData()
{
    if (!_inputs.take())
        return;
    _outputs.run(_mode.get(), AccelerometerOffsetProblem(_inputs), _search.read(), _inputs.when());
}

} // namespace Blocks
} // namespace Weft
