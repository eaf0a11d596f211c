#include "Weft/Blocks/Calibration/FilterEstimateGyroGain.h"

#include "Weft/Blocks/Calibration/GainCriteria.h"

#include <cmath>

namespace Weft
{
namespace Blocks
{

namespace
{

class MagnetometerGainProblem : public GainSearchProblem
{
public:
    MagnetometerGainProblem(const CvxMatrixXd& mag, const CvxMatrixXd& gyro,
                            const CvxMatrixXd& time)
        : _mag(mag), _gyro(gyro), _time(time)
    {
    }
    double criterion(const Eigen::RowVector3d& gains) const override
    {
        return magnetometerSpreadCriterion(_mag, _gyro, _time, gains);
    }
    // Sums can leave an exact fit's variance a hair below zero.
    double quality(double f) const override { return std::sqrt(std::max(f, 0.0)); }

private:
    const CvxMatrixXd& _mag;
    const CvxMatrixXd& _gyro;
    const CvxMatrixXd& _time;
};

} // namespace

FilterEstimateGyroGain::FilterEstimateGyroGain(const std::string& name)
    : Filter(name, true), _mag("inMag", this), _gyro("inGyro", this), _time("inTime", this),
      _outputs(this, "gyroGainQ", "magStd"), _mode("Mode", &properties()),
      _search(properties(), "magStdResolution", {0.85, 1.15, 0.001, 0.005, 200})
{
    addSearchModes(_mode);
}

void FilterEstimateGyroGain::processData()
{
    if (!_mag.updateData() || !_gyro.updateData() || !_time.updateData())
        return;
    const double when = _mag.getWhen();
    const CvxMatrixXd& mag = _mag.data(true);
    const CvxMatrixXd& gyro = _gyro.data(true);
    const CvxMatrixXd& time = _time.data(true);
    const MinimizerSettings settings = _search.read();
    if (mag.rows() != gyro.rows() || gyro.rows() != time.rows() || mag.cols() != 3 ||
        gyro.cols() != 3 || time.cols() != 1)
        return;
    _outputs.run(_mode.get(), MagnetometerGainProblem(mag, gyro, time), settings, when);
}

} // namespace Blocks
} // namespace Weft
