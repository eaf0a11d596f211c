// Applies a calibration to three-axis samples: out = Gain (in - Offset), with
// the identity and zero until a gain and an offset arrive, and the last
// well-shaped ones after.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

namespace Weft
{
namespace Blocks
{

class FilterCalibration : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterCalibration)
    explicit FilterCalibration(const std::string& name);
    void processData() override;

private:
    void readOffset();
    void readGain();

    Core::InputPin<CvxMatrixXd> _input;
    Core::InputPin<CvxMatrixXd> _gain;
    Core::InputPin<CvxMatrixXd> _offset;
    Core::OutputPin<CvxMatrixXd> _output;
    // The transposed gain, so that a row sample multiplies on the left.
    Eigen::Matrix3d _gainT = Eigen::Matrix3d::Identity();
    Eigen::RowVector3d _offsetRow = Eigen::RowVector3d::Zero();
};

} // namespace Blocks
} // namespace Weft
