// Converting groups of pin test blocks into custom sensor flows: names,
// the pins a group is given, what moves, and the groups that are refused.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/EmbeddableGroupConversion.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/Project.h"
#include "Bench/UndoEngine.h"

#include <Poco/Exception.h>

#include <QUndoStack>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::PinTestProject;

// Builds groups in a project's flow, converts them with convertToEmbeddableGroup and checks the
// element that takes their place. After a success the old group is no longer in the flow, so the
// tests go on with the returned pointer. A refusal is a Poco::IllegalStateException and leaves the
// group where it was. An undo engine on the same project fills a stack, from which the tests read
// the step's text and the number of steps.
class EmbeddableGroupConversionTest : public ::testing::Test
{
protected:
    // The position is away from the origin and the group holds a block, so a conversion that lost
    // either would show.
    FilterGroupElement* groupWithBlock(const QString& name)
    {
        FilterGroupElement* group = project.flow()->createGroup(name);
        group->setPosition(QPoint(120, 80));
        project.add(group, "Inside");
        return group;
    }

    PinTestProject project{"EmbeddableGroupConversionTest"};
    // The engine is given the stack, so the stack comes first. Members are destroyed in reverse
    // order, which ends the engine before its stack.
    QUndoStack stack;
    UndoEngine undo{project.project(), stack};
};

TEST_F(EmbeddableGroupConversionTest, TheNewFlowTakesPlaceContentAndName)
{
    FilterGroupElement* group = groupWithBlock("My group");
    EmbeddableGroupElement* converted = convertToEmbeddableGroup(group);

    // Comparing the whole list shows that the new group replaces the old one and does not stand
    // beside it.
    EXPECT_EQ(project.flow()->getGroups(), (FilterGroupElementBase::Groups{converted}));
    EXPECT_EQ(converted->getElementName(), "My group");
    EXPECT_EQ(converted->getPosition(), QPoint(120, 80));
    ASSERT_TRUE(converted->hasFilter("Inside"));
    // The group had no pins, so the conversion gives it one of each direction, level with each
    // other: the output 300 to the right of x = 5000, the input 300 to the left.
    ASSERT_EQ(converted->getOutputPins().size(), 1);
    ASSERT_EQ(converted->getInputPins().size(), 1);
    EXPECT_EQ(converted->getOutputPins().first()->getElementName(), "Emulated");
    EXPECT_EQ(converted->getOutputPins().first()->getPosition(), QPoint(5300, 5000));
    EXPECT_EQ(converted->getInputPins().first()->getElementName(), "Sensor#1");
    EXPECT_EQ(converted->getInputPins().first()->getPosition(), QPoint(4700, 5000));
    EXPECT_EQ(stack.text(stack.count() - 1),
              "Convert group 'My group' to custom sensor flow 'My group'");
}

TEST_F(EmbeddableGroupConversionTest, ExportedPinsAreKept)
{
    FilterGroupElement* group = groupWithBlock("Kept");
    // A direction that already has a pin gets no default one, so the counts stay at one each.
    group->createOutputPin("result");
    group->createInputPin("raw");
    EmbeddableGroupElement* converted = convertToEmbeddableGroup(group);
    ASSERT_EQ(converted->getOutputPins().size(), 1);
    ASSERT_EQ(converted->getInputPins().size(), 1);
    EXPECT_EQ(converted->getOutputPins().first()->getElementName(), "result");
    EXPECT_EQ(converted->getInputPins().first()->getElementName(), "raw");
}

TEST_F(EmbeddableGroupConversionTest, PlainGroupNamesBecomeCustomSensorFlowNames)
{
    // Only "Group", with or without a number, counts as a plain name, and its case matters. The
    // number is kept, so "Group3" gives "Custom sensor flow3"; a name in use gets a number, here
    // 2.
    struct Case
    {
        QString name;
        QString taken; // another group's name, or empty
        QString expected;
    } cases[] = {
        {"Group", "", "Custom sensor flow"},
        {"Group", "Custom sensor flow", "Custom sensor flow2"},
        {"Group3", "", "Custom sensor flow3"},
        {"group", "", "group"},
        {"My Group", "", "My Group"},
    };
    for (const Case& k : cases)
    {
        project.flow()->createGroup("placeholder");
        // The cases share one flow, so a group left by an earlier case could hold the name that a
        // later one expects.
        for (FilterGroupElement* old : project.flow()->getGroups())
            project.flow()->removeGroup(old);
        if (!k.taken.isEmpty())
            project.flow()->createGroup(k.taken);
        EXPECT_EQ(convertToEmbeddableGroup(groupWithBlock(k.name))->getElementName(), k.expected)
            << k.name.toStdString() << " beside '" << k.taken.toStdString() << "'";
    }
}

TEST_F(EmbeddableGroupConversionTest, GroupsThatCannotBecomeOneAreRefusedUnchanged)
{
    FilterGroupElement* already = project.flow()->createEmbeddableGroup("Already");
    FilterGroupElement* second = groupWithBlock("Second");
    // The plain group comes first, so the search must go on past a child that holds no custom
    // sensor flow.
    second->createGroup("Plain");
    second->createEmbeddableGroup("Nested");
    FilterGroupElement* deep = groupWithBlock("Deep");
    // The nested flow lies three levels down, so looking at direct children would miss it.
    deep->createGroup("Level1")->createGroup("Level2")->createEmbeddableGroup("Nested");
    FilterGroupElement* twoOutputs = groupWithBlock("Two");
    twoOutputs->createOutputPin("out");
    twoOutputs->createOutputPin("out2");
    struct Case
    {
        FilterGroupElement* group;
        std::string message;
    } cases[] = {
        {already, "The group 'Already' is already a custom sensor flow"},
        {second, "The group 'Second' already contains a custom sensor flow"},
        {deep, "The group 'Deep' already contains a custom sensor flow"},
        {twoOutputs, "The group must have only one output pin"},
    };
    // Counted after the setup, so an equal count at the end shows that the refused conversions
    // added no undo step.
    const int steps = stack.count();
    for (const Case& k : cases)
    {
        try
        {
            convertToEmbeddableGroup(k.group);
            // Reached only if the conversion did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << k.message;
        }
        catch (const Poco::IllegalStateException& e)
        {
            EXPECT_EQ(e.message(), k.message);
        }
        EXPECT_TRUE(project.flow()->getGroups().contains(k.group)) << k.message;
    }
    EXPECT_EQ(stack.count(), steps);
    // This group was refused for its two output pins alone, while the flow holds custom sensor
    // flows both directly and deeper down.
    EXPECT_FALSE(containsEmbeddableGroup(twoOutputs));
    EXPECT_TRUE(containsEmbeddableGroup(project.flow()));
}

} // namespace
} // namespace Bench
