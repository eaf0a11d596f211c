/*
 * Writes C literals, casts and conversions between the boolean, integer, fixed-point and float
 * kinds a type word encodes. Constants are converted and range-checked at generation time, while
 * conversions of expressions become C text that the generated code computes. A fixed-point number
 * is an integer holding the value times 2^q, so both paths scale by that factor.
 */
#include "Bench/CTypeName.h"
#include "Bench/CWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Bench
{

using AST::DataType;

namespace
{

using AST::fractionBitsOf;
using AST::kindOf;

// The fewest significant digits, from min up to max, that read back as the
// same value at that precision.
template <class T> std::string shortestText(T value, int min, int max)
{
    char text[40];
    // The max bound also ends the loop for NaN, which never equals itself. As a float, 0.1 already
    // reads back at 6 digits and gives 0.1.
    for (int digits = min;; ++digits)
    {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (digits >= max || static_cast<T>(std::strtod(text, nullptr)) == value)
            return text;
    }
}

// Whether the integer value fits the integer type of word (a size other than
// 1, 2 or 4 bytes is taken as 4).
bool fitsInteger(double value, std::uint32_t word)
{
    int bytes = AST::byteSizeOf(word);
    if (bytes != 1 && bytes != 2)
        bytes = 4;
    // Both limits are exact in a double: one signed byte spans -128 to 127, one unsigned byte 0 to
    // 255. NaN and infinities fail the comparison.
    const int bits = bytes * 8;
    double low, high;
    if (word & AST::UnsignedBit)
    {
        low = 0;
        high = std::ldexp(1.0, bits) - 1;
    }
    else
    {
        low = -std::ldexp(1.0, bits - 1);
        high = std::ldexp(1.0, bits - 1) - 1;
    }
    return value >= low && value <= high;
}

std::ostream& writeOutOfRange(std::ostream& out, double value, std::uint32_t word)
{
    // On a line of its own, so that the preprocessor stops there with the text.
    out << std::endl << "#error [out-of-range] constant " << shortestText(value, 1, 17) << " in ";
    return writeTypeDescription(out, DataType::ofWord(word)) << std::endl;
}

std::string scale(int q)
{
    // From q31 on the literal must be long long, since 1L<<31 overflows where long has 32 bits.
    return q <= 30 ? "(1L<<" + std::to_string(q) + ")" : "(1LL<<" + std::to_string(q) + ")";
}

} // namespace

std::ostream& writeConstant(std::ostream& out, const CConstant& constant)
{
    const double x = constant.value;
    const std::uint32_t word = constant.word;
    switch (kindOf(word))
    {
    case AST::Boolean:
        return out << (x != 0 || std::isnan(x) ? "1" : "0");
    case AST::Integer:
    {
        const double value = std::trunc(x);
        // The check must precede the cast, because converting a double outside the range of long
        // long is undefined.
        if (std::isnan(x) || !fitsInteger(value, word))
            return writeOutOfRange(out, x, word);
        return out << static_cast<long long>(value);
    }
    case AST::FixedPoint:
    {
        // Goes through float first, so the constant has single precision; 0.1 in q16 is about
        // 6553.6 and is written as 6553.
        const double value = std::trunc(static_cast<double>(static_cast<float>(x)) *
                                        std::ldexp(1.0, fractionBitsOf(word)));
        if (std::isnan(x) || !fitsInteger(value, word))
            return writeOutOfRange(out, x, word);
        return out << static_cast<long long>(value);
    }
    case AST::Float:
    {
        const float value = static_cast<float>(x);
        if (!std::isfinite(value))
            return writeOutOfRange(out, x, word);
        out << shortestText(value, 6, 9);
        // Whole values may print without a point, and 3f is not valid C, so the suffix is kept for
        // values with a fraction.
        if (value - std::trunc(value) != 0)
            out << "f";
        return out;
    }
    default:
        return out;
    }
}

std::ostream& writeCast(std::ostream& out, const CCast& cast)
{
    out << "(";
    if (cast.flags & CCast::ConstCast)
        out << "const ";
    writeCTypeName(out, cast.type);
    if (cast.flags & CCast::PointerCast)
        out << "*";
    return out << ")";
}

std::ostream& writeFromFixedPoint(std::ostream& out, const CTypedExpression& value)
{
    return out << "(" << value.text << ") / " << scale(fractionBitsOf(value.type.word));
}

std::ostream& writeToFixedPoint(std::ostream& out, const CTypedExpression& value)
{
    writeCast(out, {value.type});
    return out << "((" << value.text << ") * " << scale(fractionBitsOf(value.type.word)) << ")";
}

std::ostream& writeConversion(std::ostream& out, const CConversion& conversion)
{
    const DataType& s = conversion.source;
    const DataType& t = conversion.target;
    const std::string& x = conversion.text;
    // Only the words are compared, so types that differ just in their explicit name need no cast.
    if (s.word == t.word)
        return out << x;
    const std::uint32_t from = kindOf(s.word);
    const std::uint32_t to = kindOf(t.word);
    const bool numericSource =
        from == AST::Integer || from == AST::FixedPoint || from == AST::Float;
    if (to == AST::Boolean && numericSource)
        return out << "(" << x << ") != 0";
    if (from == AST::FixedPoint && to == AST::Integer)
    {
        // Divide first: a cast to a narrower type would drop the integer part.
        writeCast(out, {t}) << "(";
        return writeFromFixedPoint(out, {s, x}) << ")";
    }
    // The cast to float comes before the division, so the fraction survives: raw 98304 in q16
    // gives 1.5, not 1.
    if (from == AST::FixedPoint && to == AST::Float)
        return writeFromFixedPoint(out, {s, "(float) (" + x + ")"});
    if (to == AST::FixedPoint && from != AST::None)
    {
        if (from != AST::FixedPoint)
            return writeToFixedPoint(out, {t, x});
        const int qs = fractionBitsOf(s.word);
        const int qt = fractionBitsOf(t.word);
        // The cast binds tighter than the shift, so widening happens before bits move up: q8 to
        // q16 gives (int32_t)(x) << 8.
        if (qs < qt)
            return writeCast(out, {t}) << "(" << x << ") << " << qt - qs;
        if (qs > qt)
            return writeCast(out, {t}) << "(" << x << ") >> " << qs - qt;
    }
    return writeCast(out, {t}) << x;
}

} // namespace Bench
