// Sends the time stamp of each value it receives as a 1x1 value.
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

class FilterGetTimestamp : public Core::Filter
{
public:
    explicit FilterGetTimestamp(const std::string& name);

    WEFT_BLOCK_TYPE(FilterGetTimestamp)
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _in;
    Core::OutputPin<CvxMatrixXd> _timestamp;
};

} // namespace Blocks
} // namespace Weft
