/*
 * Converts between C type names and the packed type word, in which kind, sign, byte size and
 * fraction bits share one integer. Parsing accepts one name, or a sign followed by an integer
 * name, and throws a DataFormatException for whatever it cannot map to a known length.
 */
#include "Bench/CTypeName.h"

#include <Poco/Exception.h>
#include <Poco/String.h>
#include <Poco/StringTokenizer.h>

namespace Bench
{
namespace
{

[[noreturn]] void throwUnknownLength()
{
    throw Poco::DataFormatException("Cannot use type 'int' as its length is unknown");
}

[[noreturn]] void throwUnsupported(const std::string& text)
{
    throw Poco::DataFormatException("Unsupported data type '" + text + "'");
}

// Lets "int16_t" and "int16" match the same table entry.
std::string withoutTypeSuffix(const std::string& name)
{
    return Poco::replace(name, std::string("_t"), std::string());
}

} // namespace

std::ostream& writeCTypeName(std::ostream& out, const AST::DataType& type)
{
    // An explicit name, such as that of an enum or a class, wins over the type word.
    if (!type.cTypeName.empty())
        return out << type.cTypeName;
    switch (type.word & AST::TypeKindMask)
    {
    case AST::Float:
        return out << "float";
    case AST::None:
        return out << "void";
    default:
        // The size field counts bytes: 2 gives 16, hence int16_t. Boolean, enum and fixed-point
        // kinds also end here and are written as their integer storage.
        return out << ((type.word & AST::UnsignedBit) ? "u" : "") << "int"
                   << ((type.word & AST::SizeMask) >> AST::SizeShift) * 8 << "_t";
    }
}

bool parseIntegerTypeName(std::uint32_t& word, const std::string& name)
{
    static const std::pair<const char*, std::uint32_t> names[] = {
        {"int8", 0x12}, {"char", 0x12},  {"int16", 0x22},  {"short", 0x22},  {"int32", 0x42},
        {"long", 0x42}, {"uint8", 0x1a}, {"uint16", 0x2a}, {"uint32", 0x4a},
    };
    if (name == "int" || name == "uint")
        throwUnknownLength();
    for (const auto& entry : names)
    {
        if (name == entry.first)
        {
            // The bits are ORed in, so a sign bit that the caller has already set survives. When
            // no name matches, the word is left unchanged.
            word |= entry.second;
            return true;
        }
    }
    return false;
}

AST::DataType parseCTypeName(const std::string& text)
{
    const Poco::StringTokenizer tokens(
        text, " \t", Poco::StringTokenizer::TOK_IGNORE_EMPTY | Poco::StringTokenizer::TOK_TRIM);
    AST::DataType type;
    // For "unsigned short" the word starts as UnsignedBit and the table adds 0x22. Names such as
    // "unsigned float" are refused because only integer names are looked up.
    if (tokens.count() == 2)
    {
        if (tokens[0] == "unsigned")
            type.word = AST::UnsignedBit;
        else if (tokens[0] != "signed")
            throwUnsupported(text);
        if (!parseIntegerTypeName(type.word, withoutTypeSuffix(tokens[1])))
            throwUnsupported(text);
        return type;
    }
    if (tokens.count() != 1)
        throwUnsupported(text);

    // These entries are complete words and are assigned, not ORed.
    static const std::pair<const char*, std::uint32_t> words[] = {
        {"void", 0},          {"bool", 0x19},     {"intq16", 0x1043},
        {"int32q16", 0x1043}, {"intq30", 0x1e43}, {"float", 0x44},
    };
    const std::string name = withoutTypeSuffix(tokens[0]);
    for (const auto& entry : words)
    {
        if (name == entry.first)
        {
            type.word = entry.second;
            return type;
        }
    }
    // A sign alone means int in C, so it fails for the same reason as "int".
    if (name == "unsigned" || name == "signed")
        throwUnknownLength();
    if (!parseIntegerTypeName(type.word, name))
        throwUnsupported(text);
    return type;
}

} // namespace Bench
