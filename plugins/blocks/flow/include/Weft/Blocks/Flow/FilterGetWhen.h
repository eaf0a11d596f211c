// Sends the time stamp of each value it receives, or the current time, as a
// 1x1 value stamped with that same time.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterGetWhen : public Core::Filter
{
public:
    explicit FilterGetWhen(const std::string& name);

    WEFT_BLOCK_TYPE(FilterGetWhen)
    void processData() override;

private:
    Core::ValueProperty<bool> _computeTick;
    Core::OutputPin<CvxMatrixXd> _when;
    Core::InputPin<CvxMatrixXd> _in;
};

} // namespace Blocks
} // namespace Weft
