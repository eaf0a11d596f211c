// The colour text form, the style-sheet property and the conversion of
// engine properties to QVariant.
#include "QtUtil/ColorText.h"
#include "QtUtil/CssProperty.h"
#include "QtUtil/HtmlProperty.h"
#include "QtUtil/PropertyToVariantVisitor.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/PropertyObserver.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"
#include "Weft/Core/VectorProperty.h"

#include <Poco/Exception.h>
#include <QSequentialIterable>
#include <gtest/gtest.h>

#include <sstream>

namespace
{

// Checks how Qt values cross into text, engine properties and QVariant. The write() and read()
// helpers wrap the QColor stream operators, which a colour property also uses when it serializes.
// Later tests cover the style sheet, where a default text is joined to the property's own, and
// propertyToVariant(), which picks the variant's type by the class of the property. The tests
// share no state, and most run through a table of inputs and expected results.
std::string write(const QColor& color)
{
    std::ostringstream out;
    out << color;
    return out.str();
}

// Starts from green, so a read that left the colour untouched shows up wherever another colour is
// expected. Exceptions pass on to the caller.
QColor read(const std::string& text)
{
    std::istringstream in(text);
    QColor color(Qt::green);
    in >> color;
    return color;
}

TEST(ColorTextTest, WrittenForms)
{
    // Alpha picks the form. Zero gives "transparent" and loses the other channels; full alpha
    // gives six digits; anything between puts alpha first, so 128 becomes "80" and 1 is padded to
    // "01".
    const std::pair<QColor, const char*> cases[] = {
        {QColor(10, 20, 30, 0), "transparent"},
        {QColor(255, 0, 0), "#ff0000"},
        {QColor(255, 0, 0, 128), "#80ff0000"},
        {QColor(0x12, 0xab, 0x05, 1), "#0112ab05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(write(c.first), c.second);
}

TEST(ColorTextTest, ReadForms)
{
    // Reading accepts more than is written, such as names and three digits. It takes one line, so
    // "rest" is ignored, and "transparent" comes back as black with zero alpha.
    const std::pair<const char*, QRgb> cases[] = {
        {"transparent", qRgba(0, 0, 0, 0)}, {"#80ff0000", qRgba(255, 0, 0, 128)},
        {"#ff0000", qRgba(255, 0, 0, 255)}, {"red", qRgba(255, 0, 0, 255)},
        {"#f00", qRgba(255, 0, 0, 255)},    {"#00ff00\nrest", qRgba(0, 255, 0, 255)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.first).rgba(), c.second) << c.first;
}

TEST(ColorTextTest, BadTextsNameTheirError)
{
    // The two messages differ in their first letter and tell the failing path: the nine-character
    // forms with alpha give the capital one, the rest the other. "-0" must not pass as a signed
    // number.
    const std::pair<const char*, const char*> cases[] = {
        {"#80ff00zz", "Invalid color format"}, {"#-0ff0000", "Invalid color format"},
        {"banana", "invalid color format"},    {"", "invalid color format"},
        {"#12345", "invalid color format"},
    };
    for (const auto& c : cases)
    {
        try
        {
            read(c.first);
            ADD_FAILURE() << c.first << " was accepted";
        }
        catch (const Poco::DataFormatException& e)
        {
            EXPECT_EQ(e.message(), c.second) << c.first;
        }
    }
}

TEST(ColorTextTest, ColourPropertyUsesTheTextForm)
{
    Weft::Core::ValueProperty<QColor> color("color");
    color.deSerialize("#80ff0000");
    EXPECT_EQ(color.get(), QColor(255, 0, 0, 128));
    EXPECT_EQ(color.serialize(), "#80ff0000");

    // A refused text leaves the earlier colour in place.
    EXPECT_THROW(color.deSerialize("banana"), Poco::DataFormatException);
    EXPECT_EQ(color.serialize(), "#80ff0000");
}

class CountingObserver : public Weft::Core::PropertyObserver
{
public:
    void onPropertyChanged(const Weft::Core::AbstractProperty&) override { ++count; }
    int count = 0;
};

TEST(CssPropertyTest, DefaultGoesInFrontAndIsAnnouncedOnlyWhenItChanges)
{
    Weft::Core::PropertyBag bag;
    QtUtil::CssProperty css("styleSheet", &bag);
    CountingObserver observer;
    bag.registerObserver(&observer);
    css.set("color: red;");
    // The line break that joins default and own text is there even while the default is empty.
    EXPECT_EQ(css.getStyleSheet(), "\ncolor: red;");
    // Taken as a baseline, so the test does not depend on how often set() itself notifies.
    const int afterSet = observer.count;

    css.setDefaultStyleSheet("QWidget {}");
    // The same default again must not notify, hence one more call than the baseline and not two.
    css.setDefaultStyleSheet("QWidget {}");

    EXPECT_EQ(observer.count, afterSet + 1);
    EXPECT_EQ(css.getStyleSheet(), "QWidget {}\ncolor: red;");
    // The default belongs to the display alone; the saved text is what set() received.
    EXPECT_EQ(css.serialize(), "color: red;");
    // The observer is destroyed before the bag, so it has to be unregistered first.
    bag.unregisterObserver(&observer);
}

TEST(PropertyToVariantTest, EachClassGivesItsOwnVariant)
{
    Weft::Core::ValueProperty<bool> flag("flag");
    flag.set(true);
    Weft::Core::ValueProperty<std::string> text("text");
    text.set("abc");
    Weft::Core::ValueProperty<int> count("count");
    count.set(7);
    Weft::Core::ValueProperty<QColor> color("color");
    color.set(QColor(Qt::red));
    QtUtil::CssProperty css("css");
    css.set("a {}");
    css.setDefaultStyleSheet("b {}");
    QtUtil::HtmlProperty html("html");
    html.set("<b>x</b>");
    Weft::Core::EnumProperty<std::string> mode("mode");
    mode.addChoice("one");
    mode.addChoice("two");
    // Selects by index: 1 is "two". The variant carries that index as an unsigned number, not the
    // choice's text.
    mode.set(1u);
    Weft::Core::ValueProperty<unsigned> other("other");
    // This value type has no variant of its own, so it arrives as its text, "9".
    other.set(9u);
    Weft::Core::CommandProperty command("command");

    const struct
    {
        // A reference, so the table converts the properties above and not copies of them.
        const Weft::Core::AbstractProperty& property;
        const char* typeName;
        QVariant expected;
    } cases[] = {
        {flag, "bool", true},
        {text, "std::string", QVariant::fromValue(std::string("abc"))},
        {count, "int", 7},
        {color, "QColor", QColor(Qt::red)},
        {css, "std::string", QVariant::fromValue(std::string("a {}"))},
        {html, "std::string", QVariant::fromValue(std::string("<b>x</b>"))},
        {mode, "uint", 1u},
        {other, "QString", QString("9")},
    };
    for (const auto& c : cases)
    {
        const QVariant value = QtUtil::propertyToVariant(c.property);
        // The type is checked as well as the value, because variants of different types can
        // compare equal after conversion.
        EXPECT_STREQ(value.typeName(), c.typeName) << c.property.getName();
        // Variants of std::string have no comparator of their own.
        if (c.expected.userType() == qMetaTypeId<std::string>())
            EXPECT_EQ(value.value<std::string>(), c.expected.value<std::string>());
        else
            EXPECT_EQ(value, c.expected) << c.property.getName();
    }
    // A command holds no value, so the result is an invalid variant.
    EXPECT_FALSE(QtUtil::propertyToVariant(command).isValid());
}

TEST(PropertyToVariantTest, VectorReadsAsAListOfDoubles)
{
    Weft::Core::VectorProperty<double> values("values");
    values.set({1.5, 2.5});

    const QVariant value = QtUtil::propertyToVariant(values);

    EXPECT_STREQ(value.typeName(), "std::vector<double>");
    // The variant keeps the vector's own type; item views and scripts can still walk it because it
    // converts to a list.
    ASSERT_TRUE(value.canConvert<QVariantList>());
    QList<double> read;
    for (const QVariant& element : value.value<QSequentialIterable>())
        read.append(element.toDouble());
    EXPECT_EQ(read, (QList<double>{1.5, 2.5}));
}

TEST(PropertyToVariantTest, MatrixAndRangeValues)
{
    Weft::Core::ValueProperty<CvxMatrixXd> matrix("matrix");
    CvxMatrixXd m(1, 2);
    m << 3.0, 4.0;
    matrix.set(m);
    Weft::Core::RangeProperty<double> gain("gain");
    gain.set(0.5);

    const QVariant matrixValue = QtUtil::propertyToVariant(matrix);
    EXPECT_STREQ(matrixValue.typeName(), "CvxMatrixXd");
    EXPECT_EQ(matrixValue.value<CvxMatrixXd>(), m);
    // A range property is converted by its value type, so it gives a plain double like a simple
    // property.
    EXPECT_EQ(QtUtil::propertyToVariant(gain), QVariant(0.5));
}

} // namespace
