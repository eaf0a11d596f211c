// Keeps at most "Matrix size" rows of its input, picking the nearest rows
// evenly spread from the first to the last; never interpolates or enlarges.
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

class FilterResample : public Core::Filter
{
public:
    explicit FilterResample(const std::string& name);

    WEFT_BLOCK_TYPE(FilterResample)
    void processData() override;

private:
    Core::OutputPin<CvxMatrixXd> _out;
    Core::InputPin<CvxMatrixXd> _in;
    Core::RangeProperty<int> _matrixSize;
};

} // namespace Blocks
} // namespace Weft
