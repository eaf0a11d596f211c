#include "Weft/Blocks/Calibration/FilterEstimateAccOffsetWithGyro.h"

#include "Weft/Blocks/Calibration/GainCriteria.h"

#include <cmath>

namespace Weft
{
namespace Blocks
{

namespace
{

class AccelerometerOffsetProblem : public GainSearchProblem
{
public:
    AccelerometerOffsetProblem(const CvxMatrixXd& acc, const CvxMatrixXd& gyro,
                               const CvxMatrixXd& time)
        : _acc(acc), _gyro(gyro), _time(time)
    {
    }
    double criterion(const Eigen::RowVector3d& offsets) const override
    {
        return gravityNormCriterion(_acc, _gyro, _time, Eigen::RowVector3d::Ones(), offsets);
    }
    double quality(double f) const override { return std::sqrt(std::max(f, 0.0)); }
    StartSimplex startSimplex() const override { return StartSimplex::BoxCorners; }
    Eigen::RowVector3d outOfBoxParameters() const override { return Eigen::RowVector3d::Zero(); }
    double outOfBoxQuality() const override { return 0.0; }

private:
    const CvxMatrixXd& _acc;
    const CvxMatrixXd& _gyro;
    const CvxMatrixXd& _time;
};

} // namespace

FilterEstimateAccOffsetWithGyro::FilterEstimateAccOffsetWithGyro(const std::string& name)
    : Filter(name, true), _acc("inAcc", this), _gyro("inGyro", this), _time("inTime", this),
      _outputs(this, "AccOffset", "AccStd"), _mode("Mode", &properties()),
      _search(properties(), "AccStdResolution", {0.85, 1.15, 0.001, 0.02, 100})
{
    addSearchModes(_mode);
}

void FilterEstimateAccOffsetWithGyro::processData()
{
    if (!_acc.updateData() || !_gyro.updateData() || !_time.updateData())
        return;
    const double when = _acc.getWhen();
    const CvxMatrixXd& acc = _acc.data(true);
    const CvxMatrixXd& gyro = _gyro.data(true);
    const CvxMatrixXd& time = _time.data(true);
    const MinimizerSettings settings = _search.read();
    if (acc.rows() != gyro.rows() || gyro.rows() != time.rows() || acc.cols() != 3 ||
        gyro.cols() != 3 || time.cols() != 1)
        return;
    _outputs.run(_mode.get(), AccelerometerOffsetProblem(acc, gyro, time), settings, when);
}

} // namespace Blocks
} // namespace Weft
