// The data definitions of the code generator's model: the type and size of a
// pin, state or argument, and of a sensor event together with the layout of
// its record.
#pragma once

#include "Bench/AST/DataSize.h"
#include "Bench/AST/DataType.h"
#include "Bench/Export.h"

#include <string>
#include <vector>

namespace Bench
{
namespace AST
{

struct DataDefinition
{
    DataType type;
    DataSize size;
};

// One value of a sensor event record.
struct FormatItem
{
    DataType type;
    bool hasValue = true; // false for a filler
};

struct DataFormatDefinition
{
    DataDefinition definition;
    std::vector<FormatItem> items; // in record order
    std::string formatText;
};

// The bytes of one record.
BENCH_CORE_API int getByteLength(const DataFormatDefinition& format);
// The items that carry a value.
BENCH_CORE_API int getValueCount(const DataFormatDefinition& format);

// Fills definition from a sensor's format text: float values (a boolean
// scalar when nothing carries a value) and one item per value or filler.
// Poco::SyntaxException for a text that is no format; Poco::DataFormatException
// for an item the firmware cannot decode (only Q0, Q16 and Q30, little-endian,
// 1, 2 or 4 bytes), named by the first such item.
BENCH_CORE_API void parseDataFormat(DataFormatDefinition& definition, const std::string& text);

} // namespace AST
} // namespace Bench
