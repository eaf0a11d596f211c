// Passes values through unchanged, with the input's buffer settings as
// properties, so a flow can buffer or decouple at a chosen point.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterIdentity : public Core::Filter
{
public:
    explicit FilterIdentity(const std::string& name);

    WEFT_BLOCK_TYPE(FilterIdentity)
    void processData() override;

private:
    void onBlocking();
    void onBufferSize();

    Core::OutputPin<CvxMatrixXd> _out;
    Core::InputPin<CvxMatrixXd> _in;
    Core::ValueProperty<bool> _blocking;
    Core::RangeProperty<int> _bufferSize;
};

} // namespace Blocks
} // namespace Weft
