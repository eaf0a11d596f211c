// Writes single values at listed (row, column) positions of a copy of a matrix.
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

class FilterSetAt : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterSetAt)
    explicit FilterSetAt(const std::string& name);
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _in;
    Core::InputPin<CvxMatrixXd> _values;
    Core::InputPin<CvxMatrixXd> _indexes;
    Core::OutputPin<CvxMatrixXd> _setAt;
    Core::ValueProperty<bool> _oneValueMode;
    Core::ValueProperty<bool> _sameDimOnly;
};

} // namespace Blocks
} // namespace Weft
