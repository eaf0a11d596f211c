/*
 * Holds one value whose type is known at run time and converts it between the script types. Each
 * constructor stores its argument in a typed holder and sets the matching type tag; Void goes with
 * a null holder. The get methods demand the exact type and return what the holder contains, while
 * the to methods run convertTo first and read its result through the matching getter. convertTo
 * answers Void for a pair it does not support, so the getter behind a to method is what throws.
 */
#include "Util/Scripting/ScriptValue.h"

#include <Poco/Exception.h>
#include <Poco/NumberFormatter.h>

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace Util
{
namespace Scripting
{

namespace
{

// Truncates toward zero; a double outside the int range (or NaN) has no
// integer value, and casting it would be undefined.
int truncateToInt(double value)
{
    const double truncated = std::trunc(value);
    // Truncation comes first, so 2147483647.9 passes as 2147483647 while 2147483648.0 throws. The
    // test is a negated one because a comparison with NaN is false, which sends NaN to the
    // exception too.
    if (!(truncated >= double(std::numeric_limits<int>::min()) &&
          truncated <= double(std::numeric_limits<int>::max())))
        throw Poco::RangeException("Cannot convert Double " + Poco::NumberFormatter::format(value) +
                                   " to Integer: out of range");
    return static_cast<int>(truncated);
}

// The shortest text that reads back as the same double.
std::string exactText(double value)
{
    return Poco::NumberFormatter::format(value);
}

// Six significant digits, as a default output stream writes a double.
class StreamText
{
public:
    // A new stream takes the global locale, which may write 1.5 as 1,5 or group thousands; the
    // classic locale keeps the text the same everywhere.
    StreamText() { _stream.imbue(std::locale::classic()); }
    std::ostringstream& stream() { return _stream; }
    std::string str() const { return _stream.str(); }

private:
    std::ostringstream _stream;
};

// The elements separated by tabs.
template <class T> std::string joinStream(const std::vector<T>& values)
{
    StreamText text;
    // The tab goes before each element but the first, so an empty vector gives an empty text and
    // no tab trails. Strings go in unquoted and unescaped.
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        if (i)
            text.stream() << '\t';
        text.stream() << values[i];
    }
    return text.str();
}

// Each row ends in a newline, the last one too: the rows (1, 2) and (3, 4) give "1\t2\n3\t4\n". A
// matrix without rows gives an empty text.
std::string matrixText(const ScriptMatrix& matrix)
{
    StreamText text;
    for (unsigned r = 0; r < matrix.rows(); ++r)
    {
        for (unsigned c = 0; c < matrix.cols(); ++c)
        {
            if (c)
                text.stream() << '\t';
            text.stream() << matrix.get(r, c);
        }
        text.stream() << '\n';
    }
    return text.str();
}

// Makes an n by 1 matrix: three values become three rows of one column. The size is checked first
// because the cast to unsigned would otherwise drop the high bits without notice.
ScriptMatrix columnMatrix(const std::vector<double>& values)
{
    if (values.size() > std::numeric_limits<unsigned>::max())
        throw Poco::RangeException("Array of " + Poco::NumberFormatter::format(values.size()) +
                                   " elements is too large for a matrix");
    return ScriptMatrix(static_cast<unsigned>(values.size()), 1, values.data());
}

std::vector<double> matrixElements(const ScriptMatrix& matrix)
{
    const double* data = matrix.data();
    return std::vector<double>(data, data + matrix.size());
}

} // namespace

ScriptValue::PlaceHolder::~PlaceHolder() = default;

ScriptValue::ScriptValue() : _type(Void) {}

ScriptValue::ScriptValue(int value) : _pHolder(new Holder<int>(value)), _type(Integer) {}

ScriptValue::ScriptValue(double value) : _pHolder(new Holder<double>(value)), _type(Double) {}

ScriptValue::ScriptValue(bool value) : _pHolder(new Holder<bool>(value)), _type(Boolean) {}

// Without this overload a string literal would pick the bool constructor, since pointer to bool is
// a standard conversion and beats the user-defined one to std::string.
ScriptValue::ScriptValue(const char* value) : _type(String)
{
    // Building a std::string from a null pointer is undefined, so null is refused before the
    // holder is made.
    if (!value)
        throw Poco::NullPointerException("Script value made from a null string");
    _pHolder.reset(new Holder<std::string>(value));
}

ScriptValue::ScriptValue(const std::string& value)
    : _pHolder(new Holder<std::string>(value)), _type(String)
{
}

ScriptValue::ScriptValue(const ScriptMatrix& value)
    : _pHolder(new Holder<ScriptMatrix>(value)), _type(MatrixDouble)
{
}

ScriptValue::ScriptValue(const std::vector<double>& value)
    : _pHolder(new Holder<std::vector<double>>(value)), _type(ArrayDouble)
{
}

ScriptValue::ScriptValue(const std::vector<int>& value)
    : _pHolder(new Holder<std::vector<int>>(value)), _type(ArrayInteger)
{
}

ScriptValue::ScriptValue(const std::vector<std::string>& value)
    : _pHolder(new Holder<std::vector<std::string>>(value)), _type(ArrayString)
{
}

// Clones the held value, so the two objects share no holder. A Void value has nothing to clone and
// copies as null.
ScriptValue::ScriptValue(const ScriptValue& other)
    : _pHolder(other._pHolder ? other._pHolder->clone() : nullptr), _type(other._type)
{
}

ScriptValue::ScriptValue(ScriptValue&& other) noexcept
    : _pHolder(std::move(other._pHolder)), _type(other._type)
{
    // The holder has moved away, so the tag must follow: with the old tag, a getter on the source
    // would pass checkType and read through a null holder.
    other._type = Void;
}

// Copies first and swaps after, so an exception while cloning leaves this value as it was.
// Assigning a value to itself works as well.
ScriptValue& ScriptValue::operator=(const ScriptValue& other)
{
    ScriptValue copy(other);
    swap(copy);
    return *this;
}

ScriptValue& ScriptValue::operator=(ScriptValue&& other) noexcept
{
    ScriptValue taken(std::move(other));
    swap(taken);
    return *this;
}

ScriptValue::~ScriptValue() = default;

void ScriptValue::swap(ScriptValue& other) noexcept
{
    std::swap(_pHolder, other._pHolder);
    std::swap(_type, other._type);
}

const char* ScriptValue::typeToString(Type type)
{
    // The enumerator's number is the index, so the order here must match the order of Type; a
    // number outside the table gives an empty string.
    static const char* const names[] = {"Void",         "String",      "Boolean",
                                        "Integer",      "Double",      "MatrixDouble",
                                        "ArrayInteger", "ArrayDouble", "ArrayString"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < int(sizeof(names) / sizeof(names[0])) ? names[i] : "";
}

void ScriptValue::checkType(Type type) const
{
    if (_type != type)
        throw Poco::DataFormatException(std::string("Cannot convert ") + typeToString(_type) +
                                        " to " + typeToString(type));
}

// The cast checks nothing itself and is right because each constructor pairs its holder type with
// one tag, so checkType must run first. T and the tag passed in have to belong together, as int
// does with Integer. The reference ends when this value is assigned to or destroyed.
template <class T> const T& ScriptValue::held(Type type) const
{
    checkType(type);
    return static_cast<const Holder<T>*>(_pHolder.get())->_value;
}

bool ScriptValue::getBool() const
{
    return held<bool>(Boolean);
}

int ScriptValue::getInt() const
{
    return held<int>(Integer);
}

double ScriptValue::getDouble() const
{
    return held<double>(Double);
}

const std::string& ScriptValue::getString() const
{
    return held<std::string>(String);
}

const ScriptMatrix& ScriptValue::getMatrix() const
{
    return held<ScriptMatrix>(MatrixDouble);
}

const std::vector<int>& ScriptValue::getArrayInt() const
{
    return held<std::vector<int>>(ArrayInteger);
}

const std::vector<double>& ScriptValue::getArrayDouble() const
{
    return held<std::vector<double>>(ArrayDouble);
}

const std::vector<std::string>& ScriptValue::getArrayString() const
{
    return held<std::vector<std::string>>(ArrayString);
}

// Switches on the target and then on the current type. The C++ type of each return expression
// picks the constructor and with it the tag: 1 gives Integer, 1.0 gives Double.
ScriptValue ScriptValue::convertTo(Type type) const
{
    if (type == _type)
        return *this;

    switch (type)
    {
    case String:
        switch (_type)
        {
        case Void:
            return std::string();
        case Boolean:
            return std::string(getBool() ? "true" : "false");
        case Integer:
            return Poco::NumberFormatter::format(getInt());
        case Double:
            return exactText(getDouble());
        case MatrixDouble:
            return matrixText(getMatrix());
        case ArrayInteger:
            return joinStream(getArrayInt());
        case ArrayDouble:
            return joinStream(getArrayDouble());
        case ArrayString:
            return joinStream(getArrayString());
        default:
            break;
        }
        break;

    case Boolean:
        switch (_type)
        {
        case Void:
            return false;
        case String:
            // Tests for text, not for its meaning: "false" and "0" both convert to true.
            return !getString().empty();
        case Integer:
            return getInt() != 0;
        case Double:
            return getDouble() != 0.0;
        default:
            break;
        }
        break;

    case Integer:
        switch (_type)
        {
        case Boolean:
            return getBool() ? 1 : 0;
        case Double:
            return truncateToInt(getDouble());
        default:
            break;
        }
        break;

    case Double:
        switch (_type)
        {
        case Boolean:
            return getBool() ? 1.0 : 0.0;
        case Integer:
            return double(getInt());
        default:
            break;
        }
        break;

    case MatrixDouble:
        switch (_type)
        {
        case Void:
            return ScriptMatrix(0, 0);
        case Boolean:
        case Integer:
        case Double:
        {
            const double value = toDouble();
            return ScriptMatrix(1, 1, &value);
        }
        case ArrayInteger:
        {
            const std::vector<int>& values = getArrayInt();
            return columnMatrix(std::vector<double>(values.begin(), values.end()));
        }
        case ArrayDouble:
            return columnMatrix(getArrayDouble());
        default:
            break;
        }
        break;

    case ArrayInteger:
        switch (_type)
        {
        case Boolean:
        case Integer:
        case Double:
            // The braces make a one-element vector holding the value; in parentheses the number
            // would be the size.
            return std::vector<int>{toInt()};
        case MatrixDouble:
            // Goes by way of ArrayDouble, so each element is truncated and range-checked; one out
            // of range makes the whole conversion throw.
            return convertTo(ArrayDouble).convertTo(ArrayInteger);
        case ArrayDouble:
        {
            std::vector<int> result;
            result.reserve(getArrayDouble().size());
            for (double value : getArrayDouble())
                result.push_back(truncateToInt(value));
            return result;
        }
        default:
            break;
        }
        break;

    case ArrayDouble:
        switch (_type)
        {
        case Boolean:
        case Integer:
        case Double:
            return std::vector<double>{toDouble()};
        case MatrixDouble:
            return matrixElements(getMatrix());
        case ArrayInteger:
        {
            const std::vector<int>& values = getArrayInt();
            return std::vector<double>(values.begin(), values.end());
        }
        default:
            break;
        }
        break;

    case ArrayString:
        switch (_type)
        {
        case Void:
        case String:
        case Boolean:
        case Integer:
        case Double:
            // Wraps the whole text as one element and does not split it at tabs. Void becomes one
            // empty string, not an empty array.
            return std::vector<std::string>{toString()};
        case ArrayInteger:
        {
            std::vector<std::string> result;
            result.reserve(getArrayInt().size());
            for (int value : getArrayInt())
                result.push_back(Poco::NumberFormatter::format(value));
            return result;
        }
        case MatrixDouble:
            // The detour gives each element its exact text, while a matrix turned into String has
            // six significant digits: 0.12345678 stays whole here and reads 0.123457 there.
            return convertTo(ArrayDouble).convertTo(ArrayString);
        case ArrayDouble:
        {
            std::vector<std::string> result;
            result.reserve(getArrayDouble().size());
            for (double value : getArrayDouble())
                result.push_back(exactText(value));
            return result;
        }
        default:
            break;
        }
        break;

    default:
        break;
    }
    // Pairs without a conversion, such as String to Integer or Void to Double, end here as Void
    // and not in an exception. So does a target of Void.
    return ScriptValue();
}

// An unsupported source type comes back from convertTo as Void, and getBool then throws
// DataFormatException; the other to methods fail the same way.
bool ScriptValue::toBool() const
{
    return convertTo(Boolean).getBool();
}

int ScriptValue::toInt() const
{
    return convertTo(Integer).getInt();
}

double ScriptValue::toDouble() const
{
    return convertTo(Double).getDouble();
}

// Must return by value: getString refers into the temporary made by convertTo, which is gone after
// the return statement.
std::string ScriptValue::toString() const
{
    return convertTo(String).getString();
}

ScriptMatrix ScriptValue::toMatrix() const
{
    return convertTo(MatrixDouble).getMatrix();
}

std::vector<int> ScriptValue::toArrayInt() const
{
    return convertTo(ArrayInteger).getArrayInt();
}

std::vector<double> ScriptValue::toArrayDouble() const
{
    return convertTo(ArrayDouble).getArrayDouble();
}

std::vector<std::string> ScriptValue::toArrayString() const
{
    return convertTo(ArrayString).getArrayString();
}

} // namespace Scripting
} // namespace Util
