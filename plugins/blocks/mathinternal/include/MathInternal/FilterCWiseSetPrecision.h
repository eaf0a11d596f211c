// Rounds every element to a number of decimal or binary fraction digits and
// flags, element by element, whether the rounded value's integer part fits a
// signed and an unsigned integer of the chosen widths.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <cstdint>
#include <string>

class FilterCWiseSetPrecision : public Weft::Core::Filter
{
public:
    explicit FilterCWiseSetPrecision(const std::string& name);
    ~FilterCWiseSetPrecision() override;

    WEFT_BLOCK_TYPE(FilterCWiseSetPrecision)
    void processData() override;

private:
    void updateSignedIntMax();
    void updateUnsignedIntMax();
    void updateFactor();

    Weft::Core::InputPin<CvxMatrixXd> _in;
    Weft::Core::OutputPin<CvxMatrixXd> _precised;
    Weft::Core::OutputPin<CvxMatrixXd> _intOverflow;
    Weft::Core::OutputPin<CvxMatrixXd> _uintOverflow;
    Weft::Core::RangeProperty<int> _signedSize;
    Weft::Core::RangeProperty<int> _unsignedSize;
    Weft::Core::EnumProperty<std::string> _floatMode;
    Weft::Core::RangeProperty<int> _floatPrecision;
    // Kept by the callbacks, read by the passes.
    double _factor = 1000000.0;
    std::int32_t _signedIntMax = 2147483647;
    std::uint32_t _unsignedIntMax = 4294967295u;
};
