// Pack a matrix and a text into one pair value with one time stamp, and
// unpack it again.
#pragma once

#include "Weft/Blocks/BlockType.h"

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <string>
#include <utility>

namespace Weft
{
namespace Blocks
{

using MatrixString = std::pair<CvxMatrixXd, std::string>;

class FilterMatrixStringConcatenate : public Core::Filter
{
public:
    explicit FilterMatrixStringConcatenate(const std::string& name);
    WEFT_BLOCK_TYPE(FilterMatrixStringConcatenate)
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _matrix;
    Core::InputPin<std::string> _string;
    Core::OutputPin<MatrixString> _pair;
};

class FilterMatrixStringExtract : public Core::Filter
{
public:
    explicit FilterMatrixStringExtract(const std::string& name);
    WEFT_BLOCK_TYPE(FilterMatrixStringExtract)
    void processData() override;

private:
    Core::InputPin<MatrixString> _pair;
    Core::OutputPin<CvxMatrixXd> _matrix;
    Core::OutputPin<std::string> _string;
};

} // namespace Blocks
} // namespace Weft
