// Where element events go: through the element, up the tree, and the order of
// events when elements are created, destroyed, moved and renamed.
#include "Bench/ElementEvents.h"
#include "Bench/PropertyElement.h"
#include "Bench/ScopedRename.h"
#include "Bench/Testing/TestElement.h"

#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::RecordingObserver;
using Testing::TestElement;

// project > flow > group > block, every level logging its hook and observers.
class ElementRoutingTest : public ::testing::Test, protected Testing::TestTree
{
protected:
    ElementRoutingTest() : TestTree("flow", "group", "block")
    {
        for (TestElement* element : {&project, flow, group, block})
            element->setChildEventLog(&log);
    }

    EventLog log;
};

TEST_F(ElementRoutingTest, EventWalksFromTheElementUpToTheRoot)
{
    RecordingObserver blockObserver("block observer", log, block);
    RecordingObserver flowObserver("flow observer", log, flow);
    RecordingObserver projectObserver("project observer", log, &project);

    block->notifyContentChanged();

    const EventLog expected = {
        "block.childEvent: Change(block, hint 0)", "block observer: Change(block, hint 0)",
        "group.childEvent: Change(block, hint 0)", "flow.childEvent: Change(block, hint 0)",
        "flow observer: Change(block, hint 0)",    "project.childEvent: Change(block, hint 0)",
        "project observer: Change(block, hint 0)"};
    EXPECT_EQ(log, expected);
}

// An observer of the flow's own changes hears the flow and the flow's
// properties, not what its blocks do: moving n blocks then costs n deliveries
// rather than n times the items watching the flow.
TEST_F(ElementRoutingTest, NearObserversHearOnlyTheElementAndItsProperties)
{
    Weft::Core::PropertyBag flowBag, blockBag;
    Weft::Core::ValueProperty<int> color("color", &flowBag), gain("gain", &blockBag);
    flow->setPropertyBag(&flowBag);
    flow->synchronizeProperties();
    block->setPropertyBag(&blockBag);
    block->synchronizeProperties();
    EventLog nearLog, everythingLog;
    RecordingObserver nearObserver("near", nearLog);
    RecordingObserver everythingObserver("everything", everythingLog);
    flow->attachObserver(&nearObserver, ElementNotifier::Scope::Near);
    flow->attachObserver(&everythingObserver);
    // Attached once, the first scope stays.
    flow->attachObserver(&nearObserver);

    block->setPosition(QPoint(5, 5));
    block->setProperty("gain", "2");
    flow->setProperty("color", "3");
    flow->notifyContentChanged();

    const EventLog expectedNear = {"near: Change(color, hint 3)", "near: Change(flow, hint 0)"};
    EXPECT_EQ(nearLog, expectedNear);
    const EventLog expectedEverything = {
        "everything: Change(block, hint 1)", "everything: Change(gain, hint 3)",
        "everything: Change(color, hint 3)", "everything: Change(flow, hint 0)"};
    EXPECT_EQ(everythingLog, expectedEverything);

    flow->detachObserver(&nearObserver);
    flow->detachObserver(&everythingObserver);
    flow->notifyContentChanged();
    EXPECT_EQ(nearLog.size(), 2u);
    EXPECT_EQ(everythingLog.size(), 4u);
}

TEST_F(ElementRoutingTest, ResetReachesOnlyTheElementsOwnObservers)
{
    RecordingObserver blockObserver("block observer", log, block);
    RecordingObserver projectObserver("project observer", log, &project);

    block->notifyReset();

    EXPECT_EQ(log, EventLog{"block observer: Reset(block)"});
}

TEST_F(ElementRoutingTest, BatchEventsThroughTheProjectStayAtTheProject)
{
    RecordingObserver projectObserver("project observer", log, &project);
    RecordingObserver blockObserver("block observer", log, block);

    project.sendEvent(BeginBatchElementEvent(&project));
    block->notifyContentChanged();
    project.sendEvent(EndBatchElementEvent(&project));

    EXPECT_EQ(log.front(), "project.childEvent: BeginBatch(project)");
    EXPECT_EQ(log[1], "project observer: BeginBatch(project)");
    EXPECT_EQ(log[log.size() - 2], "project.childEvent: EndBatch(project)");
    EXPECT_EQ(log.back(), "project observer: EndBatch(project)");
}

TEST_F(ElementRoutingTest, EventSentThroughTheParentMissesTheChildsObservers)
{
    RecordingObserver blockObserver("block observer", log, block);

    group->sendEvent(ChangeElementEvent(block));

    const EventLog expected = {"group.childEvent: Change(block, hint 0)",
                               "flow.childEvent: Change(block, hint 0)",
                               "project.childEvent: Change(block, hint 0)"};
    EXPECT_EQ(log, expected);
}

TEST_F(ElementRoutingTest, ObserverExceptionReachesTheSenderAndStopsTheWalk)
{
    class Refusing : public ElementObserver
    {
        void elementEvent(const ElementEvent&) override { throw Poco::IllegalStateException("no"); }
    } refusing;
    group->attachObserver(&refusing);

    EXPECT_THROW(block->notifyContentChanged(), Poco::IllegalStateException);
    const EventLog expected = {"block.childEvent: Change(block, hint 0)",
                               "group.childEvent: Change(block, hint 0)"};
    EXPECT_EQ(log, expected);
    group->detachObserver(&refusing);
}

TEST_F(ElementRoutingTest, CreatedChildIsAnnouncedThroughItsParentOnceComplete)
{
    RecordingObserver groupObserver("group observer", log, group);

    TestElement* created = group->addChild("new");

    EXPECT_EQ(created->tryGetParent(), group);
    const EventLog expected = {"group.childEvent: Create(new)", "group observer: Create(new)",
                               "flow.childEvent: Create(new)", "project.childEvent: Create(new)"};
    EXPECT_EQ(log, expected);
}

TEST_F(ElementRoutingTest, NotifyChildAddedSetsTheParentAndAnnouncesTheChild)
{
    TestElement orphan("orphan");
    flow->notifyChildAdded(&orphan);

    EXPECT_EQ(orphan.tryGetParent(), flow);
    const EventLog expected = {"flow.childEvent: Create(orphan)",
                               "project.childEvent: Create(orphan)"};
    EXPECT_EQ(log, expected);
}

TEST_F(ElementRoutingTest, DestroyingAnElementWithPropertyChildren)
{
    Weft::Core::PropertyBag bag;
    Weft::Core::ValueProperty<int> first("first", &bag), second("second", &bag),
        third("third", &bag);
    block->setPropertyBag(&bag);
    block->synchronizeProperties();
    ASSERT_EQ(block->getProperties().size(), 3);
    RecordingObserver blockObserver("block observer", log, block);
    RecordingObserver groupObserver("group observer", log, group);
    log.clear();

    group->destroyChild(block);

    const EventLog expected = {
        // Through the parent, while the block is still listed.
        "group.childEvent: Destroying(block)", "group observer: Destroying(block)",
        "flow.childEvent: Destroying(block)", "project.childEvent: Destroying(block)",
        // The property children, last first, each through the block.
        "block.childEvent: Destroying(third)", "block observer: Destroying(third)",
        "group.childEvent: Destroying(third)", "group observer: Destroying(third)",
        "flow.childEvent: Destroying(third)", "project.childEvent: Destroying(third)",
        "block.childEvent: Destroy(third)", "block observer: Destroy(third)",
        "group.childEvent: Destroy(third)", "group observer: Destroy(third)",
        "flow.childEvent: Destroy(third)", "project.childEvent: Destroy(third)",
        "block.childEvent: Destroying(second)", "block observer: Destroying(second)",
        "group.childEvent: Destroying(second)", "group observer: Destroying(second)",
        "flow.childEvent: Destroying(second)", "project.childEvent: Destroying(second)",
        "block.childEvent: Destroy(second)", "block observer: Destroy(second)",
        "group.childEvent: Destroy(second)", "group observer: Destroy(second)",
        "flow.childEvent: Destroy(second)", "project.childEvent: Destroy(second)",
        "block.childEvent: Destroying(first)", "block observer: Destroying(first)",
        "group.childEvent: Destroying(first)", "group observer: Destroying(first)",
        "flow.childEvent: Destroying(first)", "project.childEvent: Destroying(first)",
        "block.childEvent: Destroy(first)", "block observer: Destroy(first)",
        "group.childEvent: Destroy(first)", "group observer: Destroy(first)",
        "flow.childEvent: Destroy(first)", "project.childEvent: Destroy(first)",
        // The block itself: its own observers first, then every ancestor.
        "block.childEvent: Destroy(block)", "block observer: Destroy(block)",
        "group.childEvent: Destroy(block)", "group observer: Destroy(block)",
        "flow.childEvent: Destroy(block)", "project.childEvent: Destroy(block)"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(group->getChildren().isEmpty());
}

TEST_F(ElementRoutingTest, DestroyingAChildWithoutParentFailsBeforeAnyChange)
{
    TestElement orphan("orphan");
    try
    {
        ElementBase::ScopedDestroyChild destroy(&orphan);
        FAIL() << "no error";
    }
    catch (const Poco::NotFoundException& e)
    {
        EXPECT_EQ(e.message(), "No parent for block 'orphan'");
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(ElementRoutingTest, MovingAChildAnnouncesLeavingThenArriving)
{
    TestElement* other = flow->addChild("other", ElementType::FilterGroup);
    other->setChildEventLog(&log);
    RecordingObserver blockObserver("block observer", log, block);
    log.clear();

    group->moveChild(block, other);

    EXPECT_EQ(block->tryGetParent(), other);
    EXPECT_TRUE(other->getChildren().contains(block));
    const EventLog expected = {"block.childEvent: ChangeParent(block, to other)",
                               "block observer: ChangeParent(block, to other)",
                               "group.childEvent: ChangeParent(block, to other)",
                               "flow.childEvent: ChangeParent(block, to other)",
                               "project.childEvent: ChangeParent(block, to other)",
                               "block.childEvent: Destroying(block, moving)",
                               "block observer: Destroying(block, moving)",
                               "group.childEvent: Destroying(block, moving)",
                               "flow.childEvent: Destroying(block, moving)",
                               "project.childEvent: Destroying(block, moving)",
                               "other.childEvent: Create(block, moving)",
                               "flow.childEvent: Create(block, moving)",
                               "project.childEvent: Create(block, moving)"};
    EXPECT_EQ(log, expected);
}

TEST_F(ElementRoutingTest, RenameIsAnnouncedOnlyOnceANameWasRecorded)
{
    block->setElementName("gain");
    EXPECT_EQ(log.front(), "gain.childEvent: Rename(gain, was block)");
    EXPECT_EQ(log.size(), 4u);

    log.clear();
    {
        ElementHelpers::ScopedRename rename(block);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(ElementRoutingTest, RenameIsAnnouncedWhenTheScopeIsLeftByAnException)
{
    try
    {
        ElementHelpers::ScopedRename rename(block);
        rename.setPreviousName("block");
        throw std::runtime_error("later step failed");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ(log.front(), "block.childEvent: Rename(block, was block)");
}

} // namespace
} // namespace Bench
