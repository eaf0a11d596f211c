// Running element-wise sum of the values it receives, restarted by a change
// of shape and zeroed by the reset input or command.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

namespace Weft
{
namespace Blocks
{

class FilterAccumulator : public Core::Filter
{
public:
    explicit FilterAccumulator(const std::string& name);

    WEFT_BLOCK_TYPE(FilterAccumulator)
    void processData() override;

private:
    void onReset();
    void zeroSum();

    Core::InputPin<CvxMatrixXd> _in;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::InputPin<CvxMatrixXd> _resetIn;
    Core::CommandProperty _reset;
    CvxMatrixXd _sum;
};

} // namespace Blocks
} // namespace Weft
