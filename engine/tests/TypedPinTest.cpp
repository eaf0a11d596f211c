/*
 * Tests how typed pins link and pass values: which buffer an input gets from its place in the
 * layout and its settings, which links are refused, how layout edges follow links, and how values
 * and their times are read. The usual path is to put blocks into flows, create pins on them, link
 * with addTarget, publish with send or flush, then call updateData before data. Placement comes
 * before linking because the buffer is chosen from it. Where a test builds its own objects, flows
 * are declared before blocks and blocks before pins, so the pins are destroyed first, while their
 * owners still exist.
 */
#include "PinTestSupport.h"

#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <Poco/Exception.h>
#include <Poco/Timestamp.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

using namespace Weft::Core;
using PinTest::Block;
using PinTest::Flow;

namespace
{

using TSD = TimeStampedData<int>;

// An input that shows which buffer strategy it has.
class ProbeInput : public InputPin<int>
{
public:
    // Pin is a virtual base, so this most derived class has to construct it; the Pin arguments
    // given by InputPin's own constructor are not used here.
    ProbeInput(const std::string& name, PinManager* owner)
        : Pin(name, owner), InputPin<int>(name, owner)
    {
    }

    // Tries each strategy template in turn and joins its name to the buffer found, so a
    // SynchronizedBufferStrategy over a FifoBuffer reads "synchronized/fifo".
    std::string strategy() const
    {
        const Strategy& s = getBufferStrategy();
        if (const char* buffer = bufferOf<SimpleBufferStrategy>(s))
            return std::string("simple/") + buffer;
        if (const char* buffer = bufferOf<ThreadSafeBufferStrategy>(s))
            return std::string("thread-safe/") + buffer;
        if (const char* buffer = bufferOf<SynchronizedBufferStrategy>(s))
            return std::string("synchronized/") + buffer;
        return "unknown";
    }

private:
    // S is itself a template over a value type and a buffer template, which lets one function test
    // all four buffers for whichever strategy the caller names.
    template <template <class, template <class> class> class S>
    static const char* bufferOf(const Strategy& s)
    {
        if (dynamic_cast<const S<TSD, SingleValuePtrBuffer>*>(&s))
            return "pointer";
        if (dynamic_cast<const S<TSD, SingleValueBuffer>*>(&s))
            return "single";
        if (dynamic_cast<const S<TSD, FifoBuffer>*>(&s))
            return "fifo";
        if (dynamic_cast<const S<TSD, LifoBuffer>*>(&s))
            return "lifo";
        // Null means that s is not an S over one of these buffers, and strategy() goes on to the
        // next candidate.
        return nullptr;
    }
};

// None leaves a block outside both flows, which the table treats differently from two blocks
// sharing a flow.
enum class Place
{
    None,
    F,
    G
};

enum class Link
{
    None,         // no source
    Decided,      // addTarget: the layout decides
    Asynchronous, // addTarget(target, true)
    Synchronous,  // setSource(source, true) directly: not reachable through addTarget
};

// One row of the table: size and lifo go to setBufferProperties, blocking to setIsBlocking, and
// expected is compared with ProbeInput::strategy().
struct StrategyCase
{
    const char* what;
    Place source;
    Place target;
    Link link;
    std::size_t size;
    bool lifo;
    bool blocking;
    const char* expected;
};

TEST(TypedPinTest, StrategyFollowsTheLinkSizeAndBlocking)
{
    // The rows show one rule. No source, a shared flow or a synchronous link gives "simple";
    // otherwise a blocking input that lies in a flow gives "synchronized", and the rest
    // "thread-safe". Blocking therefore has no effect on an input in no flow. Size 1 gives one
    // value, held by pointer under "simple"; a larger size gives a fifo or lifo. For example,
    // source in G, blocking target in F, size 3 and lifo gives "synchronized/lifo".
    const StrategyCase cases[] = {
        {"no source", Place::F, Place::F, Link::None, 1, false, true, "simple/pointer"},
        {"same flow", Place::F, Place::F, Link::Decided, 1, false, true, "simple/pointer"},
        {"same flow, fifo", Place::F, Place::F, Link::Decided, 3, false, true, "simple/fifo"},
        {"same flow, asynchronous, lifo", Place::F, Place::F, Link::Asynchronous, 3, true, true,
         "simple/lifo"},
        {"no flows, synchronous", Place::None, Place::None, Link::Synchronous, 1, false, true,
         "simple/pointer"},
        {"no flows", Place::None, Place::None, Link::Decided, 1, false, true, "thread-safe/single"},
        {"no flows, fifo", Place::None, Place::None, Link::Decided, 3, false, true,
         "thread-safe/fifo"},
        {"other flow, blocking", Place::G, Place::F, Link::Decided, 1, false, true,
         "synchronized/single"},
        {"other flow, blocking, lifo", Place::G, Place::F, Link::Decided, 3, true, true,
         "synchronized/lifo"},
        {"other flow, not blocking", Place::G, Place::F, Link::Decided, 1, false, false,
         "thread-safe/single"},
        {"other flow, not blocking, fifo", Place::G, Place::F, Link::Decided, 2, false, false,
         "thread-safe/fifo"},
        {"input in no flow", Place::F, Place::None, Link::Decided, 1, false, true,
         "thread-safe/single"},
        {"source in no flow, blocking", Place::None, Place::F, Link::Decided, 1, false, true,
         "synchronized/single"},
        {"source in no flow, blocking, fifo", Place::None, Place::F, Link::Decided, 2, false, true,
         "synchronized/fifo"},
        {"source in no flow, not blocking", Place::None, Place::F, Link::Decided, 1, false, false,
         "thread-safe/single"},
    };
    for (const StrategyCase& c : cases)
    {
        // Fresh flows, blocks and pins for each row keep links and edges of one case out of the
        // next.
        Flow f("F"), g("G");
        Block a("A"), b("B");
        auto place = [&](Block& block, Place where)
        {
            if (where == Place::F)
                f.addToLayout(&block);
            else if (where == Place::G)
                g.addToLayout(&block);
        };
        place(a, c.source);
        place(b, c.target);
        OutputPin<int> out("out", &a);
        ProbeInput in("in", &b);
        in.setBufferProperties(c.size, c.lifo);
        in.setIsBlocking(c.blocking);
        switch (c.link)
        {
        case Link::None:
            break;
        case Link::Decided:
            out.addTarget(in);
            break;
        case Link::Asynchronous:
            out.addTarget(in, true);
            break;
        case Link::Synchronous:
            // This bypasses addTarget, so the link is also undone through setSource below, with
            // the same synchronous flag, before the pins go out of scope.
            in.setSource(&out, true);
            break;
        }
        EXPECT_EQ(in.strategy(), c.expected) << c.what;
        if (c.link == Link::Synchronous)
            in.setSource(nullptr, true);
    }
}

// The link is asynchronous but starts within one flow, so its first buffer is the plain pointer
// one; moving the block makes that choice outdated.
TEST(TypedPinTest, UpdateTargetsReappliesTheRuleAfterAMove)
{
    Flow f("F"), g("G");
    Block a("A"), b("B");
    f.addToLayout(&a);
    f.addToLayout(&b);
    OutputPin<int> out("out", &a);
    ProbeInput in("in", &b);
    out.addTarget(in, true);
    ASSERT_EQ(in.strategy(), "simple/pointer");

    // An asynchronous link survives the move; its buffer is stale until refreshed.
    f.removeFromLayout(&b);
    g.addToLayout(&b);
    ASSERT_TRUE(in.isAttached());
    // Makes the choice again for a source in F and a target in G. With the input's default size
    // and blocking this matches the table's "other flow, blocking" row.
    out.updateTargets();
    EXPECT_EQ(in.strategy(), "synchronized/single");
}

TEST(TypedPinTest, TypeMismatchLinksNothing)
{
    Block a("A"), b("B");
    OutputPin<double> out("out", &a);
    InputPin<std::string> in("in", &b);
    EXPECT_THROW(out.addTarget(in), Poco::DataFormatException);
    // Both ends are checked, since a refused link must not leave one pin pointing at the other.
    EXPECT_FALSE(out.isAttached());
    EXPECT_FALSE(in.isAttached());
    EXPECT_NE(out.getType(), in.getType());
}

// An input takes one source at most, so repeating the same link and adding another output both
// raise ExistsException and leave the first link as it was.
TEST(TypedPinTest, SecondSourceOrSecondLinkIsRefused)
{
    Flow f("F");
    Block a("A"), b("B"), c("C");
    f.addToLayout(&a);
    f.addToLayout(&b);
    f.addToLayout(&c);
    OutputPin<int> out1("out", &a), out2("out", &c);
    InputPin<int> in("in", &b);
    out1.addTarget(in);

    EXPECT_THROW(out1.addTarget(in), Poco::ExistsException);
    EXPECT_THROW(out2.addTarget(in), Poco::ExistsException);
    EXPECT_EQ(in.getSource(), &out1);
    EXPECT_FALSE(out2.isAttached());
    // A count of 1 shows that the refused repeat did not add a second edge between the same
    // blocks.
    EXPECT_EQ(f.getLayout().getEdgeCount(&a, &b), 1);
    EXPECT_FALSE(f.getLayout().hasEdge(&c, &b));
}

TEST(TypedPinTest, TypeNamesAreReadableAndSharedByBothDirections)
{
    InputPin<int> in("in", nullptr);
    OutputPin<int> out("out", nullptr);
    EXPECT_EQ(in.getType(), "int");
    // Compares addresses, not text: both directions must return a reference to the same string
    // object.
    EXPECT_EQ(&in.getType(), &out.getType());
    OutputPin<std::string> text("text", nullptr);
    // Searches for a part of the name because the full spelling of std::string differs between
    // standard libraries.
    EXPECT_NE(text.getType().find("basic_string"), std::string::npos) << text.getType();
}

TEST(TypedPinTest, AsynchronousRequestInOneFlowMakesNoEdge)
{
    PinTest::Pair p(true);
    // The flag overrides what the layout would decide; an edge belongs to synchronous links only,
    // so none may appear here.
    p.out.addTarget(p.in, true);
    EXPECT_FALSE(p.in.getIsSynchronous());
    EXPECT_FALSE(p.flow.getLayout().hasEdge(&p.a, &p.b));
}

TEST(TypedPinTest, RemovingALinkLeavesAnEmptySynchronousInput)
{
    PinTest::Pair p(false);
    p.out.addTarget(p.in);
    // Outside flows the link is asynchronous. Checking this first makes the later check
    // meaningful, as the input must return to synchronous once unlinked.
    EXPECT_FALSE(p.in.getIsSynchronous());
    p.send(1, 1.0);
    p.out.removeTarget(p.in);
    EXPECT_FALSE(p.in.isAttached());
    EXPECT_FALSE(p.out.isAttached());
    EXPECT_TRUE(p.in.getIsSynchronous());
    // The value sent before the removal was never read, and it must not survive the link.
    EXPECT_FALSE(p.in.updateData());

    // Removing an input that is not a target changes nothing.
    InputPin<int> other("other", &p.b);
    EXPECT_NO_THROW(p.out.removeTarget(other));
}

TEST(TypedPinTest, OnlyIfSynchronousKeepsAsynchronousLinks)
{
    Flow f("F");
    Block a("A"), b("B");
    f.addToLayout(&a);
    f.addToLayout(&b);
    OutputPin<int> out("out", &a);
    InputPin<int> async("async", &b), sync("sync", &b);
    out.addTarget(async, true);
    out.addTarget(sync);
    out.detachIfSynchronous();
    EXPECT_TRUE(async.isAttached());
    EXPECT_FALSE(sync.isAttached());
    // The asynchronous link that remains never had an edge, so dropping the synchronous one leaves
    // the blocks unconnected.
    EXPECT_FALSE(f.getLayout().hasEdge(&a, &b));
}

// Source and reader outside flows: a FIFO of 4 keeps every value in order.
struct ReadFixture : ::testing::Test, PinTest::Pair
{
    ReadFixture() : Pair(false) {}
    void SetUp() override
    {
        in.setBufferProperties(4, false);
        out.addTarget(in);
    }
};

// data(false) leaves the value at hand, so a repeated updateData succeeds without advancing.
// forceUpdateData gives up the unconsumed 1 and takes the queued 2.
TEST_F(ReadFixture, UpdateDataKeepsAnUnconsumedValue)
{
    send(1, 10.0);
    send(2, 20.0);
    ASSERT_TRUE(in.updateData());
    EXPECT_EQ(in.data(false), 1);
    ASSERT_TRUE(in.updateData());
    EXPECT_EQ(in.data(false), 1);
    EXPECT_EQ(in.getWhen(), 10.0);

    bool isNew = false;
    ASSERT_TRUE(in.forceUpdateData(isNew));
    EXPECT_TRUE(isNew);
    EXPECT_EQ(in.data(false), 2);

    // Nothing newer: the value at hand stays.
    ASSERT_TRUE(in.forceUpdateData(isNew));
    // forceUpdateData returns true as long as a value is at hand; isNew tells whether it was just
    // fetched. forceUpdateNewData returns false in the same situation.
    EXPECT_FALSE(isNew);
    EXPECT_EQ(in.data(false), 2);
    EXPECT_FALSE(in.forceUpdateNewData());
}

TEST_F(ReadFixture, ConsumingMovesOnAndKeepsItsTime)
{
    send(1, 10.0);
    send(2, 20.0);
    ASSERT_TRUE(in.updateData());
    EXPECT_EQ(in.data(true), 1);
    EXPECT_EQ(in.getWhen(), 10.0);
    ASSERT_TRUE(in.updateData());
    EXPECT_EQ(in.data(true), 2);
    // The queue is empty and the last value consumed, so there is nothing to read, yet getWhen
    // keeps reporting 20.0 until clearData sets it to 0.
    EXPECT_FALSE(in.updateData());
    EXPECT_EQ(in.getWhen(), 20.0);

    in.clearData();
    EXPECT_EQ(in.getWhen(), 0.0);
}

// Reading with no value at hand, before the first and after a consumed one,
// is refused instead of reading through a null value.
TEST_F(ReadFixture, DataWithoutAValueAtHandRaises)
{
    // Catches by hand instead of using EXPECT_THROW so that the message, with the pin's name in
    // it, can be checked too.
    const auto expectNoData = [&](bool consume)
    {
        try
        {
            in.data(consume);
            ADD_FAILURE() << "no exception";
        }
        catch (const Poco::IllegalStateException& e)
        {
            EXPECT_EQ(e.message(), "No data on pin '" + in.getName() + "'");
        }
    };
    expectNoData(false);
    send(1, 10.0);
    ASSERT_TRUE(in.updateData());
    EXPECT_EQ(in.data(true), 1);
    expectNoData(true);
    // A refused read must not disturb the time of the value consumed before it.
    EXPECT_EQ(in.getWhen(), 10.0);
}

TEST_F(ReadFixture, ClearDataDropsQueuedValues)
{
    send(1, 1.0);
    send(2, 2.0);
    in.clearData();
    EXPECT_FALSE(in.updateData());
}

TEST_F(ReadFixture, FlushStampsSecondsSince1582)
{
    out.flush(5.0);
    ASSERT_TRUE(in.updateData());
    EXPECT_EQ(in.getWhen(), 5.0);
    // Consumes the first value; otherwise the next updateData would keep it and the time checked
    // below would still be 5.0.
    in.data(true);

    // From 1582-10-15 to 1970-01-01 there are 141427 days.
    const double gregorianToUnix = 141427.0 * 86400.0;
    // The system clock counts from 1970, so 141427 * 86400 = 12219292800 seconds are added to
    // compare it with the pin's time. The tolerance of 5 seconds covers the delay between the two
    // clock readings.
    const double unixNow =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    out.flush();
    ASSERT_TRUE(in.updateData());
    EXPECT_NEAR(in.getWhen(), unixNow + gregorianToUnix, 5.0);
    EXPECT_GT(in.getWhen(), 1.4e10);
}

TEST(TypedPinTest, InFlowSingleValueIsReadThroughThePointer)
{
    PinTest::Pair p(true);
    p.out.addTarget(p.in);
    p.send(1, 1.0);
    p.out.data() = 2; // before the read: the reader sees the producer's value as it is now
    ASSERT_TRUE(p.in.updateData());
    EXPECT_EQ(p.in.data(true), 2);
}

// The one-value pointer buffer is read without the strategy's virtual calls;
// rebuilding the buffer to a FIFO and back must switch both ways of reading.
TEST(TypedPinTest, InFlowReadsFollowTheBufferWhenItIsRebuilt)
{
    PinTest::Pair p(true);
    p.out.addTarget(p.in);
    p.send(1, 1.0);
    p.in.clearData();
    EXPECT_FALSE(p.in.updateData()) << "a cleared pointer buffer still read";

    // Changes the buffer while the link is in place, so the input must stop reading through the
    // pointer and start taking values from the queue.
    p.in.setBufferProperties(3, false);
    p.send(2, 2.0);
    p.send(3, 3.0);
    p.out.data() = 9; // the FIFO holds copies
    ASSERT_TRUE(p.in.updateData());
    EXPECT_EQ(p.in.data(true), 2);
    ASSERT_TRUE(p.in.updateData());
    EXPECT_EQ(p.in.data(true), 3);
    EXPECT_FALSE(p.in.updateData());

    p.in.setBufferProperties(1, false);
    p.send(4, 4.0);
    // Back at one value, the read follows the pointer and gives 5 instead of the 4 that was sent.
    // The time stays 4.0, because assigning through data() does not stamp.
    p.out.data() = 5;
    bool isNew = false;
    ASSERT_TRUE(p.in.forceUpdateData(isNew));
    EXPECT_TRUE(isNew);
    EXPECT_EQ(p.in.data(true), 5);
    EXPECT_EQ(p.in.getWhen(), 4.0);
    EXPECT_FALSE(p.in.forceUpdateNewData());
}

TEST(TypedPinTest, FlushReachesEveryTarget)
{
    Block a("A"), b("B");
    OutputPin<int> out("out", &a);
    InputPin<int> in1("in1", &b), in2("in2", &b);
    out.addTarget(in1);
    out.addTarget(in2);
    out.setData(9);
    out.flush(3.0);
    for (InputPin<int>* in : {&in1, &in2})
    {
        ASSERT_TRUE(in->updateData());
        // Consuming from in1 must not take the value away from in2.
        EXPECT_EQ(in->data(true), 9);
    }
}

TEST(TypedPinTest, DestroyingEitherEndUnlinks)
{
    Flow f("F");
    Block a("A"), b("B");
    f.addToLayout(&a);
    f.addToLayout(&b);
    InputPin<int> in1("in1", &b), in2("in2", &b);
    {
        // The inner scope destroys the output first, which must clear the source of both inputs
        // and remove one edge per link.
        OutputPin<int> out("out", &a);
        out.addTarget(in1);
        out.addTarget(in2);
        ASSERT_EQ(f.getLayout().getEdgeCount(&a, &b), 2);
    }
    EXPECT_FALSE(in1.isAttached());
    EXPECT_FALSE(in2.isAttached());
    EXPECT_FALSE(f.getLayout().hasEdge(&a, &b));

    // Now the input end goes first. Reusing in1 also shows that an input can be linked again after
    // its former source was destroyed.
    OutputPin<int> out("out", &a);
    {
        InputPin<int> in("in", &b);
        out.addTarget(in);
        out.addTarget(in1);
    }
    EXPECT_EQ(out.getTargets(), (AbstractOutputPin::Targets{&in1}));
    EXPECT_EQ(f.getLayout().getEdgeCount(&a, &b), 1);
}

TEST(TypedPinTest, TargetsNameListsOnlyLaidOutTargets)
{
    Flow f("F"), g("G");
    Block a("A"), b("B"), panel("P");
    f.addToLayout(&a);
    g.addToLayout(&b);
    OutputPin<int> out("out", &a);
    InputPin<int> in("in", &b), shown("shown", &panel);
    out.addTarget(in);
    out.addTarget(shown);
    // The entries hold flow, block and pin name. The panel lies in no flow, so "shown" is left out
    // although it is a linked target.
    const std::vector<Pin::CompletePinName> expected{{"G", "B", "in"}};
    EXPECT_EQ(out.targetsName(), expected);
}

} // namespace
