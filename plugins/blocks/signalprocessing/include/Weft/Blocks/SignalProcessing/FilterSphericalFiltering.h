// Smooths the accelerometer ("3a") and magnetometer ("3m") directions with the
// help of the gyrometer ("3g"): they are filtered in the frame the sensor had
// at the last reset, where they hardly move, and turned back. One step and
// nine outputs per gyrometer value of three elements, stamped with its time.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/SignalProcessing/SphericalFilterState.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterSphericalFiltering : public Core::Filter
{
public:
    explicit FilterSphericalFiltering(const std::string& name);

    WEFT_BLOCK_TYPE(FilterSphericalFiltering)
    void processData() override;

private:
    // Callbacks, run with the flow paused; the next pass applies them.
    void onParametersChanged() { _parametersChanged = true; }
    void onReset() { _resetRequested = true; }
    // The cut-off pair of the "Fc (optional)" value, if it gives one.
    bool takeCutOffs(CvxMatrixXd& cutOffs);

    Core::InputPin<CvxMatrixXd> _acc;
    Core::InputPin<CvxMatrixXd> _mag;
    Core::InputPin<CvxMatrixXd> _gyro;
    Core::InputPin<CvxMatrixXd> _magPerturbedIn;
    Core::InputPin<CvxMatrixXd> _cutOffIn;
    Core::InputPin<CvxMatrixXd> _resetIn;
    Core::OutputPin<CvxMatrixXd> _accFiltered;
    Core::OutputPin<CvxMatrixXd> _magFiltered;
    Core::OutputPin<CvxMatrixXd> _accEarth;
    Core::OutputPin<CvxMatrixXd> _magEarth;
    Core::OutputPin<CvxMatrixXd> _accEarthFiltered;
    Core::OutputPin<CvxMatrixXd> _magEarthFiltered;
    Core::OutputPin<CvxMatrixXd> _rotation;
    Core::OutputPin<CvxMatrixXd> _cutOffOut;
    Core::OutputPin<CvxMatrixXd> _residuals;
    Core::RangeProperty<double> _frequency;
    Core::CommandProperty _reset;
    Core::ValueProperty<bool> _useTimestamp;
    Core::ValueProperty<double> _filterGain;
    Core::RangeProperty<double> _lambdaGain;
    bool _parametersChanged = true;
    bool _resetRequested = true;
    bool _magPerturbed = false;
    double _lastTime = -1.0;
    SphericalFilterState _state;
};

} // namespace Blocks
} // namespace Weft
