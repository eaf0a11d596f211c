// Whether a three-axis rate ("3g") with a known bias ("3bias") is still: the
// bias-free magnitude against a reference noise level that the block learns
// from windowed standard deviations, accepting a larger level as time passes
// since its last update. Sends "StdDev" (the reference) then "FlagStatic"
// from the second value pair after a clear on, stamped with the "3g" time.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include "Util/System/SlidingWindowStats.h"

#include <array>
#include <string>

namespace Weft
{
namespace Blocks
{

class FilterFlagStatic : public Core::Filter
{
public:
    explicit FilterFlagStatic(const std::string& name);

    WEFT_BLOCK_TYPE(FilterFlagStatic)
    void processData() override;

private:
    // The callback of "Clear" and "StdDevIni", run with the flow paused.
    void onClear() { _clearRequested = true; }
    void clear();
    void resetWindows();
    void addToWindows(const CvxMatrixXd& value);

    Core::InputPin<CvxMatrixXd> _gyro;
    Core::InputPin<CvxMatrixXd> _bias;
    Core::OutputPin<CvxMatrixXd> _flagStatic;
    Core::OutputPin<CvxMatrixXd> _stdDev;
    Core::RangeProperty<int> _windowSize;
    Core::RangeProperty<double> _maxStdDev;
    Core::RangeProperty<double> _flagThreshold;
    Core::RangeProperty<double> _stepStdDevThreshold;
    Core::RangeProperty<double> _stdDevIni;
    Core::CommandProperty _clear;

    Eigen::RowVector3d _stdRef;
    CvxMatrixXd _firstValue;
    int _valueCount = 0;
    double _t0 = 0.0;
    double _sampleRate = 200.0;
    double _toleranceFactor = 1.0;
    const double _settleTime = 0.5;
    bool _clearRequested = true;
    std::array<Util::System::SlidingWindowStats, 3> _windows;
};

} // namespace Blocks
} // namespace Weft
