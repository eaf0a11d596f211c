// The shared life of blocks and panels on real engine blocks of a test
// plug-in, with the flows running: property values kept while disabled and
// written back on enabling, and the pin elements brought in line with the
// engine pins by name, else by position.
#include "Bench/PinManagerElement.h"
#include "Bench/ElementEvents.h"
#include "Bench/ElementObserver.h"
#include "Bench/FilterElement.h"
#include "Bench/PropertyElement.h"
#include "Bench/PropertyEventSynchronizer.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/Testing/Failure.h"
#include "Bench/Testing/PinTestProject.h"
#include "Bench/Testing/TestElement.h"

#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"

#include <Poco/Exception.h>
#include <QMap>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::PinTestProject;

// The names of a list of elements (pins, properties), in its order.
template <class Elements> QStringList namesOf(const Elements& elements)
{
    QStringList names;
    for (const auto* element : elements)
        names.append(element->getElementName());
    return names;
}

QStringList inputNames(const PinManagerElement& block)
{
    return namesOf(block.getInputPins());
}

QStringList mixinInputNames(const PinManager& block)
{
    return namesOf(block.getInputPins());
}

std::string engineValue(const FilterElement& block, const std::string& name)
{
    return block.getInternalFilter()->properties().get(name).serialize();
}

// The events of an element's subtree that a test follows, as the describing
// function writes them; an empty text leaves the event out.
class FollowedEvents : public ElementObserver
{
public:
    using Describe = std::function<std::string(const ElementEvent&)>;

    FollowedEvents(ElementBase* element, Describe describe)
        : _element(element), _describe(std::move(describe))
    {
        element->attachObserver(this);
    }
    ~FollowedEvents() override { _element->detachObserver(this); }

    void elementEvent(const ElementEvent& event) override
    {
        const std::string text = _describe(event);
        if (!text.empty())
            log.push_back(text);
    }

    EventLog log;

private:
    ElementBase* _element;
    Describe _describe;
};

// The events that change the list of input pin elements.
std::string inputPinEvent(const ElementEvent& event)
{
    const unsigned kinds[] = {CreateEventType, DestroyingEventType, ChangeIndexEventType,
                              RenameEventType};
    if (event.getElement()->getType() != RealInputPinElement::Type ||
        std::find(std::begin(kinds), std::end(kinds), event.type()) == std::end(kinds))
        return std::string();
    return Testing::describeEvent(event);
}

QStringList propertyNames(const ElementBase& element)
{
    return namesOf(element.getProperties());
}

QStringList engineNames(const FilterElement& block)
{
    std::vector<std::string> names;
    block.getInternalFilter()->properties().enumerate(names);
    QStringList list;
    for (const std::string& name : names)
        list.append(QString::fromStdString(name));
    return list;
}

// The property children of block that come and go, and whether one that
// goes still holds its engine property (which may be gone already).
FollowedEvents::Describe propertyChildEventOf(const ElementBase* block)
{
    return [block](const ElementEvent& event)
    {
        ElementBase* element = event.getElement();
        if (!element->is(PropertyElement::Type) || element->tryGetParent() != block)
            return std::string();
        if (event.type() == CreateEventType)
            return Testing::describeEvent(event);
        if (event.type() == DestroyingEventType)
            return Testing::describeEvent(event) +
                   (static_cast<PropertyElement*>(element)->isEnabled() ? " attached" : "");
        return std::string();
    };
}

class PinManagerElementTest : public ::testing::Test
{
protected:
    PinManagerElementTest() { _engine.startFlows(); }

    PinTestProject _engine{"PinManagerElementTest"};
};

TEST_F(PinManagerElementTest, ValuesSurviveDisablingAndChangesWhileDisabledApply)
{
    auto block = _engine.block("b");
    block->enable();
    block->setProperty("Gain", "7");
    block->disable();

    EXPECT_EQ(block->tryGetProperty("Gain")->get(), "7");
    block->setProperty("Gain", "9");
    bool listed = false;
    for (const auto& value : block->getPropertyValues())
        listed = listed || (value.first == "Gain" && value.second == "9");
    EXPECT_TRUE(listed);

    block->enable();
    EXPECT_EQ(engineValue(*block, "Gain"), "9");
    EXPECT_EQ(block->getProperty("Gain").getInternal(),
              &block->getInternalFilter()->properties().get("Gain"));
}

TEST_F(PinManagerElementTest, FailedRestoresAreReportedTogetherAndTheRestApplies)
{
    auto block = _engine.block("b");
    block->setProperty("Gain", "999");  // out of range
    block->setProperty("Missing", "1"); // no such property
    block->setProperty("Outputs", "o1,o2");

    try
    {
        block->enable();
        FAIL() << "the failed restores were not reported";
    }
    catch (const Poco::RuntimeException& e)
    {
        EXPECT_NE(e.message().find("Cannot restore the value of property 'Gain'"),
                  std::string::npos)
            << e.message();
        EXPECT_NE(e.message().find("Cannot restore the value of property 'Missing'"),
                  std::string::npos)
            << e.message();
    }
    EXPECT_TRUE(block->isEnabled());
    EXPECT_EQ(engineValue(*block, "Outputs"), "o1,o2");
    EXPECT_EQ(block->getOutputPins().size(), 2);
    // The kept values are gone either way.
    block->disable();
    for (const auto& value : block->getPropertyValues())
        EXPECT_NE(value.first, "Missing");
}

// Moved to another kind of block type, an element drops the kept values its
// new type has no property for; a value the type refuses is still reported.
// For the next enabling only.
TEST_F(PinManagerElementTest, KnownPropertiesOnlyDropsTheValuesOfMissingProperties)
{
    auto block = _engine.block("b");
    block->setProperty("Gain", "999");
    block->setProperty("Missing", "1");
    block->setProperty("Outputs", "o1,o2");
    block->restoreKnownPropertiesOnly();
    const std::string first = Testing::failureOf<Poco::RuntimeException>([&] { block->enable(); });
    EXPECT_NE(first.find("Cannot restore the value of property 'Gain'"), std::string::npos)
        << first;
    EXPECT_EQ(first.find("Missing"), std::string::npos) << first;
    EXPECT_EQ(engineValue(*block, "Outputs"), "o1,o2");

    block->disable();
    block->setProperty("Missing", "1");
    const std::string second = Testing::failureOf<Poco::RuntimeException>([&] { block->enable(); });
    EXPECT_NE(second.find("Cannot restore the value of property 'Missing'"), std::string::npos)
        << second;
}

TEST_F(PinManagerElementTest, PinsFollowTheEnginePins)
{
    struct Case
    {
        const char* what;
        QStringList prepared; // pin elements of the disabled block
        const char* inputs;   // engine pins, in registry order
        QStringList expected;
        EventLog events;
        bool samePrefix; // the prepared elements are kept, in front
    };
    const std::vector<Case> cases = {
        {"missing in the middle",
         {"a", "c"},
         "a,b,c",
         {"a", "b", "c"},
         {"Create(b)", "ChangeIndex(b, was 2)"},
         false},
        {"renamed by position",
         {"x0", "x1"},
         "y0,y1",
         {"y0", "y1"},
         {"Rename(y0, was x0)", "Rename(y1, was x1)"},
         true},
        {"renamed and one more",
         {"x0", "x1"},
         "y0,y1,y2",
         {"y0", "y1", "y2"},
         {"Rename(y0, was x0)", "Rename(y1, was x1)", "Create(y2)"},
         true},
        {"renamed and one less",
         {"x0", "x1"},
         "y0",
         {"y0"},
         {"Rename(y0, was x0)", "Destroying(x1)"},
         true},
        {"surplus removed", {"a", "gone", "b"}, "a,b", {"a", "b"}, {"Destroying(gone)"}, false},
        {"no engine pins", {"a", "b"}, "", {}, {"Destroying(a)", "Destroying(b)"}, false},
        {"no elements yet", {}, "p,q", {"p", "q"}, {"Create(p)", "Create(q)"}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto block = _engine.block("b");
        for (const QString& name : c.prepared)
            block->prepareEmptyInputPin(name);
        const QList<RealInputPinElement*> before = block->getInputPins();
        block->setProperty("Inputs", c.inputs);
        FollowedEvents events(block.get(), inputPinEvent);

        block->enable();

        EXPECT_EQ(inputNames(*block), c.expected);
        EXPECT_EQ(events.log, c.events);
        for (RealInputPinElement* pin : block->getInputPins())
        {
            EXPECT_TRUE(pin->isValid()) << pin->getElementName().toStdString();
            if (pin->getElementName() == "a" || pin->getElementName() == "c")
            {
                EXPECT_TRUE(before.contains(pin)) << "an element with a link to keep was replaced";
            }
        }
        if (c.samePrefix)
        {
            for (int i = 0; i < std::min(before.size(), block->getInputPins().size()); ++i)
                EXPECT_EQ(block->getInputPins()[i], before[i]);
        }
    }
}

TEST_F(PinManagerElementTest, InsertedPinStaysLastInTheLookUpList)
{
    auto block = _engine.block("b");
    block->prepareEmptyInputPin("a");
    block->prepareEmptyInputPin("c");
    block->setProperty("Inputs", "a,b,c");
    block->enable();

    EXPECT_EQ(inputNames(*block), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(mixinInputNames(*block), (QStringList{"a", "c", "b"}));
}

TEST_F(PinManagerElementTest, APropertyChangeMovesThePinsOnlyWhileEnabled)
{
    auto block = _engine.block("b");
    block->enable();
    RealInputPinElement* in = block->getInputPin("in");

    block->setProperty("Inputs", "in,more");
    EXPECT_EQ(inputNames(*block), (QStringList{"in", "more"}));
    EXPECT_EQ(block->getInputPin("in"), in);
    block->setProperty("Outputs", "");
    EXPECT_TRUE(block->getOutputPins().isEmpty());

    block->disable();
    block->setProperty("Inputs", "x");
    EXPECT_EQ(inputNames(*block), (QStringList{"in", "more"}));
    block->enable();
    EXPECT_EQ(inputNames(*block), (QStringList{"x"}));
}

TEST_F(PinManagerElementTest, EmptyPinsOnlyForADisabledElementAndANewName)
{
    auto block = _engine.block("b");
    block->prepareEmptyInputPin("in");
    block->prepareEmptyInputPin("in");
    EXPECT_EQ(inputNames(*block), (QStringList{"in"}));

    block->enable();
    block->prepareEmptyInputPin("extra");
    block->prepareEmptyOutputPin("extra");
    EXPECT_EQ(inputNames(*block), (QStringList{"in"}));
    EXPECT_FALSE(block->hasOutputPin("extra"));
}

// A count makes properties as well as pins: the children follow the
// engine's bag at each change, in its order, keeping those that stay.
TEST_F(PinManagerElementTest, PropertiesFollowACountInTheOrderOfTheBag)
{
    auto block = _engine.block("c", "FilterChannels");
    block->enable();
    const struct
    {
        const char* count;
        QStringList properties;
        EventLog events;
    } steps[] = {
        {"1",
         {"Kind", "Channels", "Value", "Label#1", "Scale#1", "Tail"},
         {"Create(Label#1)", "Create(Scale#1)"}},
        {"3",
         {"Kind", "Channels", "Value", "Label#1", "Scale#1", "Label#2", "Scale#2", "Label#3",
          "Scale#3", "Tail"},
         {"Create(Label#2)", "Create(Scale#2)", "Create(Label#3)", "Create(Scale#3)"}},
        {"1",
         {"Kind", "Channels", "Value", "Label#1", "Scale#1", "Tail"},
         {"Destroying(Label#2)", "Destroying(Scale#2)", "Destroying(Label#3)",
          "Destroying(Scale#3)"}},
        {"0",
         {"Kind", "Channels", "Value", "Tail"},
         {"Destroying(Label#1)", "Destroying(Scale#1)"}},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(std::string("Channels ") + step.count);
        QMap<QString, PropertyElement*> before;
        for (PropertyElement* property : block->getProperties())
            before.insert(property->getElementName(), property);
        FollowedEvents events(block.get(), propertyChildEventOf(block.get()));

        block->setProperty("Channels", step.count);

        EXPECT_EQ(propertyNames(*block), step.properties);
        EXPECT_EQ(propertyNames(*block), engineNames(*block));
        EXPECT_EQ(events.log, step.events);
        for (PropertyElement* property : block->getProperties())
            EXPECT_EQ(property->getInternal(), &block->getInternalFilter()->properties().get(
                                                   property->getElementName().toStdString()));
        for (const QString& name : step.properties)
        {
            if (before.contains(name))
            {
                EXPECT_EQ(block->tryGetProperty(name), before.value(name))
                    << "a child that stays was replaced: " << name.toStdString();
            }
        }
        EXPECT_EQ(block->getInputPins().size(), std::stoi(step.count));
    }
    block->setProperty("Channels", "2");
    block->setProperty("Label#2", "right");
    EXPECT_EQ(engineValue(*block, "Label#2"), "right");
}

// A name that comes back on another property is a new child, of the new
// property; one that goes is destroyed.
TEST_F(PinManagerElementTest, APropertyReplacedUnderItsNameIsANewChild)
{
    auto block = _engine.block("c", "FilterChannels");
    block->enable();
    PropertyElement* number = block->tryGetProperty("Value");
    ASSERT_NE(number, nullptr);
    FollowedEvents events(block.get(), propertyChildEventOf(block.get()));

    block->setProperty("Kind", "1");
    PropertyElement* text = block->tryGetProperty("Value");
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text, number);
    EXPECT_EQ(text->getInternal(), &block->getInternalFilter()->properties().get("Value"));
    block->setProperty("Value", "words");
    EXPECT_EQ(engineValue(*block, "Value"), "words");

    block->setProperty("Kind", "2");
    EXPECT_EQ(block->tryGetProperty("Value"), nullptr);
    EXPECT_EQ(propertyNames(*block), engineNames(*block));
    const EventLog expected = {"Create(Value)", "Destroying(Value)", "Destroying(Value)"};
    EXPECT_EQ(events.log, expected);
}

// Values kept while disabled, or given before the engine block exists (a
// loaded project, an undone removal), come back after the count that makes
// their properties.
TEST_F(PinManagerElementTest, KeptValuesComeBackAfterTheCountThatMakesTheirProperties)
{
    auto block = _engine.block("c", "FilterChannels");
    for (const auto& value : {std::make_pair("Kind", "1"), std::make_pair("Value", "v"),
                              std::make_pair("Channels", "3"), std::make_pair("Label#1", "a"),
                              std::make_pair("Scale#3", "7")})
        block->setProperty(value.first, value.second);

    block->enable();
    EXPECT_EQ(engineValue(*block, "Value"), "v");
    EXPECT_EQ(engineValue(*block, "Label#1"), "a");
    EXPECT_EQ(engineValue(*block, "Scale#3"), "7");
    EXPECT_EQ(propertyNames(*block), engineNames(*block));
    EXPECT_EQ(block->getInputPins().size(), 3);

    block->setProperty("Label#3", "c");
    block->disable();
    block->enable();
    EXPECT_EQ(engineValue(*block, "Label#3"), "c");
    EXPECT_EQ(engineValue(*block, "Scale#3"), "7");
    EXPECT_EQ(propertyNames(*block), engineNames(*block));

    // Moved to another kind of block type: the count still comes first.
    block->disable();
    block->restoreKnownPropertiesOnly();
    block->enable();
    EXPECT_EQ(engineValue(*block, "Label#3"), "c");
}

// Changed on a worker (a script of a running flow), the count reaches the
// property children with the property's event at the next tick.
TEST_F(PinManagerElementTest, ACountChangedOnAWorkerReachesThePropertiesAtTheNextTick)
{
    PropertyEventSynchronizer synchronizer(nullptr, _engine.project());
    auto block = _engine.block("c", "FilterChannels");
    block->enable();
    const Weft::Core::AbstractProperty& count =
        block->getInternalFilter()->properties().get("Channels");
    for (const char* value : {"2", "4", "1"})
    {
        SCOPED_TRACE(value);
        std::thread worker([&count, value] { count.deSerialize(value); });
        worker.join();
        synchronizer.onTimeOut();
        EXPECT_EQ(propertyNames(*block), engineNames(*block));
        EXPECT_EQ(block->getInputPins().size(), std::stoi(value));
    }
}

} // namespace
} // namespace Bench
