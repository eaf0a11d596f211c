// Blocks that read a matrix of equally sized numbers from a byte record, and
// pack every element of a matrix into one.
#pragma once

#include "Weft/Blocks/BlockType.h"

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/EnumKeyProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterBinaryStringToNumber : public Core::Filter
{
public:
    // Label orders are the flow file format; the type index is the element kind.
    enum OutType
    {
        Int,
        UInt,
        Double
    };
    enum EltOrder
    {
        Row,
        Col
    };

    explicit FilterBinaryStringToNumber(const std::string& name);

    WEFT_BLOCK_TYPE(FilterBinaryStringToNumber)
    void processData() override;

private:
    Core::InputPin<std::string> _input;
    Core::OutputPin<CvxMatrixXd> _output;
    Core::RangeProperty<int> _offset;
    Core::RangeProperty<int> _length;
    Core::EnumEnumProperty<OutType, std::string> _type;
    Core::EnumEnumProperty<EltOrder, std::string> _order;
    Core::RangeProperty<int> _rows;
    Core::RangeProperty<int> _cols;
    Core::ValueProperty<bool> _bigEndian;
    std::string _record;
};

class FilterNumberToBinaryString : public Core::Filter
{
public:
    enum InType
    {
        Int,
        UInt,
        Float
    };
    enum EltOrder
    {
        Row,
        Col
    };

    explicit FilterNumberToBinaryString(const std::string& name);

    WEFT_BLOCK_TYPE(FilterNumberToBinaryString)
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _input;
    Core::OutputPin<std::string> _output;
    Core::EnumKeyProperty<int, std::string, 0> _byteLength;
    Core::EnumEnumProperty<InType, std::string> _type;
    Core::EnumEnumProperty<EltOrder, std::string> _order;
    Core::ValueProperty<bool> _bigEndian;
};

} // namespace Blocks
} // namespace Weft
