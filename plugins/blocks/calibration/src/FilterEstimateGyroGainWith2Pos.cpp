/*
 * Searches for the gyro gains that make the rotation integrated over a recording end where it
 * began. It needs only gyro and time, so it reads two pins of its own and hands the run no
 * timestamp.
 */
#include "Weft/Blocks/Calibration/FilterEstimateGyroGainWith2Pos.h"

#include "Weft/Blocks/Calibration/GainCriteria.h"

#include <cmath>

namespace Weft
{
namespace Blocks
{

namespace
{

class ClosedPathGainProblem : public GainSearchProblem
{
public:
    ClosedPathGainProblem(const CvxMatrixXd& gyro, const CvxMatrixXd& time)
        : _gyro(gyro), _time(time)
    {
    }
    double criterion(const Eigen::RowVector3d& gains) const override
    {
        return closedPathCriterion(_gyro, _time, gains);
    }
    // The angle of the residual rotation, from its trace.
    double quality(double f) const override
    {
        // The criterion is minus the trace, and a rotation by angle a has trace 1 + 2 cos a, so e
        // is cos a: f = -3 gives 1, f = -1 gives 0, a quarter turn.
        const double e = (-f - 1.0) * 0.5;
        // Rounding can lift e just above 1, where acos has no value; that counts as no error.
        return e < 1.0 ? std::acos(e) : 0.0;
    }
    bool hasToleranceTest() const override { return false; }
    // Just under pi, the largest angle a rotation can have.
    double outOfBoxQuality() const override { return 3.14158; }

private:
    const CvxMatrixXd& _gyro;
    const CvxMatrixXd& _time;
};

} // namespace

FilterEstimateGyroGainWith2Pos::FilterEstimateGyroGainWith2Pos(const std::string& name)
    : Filter(name, true), _gyro("inGyro", this), _time("inTime", this),
      _outputs(this, "gyroGainQ", "angleError"), _mode("Mode", &properties()),
      _search(properties(), "magStdResolution", {0.85, 1.15, 0.001, 0.02, 100})
{
    addSearchModes(_mode);
}

void FilterEstimateGyroGainWith2Pos::processData()
{
    // The time pin is polled only once the gyro pin has a value.
    if (!_gyro.updateData() || !_time.updateData())
        return;
    const CvxMatrixXd& gyro = _gyro.data(true);
    const CvxMatrixXd& time = _time.data(true);
    const MinimizerSettings settings = _search.read();
    // Only the first time column is read.
    if (gyro.cols() != 3 || gyro.rows() != time.rows() || (time.rows() > 0 && time.cols() < 1))
        return;
    _outputs.run(_mode.get(), ClosedPathGainProblem(gyro, time), settings, std::nullopt);
}

} // namespace Blocks
} // namespace Weft
