#include "Weft/Core/FifoBuffer.h"
#include "Weft/Core/LifoBuffer.h"
#include "Weft/Core/SimpleBufferStrategy.h"
#include "Weft/Core/SingleValueBuffer.h"
#include "Weft/Core/SingleValuePtrBuffer.h"
#include "Weft/Core/SynchronizedBufferStrategy.h"
#include "Weft/Core/ThreadSafeBufferStrategy.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Weft::Core;

namespace
{

struct Sample
{
    std::string data;
    double time = 0;
};

using Strategy = AbstractBufferStrategy<Sample>;

struct StrategyKind
{
    std::string name;
    std::function<std::unique_ptr<Strategy>(Synchronizer&)> make;
};

// The same buffer under each strategy that may hold it.
template <template <class> class Buffer, class... BufferArgs>
std::vector<StrategyKind> underEveryStrategy(BufferArgs... args)
{
    return {
        {"simple", [=](Synchronizer&)
         { return std::unique_ptr<Strategy>(new SimpleBufferStrategy<Sample, Buffer>(args...)); }},
        {"thread-safe",
         [=](Synchronizer&) {
             return std::unique_ptr<Strategy>(
                 new ThreadSafeBufferStrategy<Sample, Buffer>(args...));
         }},
        {"synchronized",
         [=](Synchronizer& s) {
             return std::unique_ptr<Strategy>(
                 new SynchronizedBufferStrategy<Sample, Buffer>(s, args...));
         }},
    };
}

std::vector<StrategyKind> pointerBuffer()
{
    return {{"simple", [](Synchronizer&) {
                 return std::unique_ptr<Strategy>(
                     new SimpleBufferStrategy<Sample, SingleValuePtrBuffer>());
             }}};
}

class BufferStrategyTest : public ::testing::Test
{
protected:
    // Empty synchronized pops return at once on a disabled flow, so every
    // strategy can be read to exhaustion on one thread.
    void SetUp() override { _sync.disable(); }

    Synchronizer _sync;
};

TEST_F(BufferStrategyTest, HoldsAndReadsValuesByPolicy)
{
    struct Case
    {
        std::string name;
        std::vector<StrategyKind> kinds;
        std::size_t bufferSize;
        std::size_t countAfterFeed;
        std::vector<std::string> pops;
    };
    const std::vector<Case> cases = {
        {"FIFO of 3 drops the oldest",
         underEveryStrategy<FifoBuffer>(std::size_t(3)),
         3,
         3,
         {"b", "c", "d"}},
        {"LIFO of 3 drops the oldest, reads newest first",
         underEveryStrategy<LifoBuffer>(std::size_t(3)),
         3,
         3,
         {"d", "c", "b"}},
        {"FIFO of 1 keeps the latest", underEveryStrategy<FifoBuffer>(std::size_t(1)), 1, 1, {"d"}},
        {"single value keeps the latest", underEveryStrategy<SingleValueBuffer>(), 1, 1, {"d"}},
        {"pointer keeps the latest", pointerBuffer(), 1, 1, {"d"}},
    };
    // The producer's values outlive the reads, as an output pin's value does.
    const std::vector<Sample> feed = {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};

    for (const Case& c : cases)
    {
        for (const StrategyKind& kind : c.kinds)
        {
            SCOPED_TRACE(c.name + " / " + kind.name);
            std::unique_ptr<Strategy> strategy = kind.make(_sync);
            EXPECT_EQ(strategy->getBufferSize(), c.bufferSize);
            EXPECT_TRUE(strategy->isEmpty());

            for (const Sample& s : feed)
                strategy->push(s);
            EXPECT_EQ(strategy->getCount(), c.countAfterFeed);
            EXPECT_FALSE(strategy->isEmpty());

            std::vector<std::string> popped;
            const Sample* out = nullptr;
            while (strategy->pop(out))
            {
                popped.push_back(out->data);
                EXPECT_EQ(out->time, feed[out->data[0] - 'a'].time);
            }
            EXPECT_EQ(popped, c.pops);

            const Sample* last = out;
            EXPECT_FALSE(strategy->pop(out));
            EXPECT_EQ(out, last) << "a failed pop must leave out as it was";
            EXPECT_TRUE(strategy->isEmpty());
            EXPECT_EQ(strategy->getCount(), 0u);
        }
    }
}

TEST_F(BufferStrategyTest, ClearEmptiesAndTheBufferStaysUsable)
{
    std::vector<StrategyKind> kinds = underEveryStrategy<FifoBuffer>(std::size_t(4));
    for (StrategyKind& k : underEveryStrategy<LifoBuffer>(std::size_t(4)))
        kinds.push_back(k);
    for (StrategyKind& k : underEveryStrategy<SingleValueBuffer>())
        kinds.push_back(k);
    for (StrategyKind& k : pointerBuffer())
        kinds.push_back(k);

    const Sample a{"a", 1}, b{"b", 2}, c{"c", 3};
    for (const StrategyKind& kind : kinds)
    {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<Strategy> strategy = kind.make(_sync);
        strategy->push(a);
        strategy->push(b);
        strategy->clear();
        EXPECT_TRUE(strategy->isEmpty());
        EXPECT_EQ(strategy->getCount(), 0u);
        const Sample* out = nullptr;
        EXPECT_FALSE(strategy->pop(out));

        strategy->push(c);
        ASSERT_TRUE(strategy->pop(out));
        EXPECT_EQ(out->data, "c");
    }
}

TEST_F(BufferStrategyTest, OnlyThePointerBufferAliasesTheProducersValue)
{
    struct Case
    {
        std::string name;
        std::vector<StrategyKind> kinds;
        bool aliases;
    };
    const std::vector<Case> cases = {
        {"pointer", pointerBuffer(), true},
        {"single value", underEveryStrategy<SingleValueBuffer>(), false},
        {"FIFO", underEveryStrategy<FifoBuffer>(std::size_t(2)), false},
    };
    for (const Case& c : cases)
    {
        for (const StrategyKind& kind : c.kinds)
        {
            SCOPED_TRACE(c.name + " / " + kind.name);
            std::unique_ptr<Strategy> strategy = kind.make(_sync);
            Sample produced{"before", 1};
            strategy->push(produced);
            produced.data = "after";

            const Sample* out = nullptr;
            ASSERT_TRUE(strategy->pop(out));
            EXPECT_EQ(out == &produced, c.aliases);
            EXPECT_EQ(out->data, c.aliases ? "after" : "before");
        }
    }
}

TEST(BufferSizeTest, ZeroIsRefusedWithAClearError)
{
    const auto expectRefused = [](const std::function<void()>& make)
    {
        try
        {
            make();
            ADD_FAILURE() << "buffer size 0 was accepted";
        }
        catch (const Poco::RangeException& e)
        {
            EXPECT_EQ(e.message(), "Buffer size must be at least 1");
        }
    };
    expectRefused([] { checkBufferSize(0); });
    expectRefused([] { FifoBuffer<Sample> buffer(0); });
    expectRefused([] { LifoBuffer<Sample> buffer(0); });
    expectRefused([] { SimpleBufferStrategy<Sample, FifoBuffer> strategy(std::size_t(0)); });
    expectRefused([] { ThreadSafeBufferStrategy<Sample, LifoBuffer> strategy(std::size_t(0)); });
    expectRefused(
        []
        {
            Synchronizer sync;
            SynchronizedBufferStrategy<Sample, FifoBuffer> strategy(sync, std::size_t(0));
        });
    EXPECT_NO_THROW(checkBufferSize(1));
}

} // namespace
