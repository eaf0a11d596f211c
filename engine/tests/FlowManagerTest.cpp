/*
 * Checks how the flow manager names, orders, runs and destroys its flows, and how its refusals are
 * worded. Blocks from the shared test support count their passes and run a function the test gives
 * them, so a test can throw, destroy a flow or ask the manager something in the middle of a pass.
 * Some tests make the passes directly with processOneFilterManagers(), others start worker threads
 * and wait with eventually() for counts to rise. Functions given to blocks reach the manager
 * through FlowManager::instance(), which works only while one exists.
 */
#include "FlowTestSupport.h"

#include "Weft/Core/ScopedLinkSaver.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

namespace FlowTest
{
namespace
{

using namespace std::chrono_literals;

using FlowManagerTest = FlowFixture;

// Uses no fixture, because it has to begin with no flow manager at all. The default finder of
// ScopedLinkSaver must appear and vanish together with the instance.
TEST(FlowManagerInstanceTest, PublishedOnlyWhileItExists)
{
    EXPECT_EQ(FlowManager::instancePtr(), nullptr);
    EXPECT_EQ(ScopedLinkSaver::getDefaultFinder(), nullptr);
    {
        FlowManager flowManager;
        EXPECT_EQ(FlowManager::instancePtr(), &flowManager);
        EXPECT_EQ(&FlowManager::instance(), &flowManager);
        EXPECT_EQ(ScopedLinkSaver::getDefaultFinder(), &flowManager);
    }
    EXPECT_EQ(FlowManager::instancePtr(), nullptr);
    EXPECT_EQ(ScopedLinkSaver::getDefaultFinder(), nullptr);
}

// One refused call and the exception it should give. The manager comes in as a parameter, so the
// functions in the table need no captures.
struct FlowFailure
{
    const char* what;
    std::function<void(FlowManager&)> call;
    const char* kind; // Poco::Exception::name()
    const char* text;
};

// Renaming a flow to its own name is refused like any other taken name. Looking up and renaming a
// missing flow give the same kind of exception with different texts.
TEST_F(FlowManagerTest, RefusalsUseTheirOwnWordings)
{
    flowManager->createFilterManager("a");
    flowManager->createFilterManager("b");

    const FlowFailure failures[] = {
        {"create a taken name", [](FlowManager& m) { m.createFilterManager("a"); }, "Exists",
         "A FilterManager named 'a' already exists in the FlowManager"},
        {"get a missing flow", [](FlowManager& m) { m.getFilterManager("x"); }, "Not found",
         "No FilterManager named 'x' in FlowManager"},
        {"destroy a missing flow", [](FlowManager& m) { m.destroyFilterManager("x"); }, "Not found",
         "No FilterManager named 'x' in FlowManager"},
        {"rename a missing flow", [](FlowManager& m) { m.renameFilterManager("x", "y"); },
         "Not found", "Unexisting filter manager named 'x'"},
        {"rename onto a taken name", [](FlowManager& m) { m.renameFilterManager("a", "b"); },
         "Exists", "A filter manager named 'b' already exists"},
        {"rename to its own name", [](FlowManager& m) { m.renameFilterManager("a", "a"); },
         "Exists", "A filter manager named 'a' already exists"},
        {"find a block of a missing flow", [](FlowManager& m) { m.findPinManager("x", "b"); },
         "Not found", "No FilterManager named 'x' in FlowManager"},
        {"find a missing block", [](FlowManager& m) { m.findPinManager("a", "b"); }, "Not found",
         "No filter named 'b' in manager 'a'"},
    };
    for (const FlowFailure& failure : failures)
    {
        SCOPED_TRACE(failure.what);
        expectFailure([&] { failure.call(*flowManager); }, failure.kind, failure.text);
    }
    // None of the refused calls may have changed anything, so both flows are still there under
    // their names and in their order.
    std::vector<std::string> names;
    flowManager->enumerateFilterManagers(names);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

TEST_F(FlowManagerTest, RenamedFlowMovesToTheEndOfTheOrder)
{
    FilterManager& b = flowManager->createFilterManager("b");
    flowManager->createFilterManager("a");
    flowManager->renameFilterManager("b", "c");

    // The entry put in beforehand must be gone afterwards: the call replaces the content of the
    // vector and does not append to it.
    std::vector<std::string> names{"stale"};
    flowManager->enumerateFilterManagers(names);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c"}));
    // The flow is the same object after the rename, so references to it stay valid.
    EXPECT_EQ(&flowManager->getFilterManager("c"), &b);
    EXPECT_EQ(b.getName(), "c");
    EXPECT_FALSE(flowManager->hasFilterManager("b"));

    // Its blocks are found under the new flow name.
    Block& block = create<Block>(b, "x");
    EXPECT_EQ(&flowManager->findPinManager("c", "x"), &block);
}

TEST_F(FlowManagerTest, WalksVisitEveryFlowInOrder)
{
    std::vector<Block*> blocks;
    for (const char* name : {"f1", "f2", "f3"})
        blocks.push_back(&create<Block>(flowManager->createFilterManager(name), "b"));

    // Gives one pass to each flow without any of them being started.
    flowManager->processOneFilterManagers();
    for (Block* b : blocks)
        EXPECT_EQ(b->passes, 1);

    flowManager->startFilterManagers();
    for (const char* name : {"f1", "f2", "f3"})
        EXPECT_TRUE(flowManager->getFilterManager(name).isStarted());
    // Now the workers make the passes. The count already stands at 1 from the call above, so going
    // past 5 takes several more.
    EXPECT_TRUE(eventually([&] { return blocks[2]->passes > 5; }));

    flowManager->stopFilterManagers();
    for (const char* name : {"f1", "f2", "f3"})
        EXPECT_FALSE(flowManager->getFilterManager(name).isStarted());
}

// The exception reaches the caller as it is. The flow before the failing one has had its pass, the
// failing pass is counted too, and the flow after it gets none.
TEST_F(FlowManagerTest, ExceptionOfOneFlowEndsTheWalk)
{
    std::vector<Block*> blocks;
    for (const char* name : {"f1", "f2", "f3"})
        blocks.push_back(&create<Block>(flowManager->createFilterManager(name), "b"));
    blocks[1]->onProcess = [](Block&) { throw Poco::IOException("sensor lost"); };

    EXPECT_THROW(flowManager->processOneFilterManagers(), Poco::IOException);
    EXPECT_EQ(blocks[0]->passes, 1);
    EXPECT_EQ(blocks[1]->passes, 1);
    EXPECT_EQ(blocks[2]->passes, 0);
}

// The first flow destroys the second while the walk is still under way, so the walk may not use a
// flow it noted at the start without finding out whether it still exists.
TEST_F(FlowManagerTest, FlowDestroyedDuringAWalkIsSkipped)
{
    FilterManager& f1 = flowManager->createFilterManager("f1");
    Block& first = create<Block>(f1, "b");
    Block& last = create<Block>(flowManager->createFilterManager("f2"), "b");
    first.onProcess = [](Block&) { FlowManager::instance().destroyFilterManager("f2"); };
    (void)last;

    // Compared as a difference, and read from a static counter because the block "last" refers to
    // is gone after the walk.
    const int destroyed = Block::destroyed;
    flowManager->processOneFilterManagers();
    EXPECT_EQ(first.passes, 1);
    EXPECT_EQ(Block::destroyed, destroyed + 1);
    EXPECT_FALSE(flowManager->hasFilterManager("f2"));
}

// A block that asks the flow manager something on every pass, from its worker.
class AskingWorkerTest : public FlowManagerTest, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        FlowManagerTest::SetUp();
        Block& b = create<Block>(flowManager->createFilterManager("w"), "b");
        b.onProcess = [](Block&)
        {
            // Most of the pass comes before the question, so that a stop
            // arriving meanwhile finds the worker about to ask.
            std::this_thread::sleep_for(1ms);
            FlowManager::instance().hasFilterManager("x");
        };
        // Points into the block, so it must not be used once the flow "w" has been destroyed or
        // cleared.
        passes = &b.passes;
        flowManager->startFilterManagers();
        // Makes sure the worker is already asking questions before the test body begins its
        // operation.
        ASSERT_TRUE(eventually([&] { return *passes > 3; }));
    }

    // Atomic because the worker counts while the test thread reads.
    std::atomic<int>* passes = nullptr;
};

// Each operation has to wait for the worker at some point. If it held the flow manager's lock
// meanwhile, the worker would be stuck in hasFilterManager() and both would wait for ever, so a
// failure shows as a test that hangs.
TEST_P(AskingWorkerTest, WaitingForTheWorkerDoesNotHoldTheFlowManager)
{
    const std::string operation = GetParam();
    if (operation == "stop")
    {
        flowManager->stopFilterManagers();
        EXPECT_FALSE(flowManager->getFilterManager("w").isStarted());
    }
    else if (operation == "rename")
    {
        flowManager->renameFilterManager("w", "v");
        EXPECT_EQ(flowManager->getFilterManager("v").getName(), "v");
        flowManager->stopFilterManagers();
    }
    else if (operation == "destroy")
    {
        flowManager->destroyFilterManager("w");
        EXPECT_FALSE(flowManager->hasFilterManager("w"));
    }
    else
    {
        flowManager->clearFilterManagers();
        EXPECT_FALSE(flowManager->hasFilterManager("w"));
    }
}

// The strings have to match the comparisons in the test. "clear" has none of its own and takes the
// last branch, as would a misspelt name.
INSTANTIATE_TEST_SUITE_P(Operations, AskingWorkerTest,
                         ::testing::Values("stop", "rename", "destroy", "clear"));

TEST_F(FlowManagerTest, DestructionStopsFlowsAndDestroysTheirBlocks)
{
    for (const char* name : {"f1", "f2"})
    {
        FilterManager& flow = flowManager->createFilterManager(name);
        create<Block>(flow, "a");
        create<Block>(flow, "b");
    }
    flowManager->startFilterManagers();
    // The flows are still running here, so destruction has to stop the workers before their blocks
    // go. Two flows with two blocks each make the 4 below.
    flowManager.reset();
    EXPECT_EQ(Block::destroyed, 4);
    EXPECT_EQ(FlowManager::instancePtr(), nullptr);
}

TEST_F(FlowManagerTest, LinksAreRestoredByNamesThroughTheFlowManager)
{
    FilterManager& flow = flowManager->createFilterManager("F");
    Source& s = create<Source>(flow, "s");
    Sink& k = create<Sink>(flow, "k");
    s.out.addTarget(k.in);
    {
        // No finder is passed, so the saver falls back on the default one, which is the flow
        // manager. The inner braces matter: the link is gone while the saver lives and is made
        // again when it is destroyed.
        ScopedLinkSaver saver(k, false);
        k.detach();
        EXPECT_FALSE(k.in.isAttached());
    }
    EXPECT_EQ(k.in.getSource(), &s.out);
}

} // namespace
} // namespace FlowTest
