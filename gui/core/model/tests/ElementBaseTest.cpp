// The element base's properties, look-ups, help delegation, failures and the
// position mix-in.
#include "Bench/ElementEvents.h"
#include "Bench/PropertyElement.h"
#include "Bench/Testing/TestElement.h"

#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <functional>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::RecordingObserver;
using Testing::TestElement;

// The block is a child of the project and is tied to a real property bag, so the tests can change
// the engine side and watch what the element side makes of it.
class ElementBaseTest : public ::testing::Test
{
protected:
    ElementBaseTest()
    {
        block = project.addChild("Gain");
        gain.set(2);
        block->setPropertyBag(&bag);
    }

    TestElement project{"project", ElementType::Project};
    TestElement* block;
    // Declared before the two properties, which register themselves with it on construction. They
    // are destroyed before it in turn, so the bag outlives whatever is registered in it.
    Weft::Core::PropertyBag bag;
    Weft::Core::ValueProperty<int> gain{"gain", &bag};
    Weft::Core::ValueProperty<int> offset{"offset", &bag};
};

TEST_F(ElementBaseTest, SynchronizeCreatesOnePropertyChildPerEngineProperty)
{
    EventLog log;
    // Attached before the call, so the log holds everything the block announces, in order.
    RecordingObserver observer("block", log, block);

    block->synchronizeProperties();

    const QList<PropertyElement*> properties = block->getProperties();
    ASSERT_EQ(properties.size(), 2);
    EXPECT_EQ(properties[0]->getElementName(), "gain");
    // The element refers to the engine's own property object and doesn't copy it, so a value
    // written on either side is seen on the other.
    EXPECT_EQ(properties[0]->getInternal(), &gain);
    EXPECT_EQ(properties[0]->tryGetParent(), block);
    EXPECT_EQ(properties[1]->getElementName(), "offset");
    const EventLog expected = {"block: Create(gain)", "block: Create(offset)"};
    EXPECT_EQ(log, expected);
}

TEST_F(ElementBaseTest, SynchronizeFollowsALostAndAGainedProperty)
{
    block->synchronizeProperties();
    PropertyElement* kept = block->tryGetProperty("gain");
    EventLog log;
    RecordingObserver observer("block", log, block);

    // Changing the bag changes no element by itself. The child elements catch up at the next
    // synchronizeProperties, which compares the two sides.
    bag.unregisterProperty(offset);
    Weft::Core::ValueProperty<double> rate("rate", &bag);
    block->synchronizeProperties();

    // The gained property is created before the lost one goes. The removal is announced twice, as
    // Destroying and then as Destroy.
    const EventLog expected = {"block: Create(rate)", "block: Destroying(offset)",
                               "block: Destroy(offset)"};
    EXPECT_EQ(log, expected);
    // A property present on both sides keeps its element, so pointers to it stay good across a
    // synchronisation.
    EXPECT_EQ(block->tryGetProperty("gain"), kept);
    EXPECT_EQ(block->tryGetProperty("offset"), nullptr);
    EXPECT_NE(block->tryGetProperty("rate"), nullptr);
}

TEST_F(ElementBaseTest, SynchronizeWithoutABagDoesNothing)
{
    // A block without a bag is a valid state: it gives an empty list, not an error.
    block->setPropertyBag(nullptr);
    block->synchronizeProperties();
    EXPECT_TRUE(block->getProperties().isEmpty());
}

TEST_F(ElementBaseTest, PropertyValuesAreReadAndWrittenByName)
{
    block->synchronizeProperties();

    // The text is parsed into the engine's typed property, here an int, and read back from there
    // as text.
    block->setProperty("gain", "5");
    EXPECT_EQ(gain.get(), 5);
    EXPECT_EQ(block->getPropertyValue("gain"), "5");
    std::string value;
    EXPECT_TRUE(block->tryGetPropertyValue("offset", value));
    EXPECT_EQ(value, "0");
    // Names are matched with case. The try form returns false for an unknown name where
    // getPropertyValue throws.
    EXPECT_FALSE(block->tryGetPropertyValue("Gain", value));
    const QList<QPair<QString, std::string>> values = block->getPropertyValues();
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0], qMakePair(QString("gain"), std::string("5")));
    EXPECT_EQ(values[1], qMakePair(QString("offset"), std::string("0")));
}

TEST_F(ElementBaseTest, MissingParentAndPropertiesAreReportedByName)
{
    block->synchronizeProperties();
    struct Case
    {
        std::function<void()> call;
        const char* text;
    };
    // The same lack is worded in two ways: getPropertyValue names the block as well, while
    // getProperty and setProperty name just the property.
    const Case cases[] = {
        {[&] { project.getParent(); }, "No parent for project 'project'"},
        {[&] { block->getProperty("Gain"); }, "Property 'Gain' doesn't exist"},
        {[&] { block->getPropertyValue("rate"); },
         "The property 'rate' from block 'Gain' doesn't exist"},
        {[&] { block->setProperty("rate", "1"); }, "Property 'rate' doesn't exist"},
    };
    for (const Case& c : cases)
    {
        try
        {
            c.call();
            // Reached when the call returns normally, since a missing exception would otherwise
            // pass unnoticed. An exception of another type isn't caught here and fails the test.
            ADD_FAILURE() << "no error for " << c.text;
        }
        catch (const Poco::NotFoundException& e)
        {
            EXPECT_EQ(e.message(), c.text);
        }
    }
    EXPECT_EQ(block->getParent(), &project);
}

TEST_F(ElementBaseTest, HelpIsAskedOfTheParentThroughEachLevelsPath)
{
    block->synchronizeProperties();
    // The property element puts its own path in front of a key and passes it up, so "label" asked
    // of offset reaches the project as "properties.property[@dynamicname=offset].label". The block
    // passes keys on unchanged.
    project.setHelp("properties.property[@dynamicname=gain].hidden", "true");
    project.setHelp("properties.property[@dynamicname=offset].label", "Offset");
    project.setHelp("mainproperty", "offset");

    PropertyElement& offsetElement = block->getProperty("offset");
    EXPECT_EQ(offsetElement.getHelpContent("label"), "Offset");
    EXPECT_EQ(block->getHelpContent("nothing"), "");
    EXPECT_TRUE(project.getHelpKeys("any").isEmpty());
    // Read at construction: the gain was created before its entry existed.
    EXPECT_TRUE(block->getProperty("gain").isVisible());
    // The help entry holds a property name, which the block resolves among its own children. An
    // empty entry gives null.
    EXPECT_EQ(block->getMainProperty(), &offsetElement);

    project.setHelp("mainproperty", "");
    EXPECT_EQ(block->getMainProperty(), nullptr);
}

TEST_F(ElementBaseTest, EnginePropertyChangesGoToTheInstalledFunctorOnly)
{
    // Without a functor nothing happens.
    block->onPropertyChanged(gain);

    struct Catcher
    {
        void caught(const Weft::Core::AbstractProperty* property, const ElementBase* owner)
        {
            this->property = property;
            this->owner = owner;
        }
        const Weft::Core::AbstractProperty* property = nullptr;
        const ElementBase* owner = nullptr;
    } catcher;
    // The functor is static, shared by all elements, and here it points at a local object. It has
    // to be cleared before catcher goes out of scope, or a later change would call into a dead
    // object.
    ElementBase::onUpdatePropertyEvent =
        ElementBase::UpdatePropertyFunctor(&catcher, &Catcher::caught);
    block->onPropertyChanged(offset);
    ElementBase::onUpdatePropertyEvent = ElementBase::UpdatePropertyFunctor();

    EXPECT_EQ(catcher.property, &offset);
    EXPECT_EQ(catcher.owner, block);
}

TEST_F(ElementBaseTest, DefaultsOfTheBase)
{
    // Without a display name of its own, an element shows its element name.
    EXPECT_EQ(block->getDisplayName(), "Gain");
    EXPECT_EQ(block->getRunningMode(), UnknownRunningMode);
    EXPECT_FALSE(block->isAsynchronousProperty("gain"));
    EXPECT_EQ(project.tryGetParent(), nullptr);
}

TEST(MoveableElementTest, SetPositionAnnouncesOnlyARealMoveAfterStoringIt)
{
    EventLog log;
    TestElement block("block");
    struct PositionReader : RecordingObserver
    {
        using RecordingObserver::RecordingObserver;
        // Reads the position from within the event. Seeing the new one there proves that it was
        // stored before the announcement, so observers may rely on getPosition; the old one is
        // available from the event alone.
        void elementEvent(const ElementEvent& event) override
        {
            RecordingObserver::elementEvent(event);
            // The cast holds because setPosition is the one call in this test that raises events.
            const auto& move = static_cast<const MoveElementEvent&>(event);
            seen = move.getMoveableElement()->getPosition();
            previous = move.previousPosition();
        }
        QPoint seen, previous;
    } observer("block", log, &block);

    // A new element already sits at (0, 0), so this is no move and must stay silent.
    block.setPosition(QPoint(0, 0));
    EXPECT_TRUE(log.empty());

    block.setPosition(QPoint(10, 20));
    EXPECT_EQ(log, EventLog{"block: Change(block, hint 1)"});
    EXPECT_EQ(observer.seen, QPoint(10, 20));
    EXPECT_EQ(observer.previous, QPoint(0, 0));
}

TEST(MoveableElementTest, FloatPositionsAreTruncatedTowardZero)
{
    struct Case
    {
        float x, y;
        QPoint expected;
    };
    // The negative values tell truncation from rounding down: -2.9 becomes -2, not -3, and -0.5
    // becomes 0, not -1.
    const Case cases[] = {
        {2.9f, -2.9f, QPoint(2, -2)}, {-0.5f, 0.99f, QPoint(0, 0)}, {-7.0f, 7.0f, QPoint(-7, 7)}};
    for (const Case& c : cases)
    {
        TestElement block("block");
        block.setPosition(c.x, c.y);
        EXPECT_EQ(block.getPosition(), c.expected) << c.x << ", " << c.y;
    }
}

} // namespace
} // namespace Bench
