// Estimates the magnetometer offset (the centre of the sphere its samples
// lie on) and the field radius online, publishing them once validated.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Calibration/MagProjPlane.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterCalibrationMagProjPlaneV33 : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterCalibrationMagProjPlaneV33)
    explicit FilterCalibrationMagProjPlaneV33(const std::string& name);
    void processData() override;

private:
    // Both run under the disabler lock, never beside a pass.
    void onNoiseChanged();
    void onForceRecalibration();

    Core::InputPin<CvxMatrixXd> _input;
    Core::OutputPin<CvxMatrixXd> _center;
    Core::OutputPin<CvxMatrixXd> _estimatedGain;
    Core::OutputPin<CvxMatrixXd> _status;
    Core::ValueProperty<double> _noise;
    Core::CommandProperty _clear;
    Core::CommandProperty _forceRecalibration;
    MagProjPlaneState _state;
};

} // namespace Blocks
} // namespace Weft
