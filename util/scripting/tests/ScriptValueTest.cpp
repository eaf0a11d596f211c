/*
 * Checks how a script value converts between its kinds and what its typed accessors refuse. A
 * table drives one parameterised test per row: the source is converted, and the result is compared
 * with the expected value by kind and by exact contents. A refused conversion comes back as Void
 * instead of throwing, so refusals fit into the same table as successes. The accessors do throw,
 * and separate tests check their messages, the integer range, the text of doubles, and copying,
 * swapping and moving.
 */
#include "Util/Scripting/ScriptValue.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <ostream>

using Util::Scripting::ScriptMatrix;
using Util::Scripting::ScriptValue;

namespace
{

// Takes a vector so that the table can list elements in braces. It has to hold rows * cols
// numbers: only its pointer is passed on, so a shorter list would be read past its end.
ScriptMatrix matrix(unsigned rows, unsigned cols, std::vector<double> elements)
{
    return ScriptMatrix(rows, cols, elements.data());
}

// Kind and contents, element by element (no text rounding).
bool sameValue(const ScriptValue& a, const ScriptValue& b)
{
    // The kinds have to match first: Boolean true, Integer 1 and Double 1.0 are different results
    // here, and the getters below throw for another kind.
    if (a.type() != b.type())
        return false;
    switch (a.type())
    {
    case ScriptValue::Void:
        return true;
    case ScriptValue::String:
        return a.getString() == b.getString();
    case ScriptValue::Boolean:
        return a.getBool() == b.getBool();
    case ScriptValue::Integer:
        return a.getInt() == b.getInt();
    case ScriptValue::Double:
        return a.getDouble() == b.getDouble();
    case ScriptValue::MatrixDouble:
    {
        const ScriptMatrix& x = a.getMatrix();
        const ScriptMatrix& y = b.getMatrix();
        // The shape is compared before the elements for two reasons: a 2x2 and a 4x1 matrix can
        // hold the same four numbers, and std::equal relies on y having at least as many elements
        // as x.
        return x.rows() == y.rows() && x.cols() == y.cols() &&
               std::equal(x.data(), x.data() + x.size(), y.data());
    }
    case ScriptValue::ArrayInteger:
        return a.getArrayInt() == b.getArrayInt();
    case ScriptValue::ArrayDouble:
        return a.getArrayDouble() == b.getArrayDouble();
    case ScriptValue::ArrayString:
        return a.getArrayString() == b.getArrayString();
    }
    return false;
}

std::string show(const ScriptValue& value)
{
    std::string text = ScriptValue::typeToString(value.type());
    // An empty matrix has an empty text, so without the shape a failure between two of them could
    // not be read from the message.
    if (value.type() == ScriptValue::MatrixDouble)
        text += " " + std::to_string(value.getMatrix().rows()) + "x" +
                std::to_string(value.getMatrix().cols());
    return text + " [" + value.toString() + "]";
}

struct Conversion
{
    const char* what;
    ScriptValue from;
    ScriptValue::Type to;
    // A Void value here means that the conversion is refused, except in the rows whose source or
    // target makes Void the plain answer.
    ScriptValue expected;
};

// GoogleTest finds this operator when it prints a test parameter and shows the row's description;
// without it the output would be a dump of bytes.
std::ostream& operator<<(std::ostream& out, const Conversion& c)
{
    return out << c.what;
}

using V = ScriptValue;
using VI = std::vector<int>;
using VD = std::vector<double>;
using VS = std::vector<std::string>;

// Some rules the rows pin down: a String is true whenever it is not empty, so "false" gives true.
// Doubles lose their fraction toward zero, so -1.9 gives -1 and -0.5 gives 0. In the text of an
// array or a matrix a number has six digits, while ArrayString keeps the exact form: 1.0 / 3 is
// "0.333333" in one and "0.3333333333333333" in the other. Matrix rows each end with a line end,
// the last one too; arrays have only tabs between elements.
const Conversion conversions[] = {
    // to String: every kind has a text form
    {"Void to String", V(), V::String, V("")},
    {"Boolean to String", V(true), V::String, V("true")},
    {"negative Integer to String", V(-42), V::String, V("-42")},
    {"Double to String, shortest exact", V(0.1), V::String, V("0.1")},
    {"ArrayInteger to String", V(VI{1, 2, 3}), V::String, V("1\t2\t3")},
    {"ArrayDouble to String, six digits", V(VD{0.1, 1.0 / 3}), V::String, V("0.1\t0.333333")},
    {"ArrayString to String", V(VS{"a", "b"}), V::String, V("a\tb")},
    {"matrix to String", V(matrix(2, 2, {1, 2, 3, 4})), V::String, V("1\t2\n3\t4\n")},
    {"matrix to String, six digits", V(matrix(1, 2, {2.0 / 3, 1e-7})), V::String,
     V("0.666667\t1e-07\n")},
    {"empty matrix to String", V(ScriptMatrix(0, 3)), V::String, V("")},
    {"empty array to String", V(VD{}), V::String, V("")},
    // to Boolean
    {"Void to Boolean", V(), V::Boolean, V(false)},
    {"String false to Boolean", V("false"), V::Boolean, V(true)},
    {"empty String to Boolean", V(""), V::Boolean, V(false)},
    {"Integer 0 to Boolean", V(0), V::Boolean, V(false)},
    {"Integer -3 to Boolean", V(-3), V::Boolean, V(true)},
    {"Double 0.5 to Boolean", V(0.5), V::Boolean, V(true)},
    {"Double 0 to Boolean", V(0.0), V::Boolean, V(false)},
    {"matrix to Boolean is refused", V(matrix(1, 1, {1})), V::Boolean, V()},
    {"array to Boolean is refused", V(VI{1}), V::Boolean, V()},
    // to Integer
    {"Boolean to Integer", V(true), V::Integer, V(1)},
    {"Double 2.9 to Integer", V(2.9), V::Integer, V(2)},
    {"Double -2.9 to Integer", V(-2.9), V::Integer, V(-2)},
    {"String 12 to Integer is refused", V("12"), V::Integer, V()},
    {"Void to Integer is refused", V(), V::Integer, V()},
    // to Double
    {"Boolean to Double", V(false), V::Double, V(0.0)},
    {"Integer to Double", V(7), V::Double, V(7.0)},
    {"String to Double is refused", V("1.5"), V::Double, V()},
    // to MatrixDouble
    {"Void to matrix", V(), V::MatrixDouble, V(ScriptMatrix(0, 0))},
    {"Boolean to matrix", V(true), V::MatrixDouble, V(matrix(1, 1, {1}))},
    {"Integer to matrix", V(5), V::MatrixDouble, V(matrix(1, 1, {5}))},
    {"Double to matrix", V(2.5), V::MatrixDouble, V(matrix(1, 1, {2.5}))},
    {"ArrayInteger to column matrix", V(VI{1, 2, 3}), V::MatrixDouble, V(matrix(3, 1, {1, 2, 3}))},
    {"ArrayDouble to column matrix", V(VD{0.5, 1.5}), V::MatrixDouble, V(matrix(2, 1, {0.5, 1.5}))},
    {"String to matrix is refused", V("1"), V::MatrixDouble, V()},
    // to ArrayInteger
    {"Double to ArrayInteger", V(-1.5), V::ArrayInteger, V(VI{-1})},
    {"matrix to ArrayInteger, truncated", V(matrix(2, 2, {1.9, -1.9, 3, 4})), V::ArrayInteger,
     V(VI{1, -1, 3, 4})},
    {"ArrayDouble to ArrayInteger", V(VD{2.5, -0.5}), V::ArrayInteger, V(VI{2, 0})},
    {"ArrayString to ArrayInteger is refused", V(VS{"1"}), V::ArrayInteger, V()},
    // to ArrayDouble
    {"Integer to ArrayDouble", V(3), V::ArrayDouble, V(VD{3})},
    {"matrix to ArrayDouble, row by row", V(matrix(2, 2, {1, 2, 3, 4})), V::ArrayDouble,
     V(VD{1, 2, 3, 4})},
    {"ArrayInteger to ArrayDouble", V(VI{1, -2}), V::ArrayDouble, V(VD{1, -2})},
    {"Void to ArrayDouble is refused", V(), V::ArrayDouble, V()},
    // to ArrayString
    {"Void to ArrayString", V(), V::ArrayString, V(VS{""})},
    {"String to ArrayString", V("x y"), V::ArrayString, V(VS{"x y"})},
    {"Integer 5 to ArrayString", V(5), V::ArrayString, V(VS{"5"})},
    {"Boolean to ArrayString", V(false), V::ArrayString, V(VS{"false"})},
    {"ArrayInteger to ArrayString", V(VI{1, 2, 3}), V::ArrayString, V(VS{"1", "2", "3"})},
    {"ArrayDouble to ArrayString, shortest exact", V(VD{0.1, 1.0 / 3}), V::ArrayString,
     V(VS{"0.1", "0.3333333333333333"})},
    {"matrix to ArrayString, shortest exact", V(matrix(1, 2, {2.0 / 3, 4})), V::ArrayString,
     V(VS{"0.6666666666666666", "4"})},
    // the same kind is a copy; Void and unknown targets give Void
    {"Integer to Integer", V(9), V::Integer, V(9)},
    {"ArrayString to ArrayString", V(VS{"a"}), V::ArrayString, V(VS{"a"})},
    {"Integer to Void", V(9), V::Void, V()},
    {"Integer to a number that is no kind", V(9), static_cast<V::Type>(9), V()},
};

class ScriptValueConversion : public ::testing::TestWithParam<Conversion>
{
};

TEST_P(ScriptValueConversion, followsTheTable)
{
    const Conversion& c = GetParam();
    const ScriptValue result = c.from.convertTo(c.to);
    EXPECT_TRUE(sameValue(result, c.expected))
        << "got " << show(result) << ", expected " << show(c.expected);
}

// GoogleTest numbers these tests by row, so a row inserted in the middle changes the test names of
// the rows after it.
INSTANTIATE_TEST_SUITE_P(Table, ScriptValueConversion, ::testing::ValuesIn(conversions));

struct Refusal
{
    const char* what;
    std::function<void()> access;
    const char* message;
};

// A get method names the kind the value really has, since it does not convert. A to method
// converts first and then reads the result, so its message names Void: the String "12" converts to
// Void, and reading that as an Integer gives "Cannot convert Void to Integer".
TEST(ScriptValueTest, refusesAnotherKindWithTheConversionError)
{
    const Refusal refusals[] = {
        {"getInt on a Double", [] { V(2.5).getInt(); }, "Cannot convert Double to Integer"},
        {"getString on Void", [] { V().getString(); }, "Cannot convert Void to String"},
        {"getMatrix on an array", [] { V(VD{1}).getMatrix(); },
         "Cannot convert ArrayDouble to MatrixDouble"},
        {"toInt on the String 12", [] { V("12").toInt(); }, "Cannot convert Void to Integer"},
        {"toDouble on Void", [] { V().toDouble(); }, "Cannot convert Void to Double"},
        {"toArrayInt on ArrayString", [] { V(VS{"1"}).toArrayInt(); },
         "Cannot convert Void to ArrayInteger"},
        {"toBool on a matrix", [] { V(ScriptMatrix(1, 1)).toBool(); },
         "Cannot convert Void to Boolean"},
    };
    for (const Refusal& r : refusals)
    {
        SCOPED_TRACE(r.what);
        try
        {
            r.access();
            // Reached only when the access did not throw. An exception of another type is not
            // caught below and fails the test as well.
            ADD_FAILURE() << "no exception";
        }
        catch (const Poco::DataFormatException& e)
        {
            // message() is the bare text; displayText() would put the name of the exception class
            // before it.
            EXPECT_EQ(e.message(), r.message);
        }
    }
}

TEST(ScriptValueTest, refusesDoublesOutsideTheIntegerRange)
{
    // Converting such a double to int is undefined in C++, so the range has to be checked
    // beforehand. NaN needs care there: it compares false with both limits, so a check for "too
    // small or too large" alone would let it through.
    const double tooLarge[] = {3e9, -3e9, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
    for (double value : tooLarge)
    {
        SCOPED_TRACE(value);
        EXPECT_THROW(V(value).toInt(), Poco::RangeException);
        // The bad number comes second, so one element out of range refuses the whole array even
        // after another has fitted.
        EXPECT_THROW(V(VD{1, value}).toArrayInt(), Poco::RangeException);
        EXPECT_THROW(V(matrix(1, 1, {value})).toArrayInt(), Poco::RangeException);
    }
    // The edges of the range still convert.
    EXPECT_EQ(V(2147483647.9).toInt(), 2147483647);
    // The limits apply to the number without its fraction: -2147483648.9 becomes -2147483648,
    // which still fits. The expected value is written as a subtraction because 2147483648 itself
    // is no int literal.
    EXPECT_EQ(V(-2147483648.9).toInt(), -2147483647 - 1);
}

TEST(ScriptValueTest, doubleTextIsTheShortestExactForm)
{
    // Chosen to strain the text form: fractions without an exact binary value, a very large
    // number, and 5e-324, the smallest positive double. Six digits would not bring 1.0 / 3 back
    // unchanged.
    const double values[] = {0.1, 1.0 / 3, -2.5, 1e21, 5e-324, 123456789.0};
    for (double value : values)
    {
        const std::string text = V(value).toString();
        SCOPED_TRACE(text);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value);
        // Elements of an ArrayString use the same text as a single Double, unlike the six digits
        // of an array's own toString().
        EXPECT_EQ(V(VD{value}).toArrayString(), VS{text});
    }
    // Reading back the same number does not prove the shortest form, as 0.33333333333333331 would
    // pass too; this fixes the digits.
    EXPECT_EQ(V(1.0 / 3).toString(), "0.3333333333333333");
}

TEST(ScriptValueTest, typeNames)
{
    EXPECT_STREQ(ScriptValue::typeToString(ScriptValue::MatrixDouble), "MatrixDouble");
    EXPECT_STREQ(ScriptValue::typeToString(ScriptValue::ArrayString), "ArrayString");
    // A number that is no kind gives an empty string, not a null pointer; EXPECT_STREQ tells the
    // two apart.
    EXPECT_STREQ(ScriptValue::typeToString(static_cast<ScriptValue::Type>(9)), "");
}

TEST(ScriptValueTest, copiesAndAssignmentsKeepKindAndValueApart)
{
    ScriptValue text("abc");
    ScriptValue number(4);
    ScriptValue copy(text);
    // Assigns across kinds: copy has to give up its String and become an Integer, while text,
    // which it was copied from, stays as it was.
    copy = number;
    EXPECT_EQ(copy.getInt(), 4);
    EXPECT_EQ(text.getString(), "abc");

    text.swap(number);
    EXPECT_EQ(text.getInt(), 4);
    EXPECT_EQ(number.getString(), "abc");

    ScriptValue moved(std::move(number));
    EXPECT_EQ(moved.getString(), "abc");
    // Reads the moved-from value on purpose: it must be Void afterwards, not merely valid with
    // unknown contents.
    EXPECT_TRUE(number.isNull());
}

TEST(ScriptValueTest, refusesANullCharacterString)
{
    // The cast selects the constructor for character strings. Building a std::string from a null
    // pointer is undefined, so the null has to be caught before that.
    EXPECT_THROW(ScriptValue(static_cast<const char*>(nullptr)), Poco::NullPointerException);
}

} // namespace
