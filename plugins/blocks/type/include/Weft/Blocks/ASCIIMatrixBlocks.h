// Blocks that read matrices from human-readable number text (with "AutoSize",
// one row of every blank- or tab-separated number) and print them with
// configurable separators, prefixes, suffixes and precision.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/MatrixTextBlocks.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterASCIIStringToMatrix : public MatrixTextReader
{
public:
    explicit FilterASCIIStringToMatrix(const std::string& name);

    WEFT_BLOCK_TYPE(FilterASCIIStringToMatrix)
};

class FilterMatrixToASCIIString : public MatrixTextWriter
{
public:
    explicit FilterMatrixToASCIIString(const std::string& name);

    WEFT_BLOCK_TYPE(FilterMatrixToASCIIString)
};

} // namespace Blocks
} // namespace Weft
