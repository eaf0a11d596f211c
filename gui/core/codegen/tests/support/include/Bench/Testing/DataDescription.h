// Short texts of the code generator's data definitions, for tests to compare
// whole definitions at once: "0x44 Vector 1x3 v" is a float vector of three
// elements whose count came from its reference.
#pragma once

#include "Bench/AST/DataDefinition.h"

#include <cstdint>
#include <string>

namespace Bench
{
namespace Testing
{

// "0x<word>", then the explicit name when there is one.
std::string describe(const AST::DataType& type);
// The kind, "<rows>x<cols>", then " v", " r", " c" for each generic flag.
std::string describe(const AST::DataSize& size);
std::string describe(const AST::DataType& type, const AST::DataSize& size);
std::string describe(const AST::DataDefinition& definition);
std::string hex(std::uint32_t word);

} // namespace Testing
} // namespace Bench
