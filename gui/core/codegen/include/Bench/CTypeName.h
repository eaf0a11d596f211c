// C type names of generated code read into type words and written back.
#pragma once

#include "Bench/AST/DataType.h"
#include "Bench/Export.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace Bench
{

// The explicit name when there is one, else the name the word gives: "float",
// "void", or "[u]int<bits>_t".
BENCH_CORE_API std::ostream& writeCTypeName(std::ostream& out, const AST::DataType& type);

// "uint16_t", "unsigned short", "bool", "int32q16", ... into a type word with
// no explicit name. Poco::DataFormatException "Unsupported data type '<text>'",
// or "Cannot use type 'int' as its length is unknown" for the plain int types.
BENCH_CORE_API AST::DataType parseCTypeName(const std::string& text);

// Adds the bits of an integer name ("int8", "short", "uint32", ...; "_t"
// already removed) to word; false, and nothing added, for another name.
BENCH_CORE_API bool parseIntegerTypeName(std::uint32_t& word, const std::string& name);

} // namespace Bench
