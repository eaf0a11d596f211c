/*
 * Exercises the ties between pins and the block that owns them, the links between pins, the buffer
 * settings of an input, and the stopping of flows around a link change. Except in the
 * ScopedStopper cases no flow is started, so values move in the test's own thread: a flush on the
 * output queues the value and updateData on the input picks it up. That makes a queued value a
 * probe for whether a settings change emptied the buffer. Many tests are tables of cases whose
 * text is printed when a check fails.
 */
#include "PinTestSupport.h"

#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Weft::Core;
using PinTest::Block;
using PinTest::Flow;

namespace
{

TEST(PinManagerTest, PinsRegisterInCreationOrder)
{
    Block b("B");
    // Created in reverse alphabetical order, so a list sorted by name would fail the check below.
    InputPin<int> in2("in2", &b);
    InputPin<int> in1("in1", &b);
    OutputPin<int> out("out", &b);

    std::vector<std::string> names;
    b.getInputPins().enumerate(names);
    EXPECT_EQ(names, (std::vector<std::string>{"in2", "in1"}));
    EXPECT_EQ(&b.getInputPin("in1"), &in1);
    EXPECT_EQ(&b.getOutputPin("out"), &out);
    EXPECT_TRUE(b.hasOutputPin("out"));
    EXPECT_FALSE(b.hasInputPin("out"));
    EXPECT_EQ(in1.getManager(), &b);
    // The block is in no flow, so there is no synchronizer to hand on.
    EXPECT_EQ(in1.getSynchronizer(), nullptr);
}

TEST(PinManagerTest, UnknownPinsRaiseNotFoundNamingPinAndManager)
{
    Block b("B");
    try
    {
        b.getInputPin("x");
        FAIL() << "no exception";
    }
    catch (const Poco::NotFoundException& e)
    {
        EXPECT_EQ(e.message(), "Unknown Input x in B");
    }
    try
    {
        b.getOutputPin("y");
        FAIL() << "no exception";
    }
    catch (const Poco::NotFoundException& e)
    {
        EXPECT_EQ(e.message(), "Unknown Output y in B");
    }
}

TEST(PinManagerTest, DestroyingAPinRemovesItsName)
{
    Block b("B");
    {
        // Both pins die at the end of this scope while their block lives on, so the block itself
        // can be asked what is left.
        InputPin<int> in("in", &b);
        OutputPin<int> out("out", &b);
        ASSERT_TRUE(b.hasInputPin("in"));
    }
    EXPECT_FALSE(b.hasInputPin("in"));
    EXPECT_FALSE(b.hasOutputPin("out"));
}

TEST(PinManagerTest, DuplicateNameKeepsTheFirstPinUntilThatOneGoes)
{
    Block b("B");
    auto first = std::make_unique<InputPin<int>>("in", &b);
    // The value type differs from the first pin's, yet the name alone makes it a duplicate.
    auto second = std::make_unique<InputPin<double>>("in", &b);
    EXPECT_EQ(&b.getInputPin("in"), first.get());

    // The second pin never owned the entry, so it must not take it away.
    second.reset();
    ASSERT_TRUE(b.hasInputPin("in"));
    EXPECT_EQ(&b.getInputPin("in"), first.get());

    first.reset();
    EXPECT_FALSE(b.hasInputPin("in"));

    // The same rule for outputs: destroying the later pin leaves the earlier one registered.
    auto out1 = std::make_unique<OutputPin<int>>("out", &b);
    auto out2 = std::make_unique<OutputPin<int>>("out", &b);
    out2.reset();
    EXPECT_EQ(&b.getOutputPin("out"), out1.get());
}

TEST(PinManagerTest, PinWithoutOwnerIsUnregisteredAndUnlocked)
{
    // With a null owner the setters below have no synchronizer to lock and must still take effect.
    InputPin<int> in("free", nullptr);
    EXPECT_EQ(in.getManager(), nullptr);
    EXPECT_EQ(in.getSynchronizer(), nullptr);
    in.setIsBlocking(false);
    in.setBufferProperties(3, true);
    // Both start values differ from the expected ones, so the checks also prove that the call
    // wrote them.
    std::size_t size = 0;
    bool lifo = false;
    in.getBufferProperties(size, lifo);
    EXPECT_EQ(size, 3u);
    EXPECT_TRUE(lifo);
    EXPECT_FALSE(in.getIsBlocking());
}

TEST(PinManagerTest, NewInputHasTheDefaults)
{
    Block b("B");
    InputPin<int> in("in", &b);
    std::size_t size = 0;
    bool lifo = true;
    in.getBufferProperties(size, lifo);
    EXPECT_EQ(size, 1u);
    EXPECT_FALSE(lifo);
    EXPECT_TRUE(in.getIsSynchronous());
    EXPECT_TRUE(in.getIsBlocking());
    EXPECT_FALSE(in.isAttached());
    EXPECT_EQ(in.getSource(), nullptr);
}

// A rebuild of the buffer empties the input: a queued value shows whether it ran.
struct RebuildCase
{
    const char* what;
    std::size_t size;
    bool lifo;
    bool rebuilds;
};

TEST(PinManagerTest, BufferSettingsRebuildOnlyOnChange)
{
    // A new input has size 1 and lifo false, so the first row asks for what is already set and the
    // other two change one setting each.
    const RebuildCase cases[] = {
        {"same settings", 1, false, false},
        {"larger buffer", 4, false, true},
        {"other order", 1, true, true},
    };
    for (const RebuildCase& c : cases)
    {
        PinTest::Pair p(false);
        p.out.addTarget(p.in);
        p.send(7, 1.0);
        p.in.setBufferProperties(c.size, c.lifo);
        // With size 4 the 7 sent above is lost in the rebuild and updateData returns false; with
        // the same settings it is still queued and the result is true.
        EXPECT_EQ(p.in.updateData(), !c.rebuilds) << c.what;
    }
}

TEST(PinManagerTest, BufferSizeZeroIsRefused)
{
    InputPin<int> in("in", nullptr);
    // The throw must come before anything is stored: the defaults are read back afterwards.
    EXPECT_THROW(in.setBufferProperties(0, false), Poco::RangeException);
    std::size_t size = 0;
    bool lifo = true;
    in.getBufferProperties(size, lifo);
    EXPECT_EQ(size, 1u);
    EXPECT_FALSE(lifo);
}

TEST(PinManagerTest, BlockingFlagRebuildsTheBufferOnlyInAFlow)
{
    // The flag changes in both rounds. Outside a flow the queued 7 survives that, inside flow F it
    // is gone.
    for (bool inFlow : {false, true})
    {
        PinTest::Pair p(inFlow);
        p.out.addTarget(p.in);
        p.send(7, 1.0);
        p.in.setIsBlocking(false);
        EXPECT_FALSE(p.in.getIsBlocking());
        EXPECT_EQ(p.in.updateData(), !inFlow) << "in a flow: " << inFlow;
    }
}

// Links of one block B: in1 <- X.out (synchronous), in2 <- Y.out (other
// flow), out -> Z.in (synchronous).
struct DetachFixture
{
    // Members are destroyed in reverse order, so the pins go before their blocks and the blocks
    // before the flows.
    Flow f{"F"}, g{"G"};
    Block block;
    Block x{"X"}, y{"Y"}, z{"Z"};
    InputPin<int> in1{"in1", &block}, in2{"in2", &block};
    OutputPin<int> out{"out", &block};
    OutputPin<int> xOut{"out", &x}, yOut{"out", &y};
    InputPin<int> zIn{"in", &z};

    explicit DetachFixture(bool detachable) : block("B", detachable)
    {
        f.addToLayout(&block);
        f.addToLayout(&x);
        f.addToLayout(&z);
        g.addToLayout(&y);
        // Three links cover the kinds that detaching tells apart: in1 and out stay within F, while
        // in2 is fed from G.
        xOut.addTarget(in1);
        yOut.addTarget(in2);
        out.addTarget(zIn);
    }
};

TEST(PinManagerTest, DetachRemovesEveryLinkInBothDirections)
{
    DetachFixture fx(true);
    fx.block.detach();
    EXPECT_FALSE(fx.in1.isAttached());
    EXPECT_FALSE(fx.in2.isAttached());
    EXPECT_FALSE(fx.out.isAttached());
    EXPECT_FALSE(fx.zIn.isAttached());
    // The layout's edges from X to B and from B to Z must go together with the links, or F would
    // still order its passes by them.
    EXPECT_FALSE(fx.f.getLayout().hasEdge(&fx.x, &fx.block));
    EXPECT_FALSE(fx.f.getLayout().hasEdge(&fx.block, &fx.z));
}

TEST(PinManagerTest, DetachSynchronousKeepsLinksToOtherFlows)
{
    DetachFixture fx(true);
    fx.block.detachSynchronous();
    EXPECT_FALSE(fx.in1.isAttached());
    EXPECT_TRUE(fx.in2.isAttached());
    EXPECT_FALSE(fx.out.isAttached());
    // Looks at the link from the source's end too, as both ends have to agree that it still
    // exists.
    EXPECT_EQ(fx.yOut.getTargets().count(&fx.in2), 1u);
}

TEST(PinManagerTest, NonDetachableManagerKeepsItsLinks)
{
    DetachFixture fx(false);
    // Both calls must leave the links alone, since the block was built with detachable set to
    // false.
    fx.block.detach();
    fx.block.detachSynchronous();
    EXPECT_TRUE(fx.in1.isAttached());
    EXPECT_TRUE(fx.in2.isAttached());
    EXPECT_TRUE(fx.out.isAttached());
}

TEST(PinManagerTest, RemovingAllPinsLeavesThemAliveAndLinked)
{
    PinTest::Pair p(false);
    p.out.addTarget(p.in);
    // This only empties the blocks' lists of names. The pins are members of the Pair, and the link
    // runs from pin to pin, so the 3 sent below still arrives.
    p.b.removeAllInputPins();
    p.a.removeAllOutputPins();
    EXPECT_TRUE(p.b.getInputPins().empty());
    EXPECT_TRUE(p.a.getOutputPins().empty());
    EXPECT_TRUE(p.in.isAttached());
    p.send(3, 2.0);
    ASSERT_TRUE(p.in.updateData());
    EXPECT_EQ(p.in.data(true), 3);
}

struct StopperCase
{
    const char* what;
    bool sameFlow;
    bool sourceStarted;
    // Ignored when sameFlow is set, because sourceStarted then speaks for the one shared flow.
    bool targetStarted;
};

TEST(ScopedStopperTest, StopsAndRestartsEachStartedFlowOnce)
{
    const StopperCase cases[] = {
        {"one started flow", true, true, true},
        {"one stopped flow", true, false, false},
        {"two started flows", false, true, true},
        {"only the target's flow started", false, false, true},
    };
    for (const StopperCase& c : cases)
    {
        // Blocks outlive the flows, whose workers run them.
        Block a("A"), b("B");
        Flow f("F"), g("G");
        Flow& targetFlow = c.sameFlow ? f : g;
        f.addToLayout(&a);
        targetFlow.addToLayout(&b);
        OutputPin<int> out("out", &a);
        InputPin<int> in("in", &b);
        if (c.sourceStarted)
            f.start();
        if (c.targetStarted && !c.sameFlow)
            g.start();
        // Taken after the starts above so that only the stopper's calls count. Flow counts each
        // call of stop and start, even one that finds nothing to do, so a difference of 0 means
        // that the stopper left the flow alone.
        const int fStops = f.stops, gStops = g.stops, fStarts = f.starts, gStarts = g.starts;
        {
            AbstractOutputPin::ScopedStopper stopper(out, in);
            EXPECT_FALSE(f.isStarted()) << c.what;
            EXPECT_FALSE(g.isStarted()) << c.what;
            out.addTarget(in);
        }
        EXPECT_EQ(f.isStarted(), c.sourceStarted) << c.what;
        // With both pins in F a stop for each pin would give 2 here; the shared flow must be
        // stopped once.
        EXPECT_EQ(f.stops - fStops, c.sourceStarted ? 1 : 0) << c.what;
        EXPECT_EQ(f.starts - fStarts, c.sourceStarted ? 1 : 0) << c.what;
        const bool gRan = c.targetStarted && !c.sameFlow;
        EXPECT_EQ(g.isStarted(), gRan) << c.what;
        EXPECT_EQ(g.stops - gStops, gRan ? 1 : 0) << c.what;
        EXPECT_EQ(g.starts - gStarts, gRan ? 1 : 0) << c.what;
    }
}

TEST(ScopedStopperTest, PinsOutsideFlowsStopNothing)
{
    Block a("A");
    OutputPin<int> out("out", &a);
    // Neither pin leads to a flow: the output's block is not laid out and the input has no owner.
    InputPin<int> in("in", nullptr);
    EXPECT_NO_THROW({ AbstractOutputPin::ScopedStopper stopper(out, in); });
}

} // namespace
