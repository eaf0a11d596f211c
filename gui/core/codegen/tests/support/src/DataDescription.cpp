/*
 * Renders AST data types, sizes and definitions as short one-line text, so that tests can compare
 * them as strings. The overloads build on each other, down to the hexadecimal type word.
 */
#include "Bench/Testing/DataDescription.h"

#include <cstdio>

namespace Bench
{
namespace Testing
{

std::string hex(std::uint32_t word)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", word);
    return text;
}

std::string describe(const AST::DataType& type)
{
    // Word 16 with C type name "float" gives "0x10 float"; without a name it is just "0x10".
    return hex(type.word) + (type.cTypeName.empty() ? "" : " " + type.cTypeName);
}

std::string describe(const AST::DataSize& size)
{
    // The order must follow the AST constants from Signal to Matrix, which index this table. A
    // kind outside that range is printed as "Kind" and its number.
    static const char* const kinds[] = {"Signal", "Scalar", "Vector", "Matrix"};
    const std::string kind = size.kind >= AST::Signal && size.kind <= AST::Matrix
                                 ? kinds[size.kind - AST::Signal]
                                 : "Kind" + std::to_string(size.kind);
    return kind + " " + size.toString() + (size.genericVector ? " v" : "") +
           (size.genericRows ? " r" : "") + (size.genericCols ? " c" : "");
}

std::string describe(const AST::DataType& type, const AST::DataSize& size)
{
    return describe(type) + " " + describe(size);
}

std::string describe(const AST::DataDefinition& definition)
{
    return describe(definition.type, definition.size);
}

} // namespace Testing
} // namespace Bench
