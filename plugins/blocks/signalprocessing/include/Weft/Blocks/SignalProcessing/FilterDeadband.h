// Zeroes, element by element, the values inside a dead band (|x| or x below
// the threshold, strictly or not) and passes the others unchanged; a NaN
// stays NaN.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterDeadband : public Core::Filter
{
public:
    explicit FilterDeadband(const std::string& name);

    WEFT_BLOCK_TYPE(FilterDeadband)
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _in;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::ValueProperty<bool> _absolute;
    Core::ValueProperty<bool> _strict;
    Core::ValueProperty<double> _threshold;
};

} // namespace Blocks
} // namespace Weft
