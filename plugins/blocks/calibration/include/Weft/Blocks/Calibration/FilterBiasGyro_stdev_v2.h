// Estimates a running gyroscope's bias: an axis whose rate deviation over a
// sliding window is below its noise estimate (times a slowly growing
// tolerance) takes the window mean as its bias. Also flags static samples.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Calibration/MeanWindowComputer.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <array>

namespace Weft
{
namespace Blocks
{

class FilterBiasGyro_stdev_v2 : public Core::Filter
{
public:
    // Flows name the block by its earlier type.
    WEFT_BLOCK_TYPE(FilterBiasGyro_v2)

    explicit FilterBiasGyro_stdev_v2(const std::string& name);
    void processData() override;

private:
    // What processData reads; written only by the property callbacks, under
    // the disabler lock.
    struct Settings
    {
        double initTime = 1.0;
        double maxTime = 1.0;
        double kSigmaMax = 2.0;
        double kSigmaT = 100.0;
        double sigmaIni = 40.0;
        double flagDelay = 4.0;
    };

    void onInitTime();
    void onMaxTime();
    void onKSigmaMax();
    void onKSigmaT();
    void onSigmaIni();
    void onFlagDelay();
    void onClear();

    void reinitialise();
    // False when the first two samples give no usable window.
    bool startWindows(double t);
    void estimate(const double* sample, double t);
    void flushAll(double t);

    Core::InputPin<CvxMatrixXd> _gyro;
    Core::InputPin<CvxMatrixXd> _reference;
    Core::OutputPin<CvxMatrixXd> _bias;
    Core::OutputPin<CvxMatrixXd> _flagStatic;
    Core::OutputPin<CvxMatrixXd> _stddev;
    Core::RangeProperty<double> _initTime;
    Core::RangeProperty<double> _maxTime;
    Core::RangeProperty<double> _kSigmaMax;
    Core::RangeProperty<double> _kSigmaT;
    Core::RangeProperty<double> _sigmaIni;
    Core::RangeProperty<double> _flagDelay;
    Core::CommandProperty _clear;

    Settings _settings;
    bool _reinit = true;
    double _t0 = 0.0;
    double _rate = 0.0;
    int _count = 0;
    Eigen::RowVector3d _sigma = Eigen::RowVector3d::Zero();
    Eigen::Vector3d _k = Eigen::Vector3d::Ones();
    Eigen::RowVector3d _first = Eigen::RowVector3d::Zero();
    CvxMatrixXd _referenceValue = CvxMatrixXd::Zero(1, 3);
    // x, y, z, then x², y², z².
    std::array<MeanWindowComputer, 6> _windows;
};

} // namespace Blocks
} // namespace Weft
