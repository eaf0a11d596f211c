// Blocks that send a whole matrix as a raw record (row and column counts,
// then every element as a binary64, row by row) and read it back.
#pragma once

#include "Weft/Blocks/BlockType.h"

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterMatrixToBinaryString : public Core::Filter
{
public:
    explicit FilterMatrixToBinaryString(const std::string& name);

    WEFT_BLOCK_TYPE(FilterMatrixToBinaryString)
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _input;
    Core::OutputPin<std::string> _output;
    Core::EnumProperty<std::string> _byteOrder;
    Core::ValueProperty<bool> _saveSize;
};

class FilterBinaryStringToMatrix : public Core::Filter
{
public:
    explicit FilterBinaryStringToMatrix(const std::string& name);

    WEFT_BLOCK_TYPE(FilterBinaryStringToMatrix)
    void processData() override;

private:
    Core::InputPin<std::string> _input;
    Core::OutputPin<CvxMatrixXd> _output;
    Core::EnumProperty<std::string> _byteOrder;
};

} // namespace Blocks
} // namespace Weft
