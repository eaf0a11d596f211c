// Data types and sizes of pins, properties, buffers and constants, read from
// the block metadata, and the size expressions written there.
#pragma once

#include "Bench/AST/DataSize.h"
#include "Bench/AST/DataType.h"
#include "Bench/Export.h"

#include <string>

namespace Bench
{

class DataSizeMetadata;
class DataTypeMetadata;

namespace AST
{

class DataNode;

// The explicit text, else the "data-ctype" entry, made a type word; an
// enumeration (when allowed) is an unsigned 32-bit word named by that text.
// "boolean" and "fixed-point[@precision]" change the kind; Poco::RangeException
// for more than 31 fraction bits. Unknown type names fail in parseCTypeName.
BENCH_CORE_API void resolveDataType(DataType& type, const DataTypeMetadata& metadata,
                                    bool allowEnum, const std::string& explicitText);

// The one size form the metadata gives: "scalar", "vector-size", "matrix-rows"
// with "matrix-cols", or "data-size". Sizes are expressions over node's block,
// "{generic}" takes the dimension from reference (null when there is none).
// Fails on a second form, on no form, on a size below 1 and on a generic
// dimension without reference.
BENCH_CORE_API void resolveDataSize(DataSize& size, const DataSizeMetadata& metadata,
                                    const DataNode& node, const DataSize* reference);

// The expression's value over node's properties and resolved inputs,
// truncated toward zero. Every failure comes as Poco::SyntaxException
// "While evaluating expression '<text>' about <block>: <what failed>".
BENCH_CORE_API int evaluateExpression(const std::string& text, const DataNode& node);

} // namespace AST
} // namespace Bench
