// Tells at every pass whether a value came: 1 stamped with its time, else 0
// stamped 0.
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

class FilterIsComing : public Core::Filter
{
public:
    explicit FilterIsComing(const std::string& name);

    WEFT_BLOCK_TYPE(FilterIsComing)
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _in;
    Core::OutputPin<CvxMatrixXd> _out;
};

} // namespace Blocks
} // namespace Weft
