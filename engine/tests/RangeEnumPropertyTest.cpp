/*
 * Checks the properties that restrict their values: numeric ranges with bounds and a step, and
 * choice lists whose value is an index, optionally tied to keys or to an enumeration. Values go in
 * through set, through text or through a key, and the type of the exception shows which check
 * refused them. After a refusal the tests read the property again, since a refused value must
 * leave the stored one as it was. Counting owners and observers record which changes are
 * announced, and the last test covers how a bag hands such properties to a visitor.
 */
#include "Weft/Core/AbstractCallback.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/EnumKeyProperty.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/PropertyObserver.h"
#include "Weft/Core/RangeProperty.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Weft::Core;

namespace
{

// The message of the RangeException that setting value raises.
template <typename P, typename T> std::string rangeMessage(const P& property, const T& value)
{
    // Catches RangeException only. Another exception type leaves the helper and fails the calling
    // test, so a wrong kind of refusal cannot pass as a range error.
    try
    {
        property.set(value);
    }
    catch (const Poco::RangeException& e)
    {
        return e.message();
    }
    // Reached when set did not throw; the text matches no expected message, so the comparison
    // fails and says why.
    return "(accepted)";
}

TEST(RangePropertyTest, ValuesOutsideTheBoundsAreRefusedWithTheRangeMessage)
{
    RangeProperty<int> level("level");
    level.setMinimum(0);
    level.setMaximum(10);
    level.setStep(1);
    level.set(4);
    EXPECT_EQ("12 does not fit in [0;10], (step : 1)", rangeMessage(level, 12));
    EXPECT_EQ("-1 does not fit in [0;10], (step : 1)", rangeMessage(level, -1));
    // The two refused values, 12 and -1, did not replace the 4 stored before them.
    EXPECT_EQ(4, level.get());
    // Both bounds belong to the range: 0 and 10 are accepted.
    level.set(0);
    level.set(10);
    EXPECT_EQ(10, level.get());

    // Numbers in the message are shortened to six significant digits, so 3.14159265 is reported as
    // 3.14159.
    RangeProperty<double> gain("gain");
    gain.setMinimum(-0.5);
    gain.setMaximum(2.25);
    gain.setStep(0.125);
    EXPECT_EQ("3.14159 does not fit in [-0.5;2.25], (step : 0.125)",
              rangeMessage(gain, 3.14159265));
}

TEST(RangePropertyTest, UnsetBoundsSpanTheTypeExceptItsLowestValue)
{
    // Without setMinimum the lower bound is one above the lowest value of an integer type: 0 + 1 =
    // 1 for the unsigned types, -2147483648 + 1 = -2147483647 for int. The upper bound is the
    // type's largest value, and an unset step is shown as 0.
    RangeProperty<unsigned int> count("count");
    EXPECT_EQ("0 does not fit in [1;4294967295], (step : 0)", rangeMessage(count, 0u));
    count.set(1u);
    count.set(4294967295u);
    EXPECT_EQ(4294967295u, count.get());

    RangeProperty<unsigned short> port("port");
    EXPECT_EQ("0 does not fit in [1;65535], (step : 0)",
              rangeMessage(port, static_cast<unsigned short>(0)));

    RangeProperty<int> offset("offset");
    // The lowest int is written as a subtraction because 2147483648 does not fit in an int
    // literal.
    EXPECT_EQ("-2147483648 does not fit in [-2147483647;2147483647], (step : 0)",
              rangeMessage(offset, -2147483647 - 1));
    offset.set(-2147483647);
    offset.set(2147483647);

    // For double the default bounds are the largest finite value with either sign, so the minimum
    // is not moved up as it is for integers.
    RangeProperty<double> any("any");
    EXPECT_EQ(-1.7976931348623157e308, any.getMinimum());
    EXPECT_EQ(1.7976931348623157e308, any.getMaximum());
}

TEST(RangePropertyTest, WritabilityThenValidatorThenBounds)
{
    // Each value set here breaks several rules at once, so the exception type tells which check
    // came first.
    RangeProperty<int> level("level");
    level.setMaximum(10);
    // The unary plus turns the lambda into a plain function pointer, from which the validator is
    // built. It throws for every value, and 12 is also above the maximum, yet the validator's
    // exception is the one that arrives.
    level.setValidator(RangeProperty<int>::Validator(
        +[](const int&) { throw Poco::InvalidArgumentException("validator"); }));
    EXPECT_THROW(level.set(12), Poco::InvalidArgumentException);
    // Now all three checks would refuse 12; NoPermissionException shows that writability is asked
    // before the validator runs.
    level.setWritable(false);
    EXPECT_THROW(level.set(12), Poco::NoPermissionException);
}

TEST(RangePropertyTest, ParsesAndChecksTheText)
{
    RangeProperty<int> level("level");
    level.setMinimum(0);
    level.setMaximum(10);
    level.deSerialize("7");
    EXPECT_EQ(7, level.get());
    // "11" is a valid number above the maximum, so it fails the range check; "seven" already fails
    // to parse and gives a different exception. Neither changes the stored 7.
    EXPECT_THROW(level.deSerialize("11"), Poco::RangeException);
    EXPECT_THROW(level.deSerialize("seven"), Poco::DataFormatException);
    EXPECT_EQ("7", level.serialize());
}

TEST(EnumPropertyTest, IndexMustNameAChoiceAndIsCheckedBeforeWritability)
{
    EnumProperty<std::string> mode("mode");
    mode.set(17); // no choices yet: any index
    mode.addChoice("off");
    mode.addChoice("slow");
    mode.addChoice("fast");
    EXPECT_EQ((std::vector<std::string>{"off", "slow", "fast"}), mode.getChoices());

    // With three choices the valid indexes are 0 to 2, so 3, the number of choices, is the first
    // one refused.
    mode.set(2);
    EXPECT_THROW(mode.set(3), Poco::RangeException);
    EXPECT_EQ(2u, mode.get());
    // The text form is the index, not the choice: "2" is written for "fast".
    EXPECT_EQ("2", mode.serialize());
    mode.deSerialize("1");
    EXPECT_EQ(1u, mode.get());
    EXPECT_THROW(mode.deSerialize("3"), Poco::RangeException);

    // Index 3 still gives RangeException on a read-only property, and only the valid index 0 gets
    // as far as the writability check. RangeProperty asks in the opposite order.
    mode.setIsWritable(false);
    EXPECT_THROW(mode.set(3), Poco::RangeException);
    EXPECT_THROW(mode.set(0), Poco::NoPermissionException);
}

// Counts calls of the enum-changed callback and of observers.
struct EnumOwner : PropertyObserver
{
    void onEnumChanged() { ++enumChanges; }
    void onPropertyChanged(const AbstractProperty&) override { ++observed; }
    void onKey(const int& key) { keys.push_back(key); }
    int enumChanges = 0;
    int observed = 0;
    std::vector<int> keys;
};

// Fixture with three keyed choices, at index 0 key 10, at index 1 key 20 and at index 2 key 30.
// The observer and the callback are attached before the choices are added, so both counters
// include the additions.
class EnumKeyPropertyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _bag.registerObserver(&_owner);
        _rate.setEnumChangedCallback(
            std::make_unique<Callback<EnumOwner>>(&_owner, &EnumOwner::onEnumChanged));
        _rate.addChoice(10, "ten");
        _rate.addChoice(20, "twenty");
        _rate.addChoice(30, "thirty");
    }

    // The bag and the owner are declared before _rate because it is built with a pointer to the
    // bag and its callback points to the owner. Members are destroyed in reverse order, so both
    // outlive it.
    PropertyBag _bag;
    EnumOwner _owner;
    EnumKeyProperty<int, std::string> _rate{"rate", &_bag};
};

TEST_F(EnumKeyPropertyTest, SavedAndReadByKey)
{
    // Each of the three addChoice calls in SetUp ran the callback once and notified the observer
    // once.
    EXPECT_EQ(3, _owner.enumChanges);
    EXPECT_EQ(3, _owner.observed);

    // Index 1 is written as its key, 20, and reading "30" finds that key at index 2. Saved text
    // therefore depends on the keys and not on the order of the choices.
    _rate.set(1);
    EXPECT_EQ("20", _rate.serialize());
    _rate.deSerialize("30");
    EXPECT_EQ(2u, _rate.get());
    // 40 parses as an int but belongs to no choice, while "x" is no int at all; the two cases
    // raise different exceptions and both keep index 2.
    EXPECT_THROW(_rate.deSerialize("40"), Poco::RangeException);
    EXPECT_THROW(_rate.deSerialize("x"), Poco::DataFormatException);
    EXPECT_EQ(2u, _rate.get());

    _rate.setKey(10);
    EXPECT_EQ(0u, _rate.get());
    EXPECT_THROW(_rate.setKey(11), Poco::RangeException);
}

TEST_F(EnumKeyPropertyTest, KeysAreUniqueAndClearingResetsTheIndex)
{
    try
    {
        _rate.addChoice(20, "again");
        FAIL() << "a used key was taken";
    }
    catch (const Poco::ExistsException& e)
    {
        EXPECT_EQ("Key already used", e.message());
    }
    // A refused key adds neither a choice nor a key, so the two lists stay the same length and one
    // index fits both.
    EXPECT_EQ(3u, _rate.getChoices().size());
    EXPECT_EQ((std::vector<int>{10, 20, 30}), _rate.getKeys());

    _rate.set(2);
    // Sampled after set(2), so that the comparison below counts only what clearing announces.
    const int observedBefore = _owner.observed;
    _rate.clearChoices();
    EXPECT_EQ(0u, _rate.get());
    EXPECT_TRUE(_rate.getChoices().empty());
    EXPECT_TRUE(_rate.getKeys().empty());
    // Three calls from SetUp and one from clearing.
    EXPECT_EQ(4, _owner.enumChanges);
    EXPECT_EQ(observedBefore + 1, _owner.observed); // the list, not a value change

    _rate.set(99);                                         // no choices: any index
    EXPECT_THROW(_rate.serialize(), Poco::RangeException); // and it has no key
}

TEST_F(EnumKeyPropertyTest, KeyCallbackHearsValidatedKeysOnly)
{
    _rate.setKeyCallback(
        EnumKeyProperty<int, std::string>::KeyCallback(&_owner, &EnumOwner::onKey));
    // The callback receives the key, not the index: index 1 gives 20, and the text "30" gives 30.
    // Index 5 is refused before the callback runs.
    _rate.set(1);
    _rate.deSerialize("30");
    EXPECT_THROW(_rate.set(5), Poco::RangeException);
    EXPECT_EQ((std::vector<int>{20, 30}), _owner.keys);

    _rate.setWritable(false);
    EXPECT_THROW(_rate.set(0), Poco::NoPermissionException);
    // The refused write did not reach the callback either.
    EXPECT_EQ(2u, _owner.keys.size());
}

// The enumerators count up from 0, so they match the indexes of choices added in the same order.
enum Shape
{
    Circle,
    Square,
    Triangle
};

enum class Speed : short
{
    Slow = -1,
    Fast = 7
};

TEST(EnumKeyPropertyTest2, EnumerationKeysAreWrittenAsNumbers)
{
    EnumKeyProperty<Speed, std::string, 1> speed("speed");
    // Fast is added first and gets index 0, so index and enumerator value differ: index 1 is Slow,
    // written as -1, and "7" leads back to index 0.
    speed.addChoice(Speed::Fast, "fast");
    speed.addChoice(Speed::Slow, "slow");
    speed.set(1);
    EXPECT_EQ("-1", speed.serialize());
    speed.deSerialize("7");
    EXPECT_EQ(0u, speed.get());
    // 65543 is 65536 + 7. Cut down to 16 bits it would become 7 and pass for Fast, so the text has
    // to be checked against the range of short.
    EXPECT_THROW(speed.deSerialize("65543"), Poco::DataFormatException); // not a short
}

TEST(EnumEnumPropertyTest, SetIndexHandsAValidIndexToTheOwner)
{
    struct Owner
    {
        void onShape(const Shape& s) { shapes.push_back(s); }
        std::vector<Shape> shapes;
    } owner;
    EnumEnumProperty<Shape, std::string> shape("shape");
    shape.addChoice("circle");
    shape.addChoice("square");
    shape.addChoice("triangle");
    shape.setEnumCallback(
        EnumEnumProperty<Shape, std::string>::EnumCallback(&owner, &Owner::onShape));

    // setIndex passes the index on as an enumerator, here 2 as Triangle, and leaves the property's
    // own index at 0.
    shape.setIndex(2);
    EXPECT_EQ((std::vector<Shape>{Triangle}), owner.shapes);
    EXPECT_EQ(0u, shape.get()); // the stored index is the owner's business
    EXPECT_THROW(shape.setIndex(3), Poco::RangeException);

    // set stores the index itself and does not call the owner, which is why the last check still
    // finds one shape.
    shape.set(1);
    EXPECT_EQ("1", shape.serialize());
    shape.setWritable(false);
    EXPECT_THROW(shape.setIndex(5), Poco::RangeException);
    EXPECT_THROW(shape.setIndex(0), Poco::NoPermissionException);
    EXPECT_EQ(1u, owner.shapes.size());
}

// Typed properties are visited as their own template; the enumeration
// refinements as the enumeration.
TEST(TypedPropertyVisitTest, EachTemplateIsVisitedAsItself)
{
    struct Visitor : Util::System::AbstractVisitor,
                     Util::System::Visitor<AbstractProperty>,
                     Util::System::Visitor<ValueProperty<int>>,
                     Util::System::Visitor<RangeProperty<int>>,
                     Util::System::Visitor<EnumProperty<std::string>>
    {
        // Fallback for properties whose own template has no visit overload here, such as
        // RangeProperty<double>.
        void visit(const AbstractProperty&) override { seen.push_back("abstract"); }
        void visit(const ValueProperty<int>&) override { seen.push_back("value"); }
        void visit(const RangeProperty<int>&) override { seen.push_back("range"); }
        void visit(const EnumProperty<std::string>&) override { seen.push_back("enum"); }
        std::vector<std::string> seen;
    } visitor;

    PropertyBag bag;
    ValueProperty<int> value("value", &bag);
    RangeProperty<int> range("range", &bag);
    RangeProperty<double> otherRange("otherRange", &bag);
    EnumProperty<std::string> choice("choice", &bag);
    EnumKeyProperty<int, std::string> keyed("keyed", &bag);
    EnumEnumProperty<Shape, std::string> bound("bound", &bag);
    bag.accept(visitor);
    // Properties are visited in the order they were added to the bag. The third is the double
    // range, which falls back to "abstract"; the keyed and the bound property arrive as
    // EnumProperty<std::string>.
    EXPECT_EQ((std::vector<std::string>{"value", "range", "abstract", "enum", "enum", "enum"}),
              visitor.seen);
}

} // namespace
