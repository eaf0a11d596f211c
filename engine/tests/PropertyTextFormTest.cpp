/*
 * Pins down the text form in which property values are saved and read back. Three helpers carry
 * most cases: one goes from value to text and back, one expects a text to be refused with the old
 * value kept, and one expects a text to be read though it would be written differently. They cover
 * single numbers, strings, lists joined by commas, and matrices written as rows, columns and then
 * elements. The last tests turn to the length bounds of VectorProperty, which hold for set and
 * deSerialize alike.
 */
#include "PropertyTestObserver.h"
#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/ValueProperty.h"
#include "Weft/Core/VectorProperty.h"

#include <Eigen/Core>
#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace Weft::Core;

namespace
{

typedef Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> Matrix;

Matrix matrix(int rows, int cols, std::vector<double> elements)
{
    Matrix m(rows, cols);
    // Elements are given row by row: with 2 columns, i = 2 goes to row 1, column 0. With 0 columns
    // the loop does not run, so nothing is divided by zero.
    for (int i = 0; i < rows * cols; ++i)
        m(i / cols, i % cols) = elements[i];
    return m;
}

// Saves value, checks the text, and reads the text back into a fresh property.
template <typename T> void expectForm(const T& value, const std::string& text)
{
    SCOPED_TRACE("text \"" + text + "\"");
    ValueProperty<T> saved("saved");
    saved.set(value);
    EXPECT_EQ(text, saved.serialize());

    // A fresh property shows that the value comes from the text alone.
    ValueProperty<T> loaded("loaded");
    loaded.deSerialize(text);
    // Compared with the properties' own equality, because Eigen's == expects both matrices to have
    // the same shape.
    EXPECT_TRUE(PropertyValueEquality<T>::equal(value, loaded.get()));
    EXPECT_EQ(text, loaded.serialize());
}

// Reading text fails and the property keeps kept.
template <typename T> void expectRefused(const std::string& text, const T& kept)
{
    SCOPED_TRACE("text \"" + text + "\"");
    ValueProperty<T> property("p");
    property.set(kept);
    EXPECT_THROW(property.deSerialize(text), Poco::DataFormatException);
    EXPECT_TRUE(PropertyValueEquality<T>::equal(kept, property.get()));
}

// Reading text gives value (which is not written back the same way).
template <typename T> void expectRead(const std::string& text, const T& value)
{
    SCOPED_TRACE("text \"" + text + "\"");
    ValueProperty<T> property("p");
    property.deSerialize(text);
    EXPECT_TRUE(PropertyValueEquality<T>::equal(value, property.get()));
}

TEST(PropertyTextFormTest, EachValueTypeRoundTrips)
{
    expectForm(true, "1");
    expectForm(false, "0");
    expectForm(-42, "-42");
    expectForm(static_cast<short>(-7), "-7");
    // This is the largest 32-bit unsigned value, which a detour through a signed int would spoil.
    expectForm(4294967295u, "4294967295");
    expectForm(static_cast<unsigned short>(65535), "65535");
    expectForm(-1234567890123L, "-1234567890123");
    expectForm(0.5f, "0.5");
    expectForm(3.14159, "3.14159");
    expectForm(1e-7, "1e-07");
    expectForm(-250000.0, "-250000");
    expectForm(std::string(" blanks, commas; 1 2 "), " blanks, commas; 1 2 ");
    expectForm(std::string(), "");
    expectForm(matrix(2, 2, {1, 2, 3, 4}), "2 2 1 2 3 4");
    expectForm(matrix(1, 3, {0.5, -1, 1e10}), "1 3 0.5 -1 1e+10");
    expectForm(Matrix(), "0 0");
    // The trailing comma stands for the empty last string. The empty text of the next case gives a
    // list with no elements.
    expectForm(std::vector<std::string>{"a", "b c", ""}, "a,b c,");
    expectForm(std::vector<std::string>{}, "");
    expectForm(std::vector<double>{1.5, -2, 3.14159}, "1.5,-2,3.14159");
}

TEST(PropertyTextFormTest, DoublesKeepSixSignificantDigits)
{
    ValueProperty<double> angle("angle");
    angle.set(3.14159265);
    EXPECT_EQ("3.14159", angle.serialize());
    // The digits beyond the sixth are lost on saving, so the value read back differs from the
    // 3.14159265 that was set.
    angle.deSerialize(angle.serialize());
    EXPECT_EQ(3.14159, angle.get());
}

TEST(PropertyTextFormTest, ReadsStopAtTheEndOfTheValue)
{
    expectRead(" 1", true);
    expectRead("  12abc", 12);
    expectRead("2.5e3", 2500.0);
    // Two negative dimensions are read as an empty matrix, whereas a single negative one is
    // refused in the next test.
    expectRead("-3 -5", Matrix());
    expectRead("0 -1", Matrix());
    // The shape 1 by 2 asks for two elements, so 7 and 8 are taken and the 9 is left unread.
    expectRead("1 2 7 8 9", matrix(1, 2, {7, 8}));
    expectRead("1\n2\t5 6", matrix(1, 2, {5, 6}));
    expectRead("0 3", Matrix(0, 3));
    expectRead(std::string(","), std::vector<std::string>{"", ""});
}

TEST(PropertyTextFormTest, BadTextsAreRefusedAndTheValueKept)
{
    expectRefused("true", false);
    // A bool takes only the digits 0 and 1, so neither the word nor another number passes.
    expectRefused("2", false);
    expectRefused("", true);
    expectRefused("abc", 5);
    expectRefused("", 5);
    // 70000 is beyond 32767, the largest 16-bit short, and must not be cut down to fit.
    expectRefused("70000", static_cast<short>(3));
    expectRefused("x", 1.0);
    expectRefused("1,,2", std::vector<double>{4});
    expectRefused("1,x", std::vector<double>{4});

    const Matrix kept = matrix(1, 1, {9});
    expectRefused("", kept);
    expectRefused("2", kept);
    expectRefused("2 2 1 2", kept);     // fewer elements than announced
    expectRefused("2 2 1 2 3 x", kept); // an element that is not a number
    expectRefused("-1 2 1 2", kept);    // one negative dimension
    expectRefused("2 -1 1 2", kept);
    // This announces 10,000,000,000 elements and supplies one. Allocating first and reading later
    // would ask for 80 GB of doubles.
    expectRefused("100000 100000 1", kept);           // more than the text holds
    expectRefused("9223372036854775807 2 1 2", kept); // would overflow the count
    // A side of 0 leaves no elements to bound the other side by.
    expectRefused("9223372036854775807 0", kept);
    expectRefused("0 9223372036854775807", kept);
    // One more than the largest 32-bit int. The next test shows that 2147483647 itself is still
    // accepted.
    expectRefused("2147483648 0", kept);
}

TEST(PropertyTextFormTest, AnEmptySideKeepsTheOtherSide)
{
    expectForm(Matrix(5, 0), "5 0");
    expectForm(Matrix(2147483647, 0), "2147483647 0");
}

// The stream writes these forms but does not read them.
TEST(PropertyTextFormTest, NumbersWithoutAFiniteValueReadBack)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Equality works for infinities, so they can use the ordinary round trip, also inside matrices
    // and lists.
    expectForm(inf, "inf");
    expectForm(-inf, "-inf");
    expectForm(std::numeric_limits<float>::infinity(), "inf");
    expectForm(matrix(1, 3, {inf, -inf, 2}), "1 3 inf -inf 2");
    expectForm(std::vector<double>{-inf, 1}, "-inf,1");

    // NaN equals nothing, so it is checked by its class and sign.
    const struct
    {
        std::string text;
        bool negative;
    } nans[] = {{"nan", false}, {"-nan", true}, {" nan", false}};
    for (const auto& n : nans)
    {
        SCOPED_TRACE(n.text);
        ValueProperty<double> number("number");
        number.deSerialize(n.text);
        EXPECT_TRUE(std::isnan(number.get()));
        EXPECT_EQ(std::signbit(number.get()), n.negative);
        // The sign of a NaN survives saving, but the leading blank of " nan" does not.
        EXPECT_EQ(number.serialize(), n.negative ? "-nan" : "nan");

        ValueProperty<float> single("single");
        single.deSerialize(n.text);
        EXPECT_TRUE(std::isnan(single.get()));
    }
    ValueProperty<Matrix> m("m");
    m.deSerialize("2 1 nan -nan");
    EXPECT_TRUE(std::isnan(m.get()(0, 0)) && std::isnan(m.get()(1, 0)));
    EXPECT_EQ(m.serialize(), "2 1 nan -nan");

    // The beginning of a special word is not enough: "na", "in" and a lone minus sign are refused.
    expectRefused("na", 1.0);
    expectRefused("-", 1.0);
    expectRefused("in", 1.0f);
    expectRefused("1 1 -in", matrix(1, 1, {9}));
}

// The stream would wrap negative text around to a large number.
TEST(PropertyTextFormTest, UnsignedNumbersRefuseNegativeText)
{
    expectRefused("-1", 7u);
    expectRefused(" -1", 7u);
    // The minus sign itself is what gets refused, since -0 would fit into an unsigned number.
    expectRefused("-0", 7u);
    expectRefused("-1", static_cast<unsigned short>(7));
    expectRefused("-5", 7ul);
    // The rule also holds for each element of a list, and the whole list is refused, not only its
    // bad element.
    expectRefused("1,-1", std::vector<unsigned>{3});
    expectRead("+5", 5u);
    expectRead("1,2", std::vector<unsigned>{1, 2});
}

// Observers hear a matrix change only when the shape or an element differs.
TEST(PropertyTextFormTest, MatricesCompareByShapeThenElements)
{
    RecordingObserver observer;
    PropertyBag bag;
    bag.registerObserver(&observer);
    ValueProperty<Matrix> m("m", &bag);

    m.set(matrix(2, 2, {1, 2, 3, 4}));
    m.set(matrix(2, 2, {1, 2, 3, 4}));
    EXPECT_EQ(1u, observer.changes.size());
    // The elements are the same four as before, but 1 by 4 is not 2 by 2, so this counts as a
    // change.
    m.set(matrix(1, 4, {1, 2, 3, 4}));
    EXPECT_EQ(2u, observer.changes.size());
    m.set(matrix(1, 4, {1, 2, 3, 5}));
    EXPECT_EQ(3u, observer.changes.size());
}

TEST(VectorPropertyTest, LengthMustStayWithinItsBounds)
{
    VectorProperty<std::string> names("names");
    EXPECT_EQ(0u, names.getMinSize());
    EXPECT_EQ(4294967295u, names.getMaxSize());
    names.setMinSize(1);
    names.setMaxSize(2);

    names.deSerialize("a,b");
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), names.get());
    // The empty text gives 0 elements, below the minimum of 1, and "a,b," gives 3, above the
    // maximum of 2.
    for (const char* text : {"", "a,b,"})
    {
        SCOPED_TRACE(text);
        try
        {
            names.deSerialize(text);
            FAIL() << "a list out of bounds was taken";
        }
        catch (const Poco::RangeException& e)
        {
            EXPECT_EQ("Property 'names' cannot be resized out of bounds", e.message());
        }
    }
    EXPECT_EQ("a,b", names.serialize());

    // The length is checked before writability.
    names.setIsWritable(false);
    // An empty list breaks both rules, and the error about the length wins. The list {"c"} fits
    // the bounds and so gets as far as the writable check.
    EXPECT_THROW(names.set({}), Poco::RangeException);
    EXPECT_THROW(names.set({"c"}), Poco::NoPermissionException);
}

// Setting the range fits the stored list into it, also while the list is not
// writable, and tells observers of the new bounds.
TEST(VectorPropertyTest, SizeRangeFitsTheListIntoTheNewBounds)
{
    struct Case
    {
        std::vector<std::string> before;
        std::uint32_t min, max;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {{"a"}, 3, 4294967295u, {"a", "", ""}},             // grows to the minimum
        {{"a", "b", "c"}, 1, 4294967295u, {"a", "b", "c"}}, // never shrinks to it
        {{"a", "b", "c"}, 0, 2, {"a", "b"}},                // shrinks to the maximum
        {{}, 2, 2, {"", ""}},
        {{"a"}, 1, 1, {"a"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        RecordingObserver observer;
        PropertyBag bag;
        bag.registerObserver(&observer);
        VectorProperty<std::string> names("names", &bag);
        // The bounds are still the defaults here, so a starting list of any length in the table is
        // accepted.
        names.set(c.before);
        names.setIsWritable(false);
        // Drops the reports caused by set() and setIsWritable(), so that only those of
        // setSizeRange() are left to compare.
        observer.changes.clear();

        names.setSizeRange(c.min, c.max);
        EXPECT_EQ(c.after, names.get());
        EXPECT_EQ(c.min, names.getMinSize());
        EXPECT_EQ(c.max, names.getMaxSize());
        // There is exactly one report even if both bounds move and the list is resized, and also
        // in the last case, where the list stays as it was.
        EXPECT_EQ(std::vector<std::string>{"names"}, observer.changes);
    }
}

TEST(VectorPropertyTest, SizeRangeBelowItsMinimumIsRefused)
{
    VectorProperty<int> numbers("numbers");
    // The empty list grows to the minimum of 1 with a default element, which is why {0} is
    // expected at the end.
    numbers.setSizeRange(1, 3);
    try
    {
        numbers.setSizeRange(3, 2);
        FAIL() << "an empty range was taken";
    }
    catch (const Poco::RangeException& e)
    {
        EXPECT_EQ("Invalid size range", e.message());
    }
    // Nothing of the refused range was kept.
    EXPECT_EQ(1u, numbers.getMinSize());
    EXPECT_EQ(3u, numbers.getMaxSize());
    EXPECT_EQ(std::vector<int>{0}, numbers.get());
    // Four elements exceed the maximum of 3, which is still in force after the refused call.
    EXPECT_THROW(numbers.set({1, 2, 3, 4}), Poco::RangeException);
}

} // namespace
