// Sends a data value on, stamped with the first element of a second input.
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

class FilterSetWhen : public Core::Filter
{
public:
    explicit FilterSetWhen(const std::string& name);

    WEFT_BLOCK_TYPE(FilterSetWhen)
    void processData() override;

private:
    Core::OutputPin<CvxMatrixXd> _out;
    Core::InputPin<CvxMatrixXd> _data;
    Core::InputPin<CvxMatrixXd> _when;
};

} // namespace Blocks
} // namespace Weft
