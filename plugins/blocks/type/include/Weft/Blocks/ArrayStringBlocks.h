// Blocks that read a matrix from text (with "autoSize", laid out in lines
// and columns) and write one as text; the array block's empty text is its
// prefix and suffix as written.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/MatrixTextBlocks.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterStringToArray : public MatrixTextReader
{
public:
    explicit FilterStringToArray(const std::string& name);

    WEFT_BLOCK_TYPE(FilterStringToArray)
};

class FilterArrayToString : public MatrixTextWriter
{
public:
    explicit FilterArrayToString(const std::string& name);

    WEFT_BLOCK_TYPE(FilterArrayToString)
};

} // namespace Blocks
} // namespace Weft
