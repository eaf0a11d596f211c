// Clamps every element of an array into ["Min", "Max"]. The two bounds are
// kept in order: raising "Min" above "Max" raises "Max" with it, lowering
// "Max" below "Min" lowers "Min" with it.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

namespace ArrayBlocks
{

class FilterCWiseClamp : public Weft::Core::Filter
{
public:
    explicit FilterCWiseClamp(const std::string& name);

    void processData() override;

private:
    // Run after every set of the property, on the setting thread, under the
    // flow's disabler lock that the set holds.
    void onMinChanged();
    void onMaxChanged();

    Weft::Core::InputPin<CvxMatrixXd> _in;
    Weft::Core::OutputPin<CvxMatrixXd> _out;
    Weft::Core::ValueProperty<double> _min;
    Weft::Core::ValueProperty<double> _max;
};

class FilterCWiseThreshold : public FilterCWiseClamp
{
public:
    explicit FilterCWiseThreshold(const std::string& name);
    WEFT_BLOCK_TYPE(FilterCWiseThreshold)
};

class FilterCWiseSaturate : public FilterCWiseClamp
{
public:
    explicit FilterCWiseSaturate(const std::string& name);
    WEFT_BLOCK_TYPE(FilterCWiseSaturate)
};

} // namespace ArrayBlocks
