#include "Weft/Core/FifoBuffer.h"
#include "Weft/Core/SingleValueBuffer.h"
#include "Weft/Core/SynchronizedBufferStrategy.h"
#include "Weft/Core/ThreadSafeBufferStrategy.h"

#include "Watchdog.h"

#include <Poco/ScopedLock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

using namespace Weft::Core;
using namespace std::chrono_literals;

namespace
{

constexpr int kHandOffs = 100000;

struct NumberedSample
{
    int data = -1;
    double time = 0;
};

using NumberedStrategy = AbstractBufferStrategy<NumberedSample>;

struct HandOffLink
{
    std::string name;
    std::function<std::unique_ptr<NumberedStrategy>(Synchronizer&)> make;
    bool blocking;
    // The producer hands over one value at a time, waiting until the reader
    // has taken the last one, so that the reader meets an empty buffer nearly
    // every time and waits.
    bool paced;
    bool lossless; // paced, or the buffer is large enough never to drop
};

// A producer pushes kHandOffs values into an input read, pass by pass, by the
// worker of another flow; with disablers, a third thread keeps taking disabler
// locks on the reading flow, as the GUI does when it changes a flow. Returns
// the values the reader got.
std::vector<int> handOff(const HandOffLink& link, bool withDisablers)
{
    Synchronizer flow;
    std::unique_ptr<NumberedStrategy> input = link.make(flow);
    std::atomic<bool> stop{false}, readerDone{false};
    std::atomic<int> taken{0}, pushed{0};
    std::vector<int> received;
    received.reserve(kHandOffs);

    // A lost wake-up stalls the hand-off for good: fire when nothing moves.
    Watchdog dog(
        10s, link.name,
        [&]
        {
            stop = true;
            flow.disable();
        },
        [&] { return (long long)taken + pushed; });
    std::thread reader(
        [&]
        {
            while (!stop)
            {
                Poco::ScopedLock<Synchronizer> pass(flow);
                const NumberedSample* out = nullptr;
                if (!input->pop(out))
                {
                    if (!link.blocking)
                        std::this_thread::yield();
                    continue;
                }
                received.push_back(out->data);
                ++taken;
                if (out->data == kHandOffs - 1)
                    break;
            }
            readerDone = true;
        });
    std::thread producer(
        [&]
        {
            NumberedSample value;
            for (int i = 0; i < kHandOffs; ++i)
            {
                while (link.paced && taken < i && !stop)
                    std::this_thread::yield();
                value.data = i;
                value.time = i;
                input->push(value);
                ++pushed;
            }
        });
    std::thread disabler(
        [&]
        {
            while (withDisablers && !readerDone && !stop)
            {
                {
                    Synchronizer::DisablerLocker locker(flow);
                }
                std::this_thread::sleep_for(200us);
            }
        });
    producer.join();
    reader.join();
    disabler.join();
    EXPECT_FALSE(dog.hasFired()) << "lost wake-up or deadlock";
    return received;
}

TEST(HandOffStressTest, EveryValueArrivesInOrderWithoutLostWakeUps)
{
    const std::vector<HandOffLink> links = {
        {"blocking single value, paced",
         [](Synchronizer& s)
         {
             return std::unique_ptr<NumberedStrategy>(
                 new SynchronizedBufferStrategy<NumberedSample, SingleValueBuffer>(s));
         },
         true, true, true},
        {"blocking FIFO large enough",
         [](Synchronizer& s)
         {
             return std::unique_ptr<NumberedStrategy>(
                 new SynchronizedBufferStrategy<NumberedSample, FifoBuffer>(
                     s, std::size_t(kHandOffs)));
         },
         true, false, true},
        {"blocking FIFO of 8",
         [](Synchronizer& s)
         {
             return std::unique_ptr<NumberedStrategy>(
                 new SynchronizedBufferStrategy<NumberedSample, FifoBuffer>(s, std::size_t(8)));
         },
         true, false, false},
        {"blocking single value",
         [](Synchronizer& s)
         {
             return std::unique_ptr<NumberedStrategy>(
                 new SynchronizedBufferStrategy<NumberedSample, SingleValueBuffer>(s));
         },
         true, false, false},
        {"non-blocking FIFO large enough",
         [](Synchronizer&)
         {
             return std::unique_ptr<NumberedStrategy>(
                 new ThreadSafeBufferStrategy<NumberedSample, FifoBuffer>(std::size_t(kHandOffs)));
         },
         false, false, true},
        {"non-blocking single value",
         [](Synchronizer&)
         {
             return std::unique_ptr<NumberedStrategy>(
                 new ThreadSafeBufferStrategy<NumberedSample, SingleValueBuffer>());
         },
         false, false, false},
    };
    std::vector<int> all(kHandOffs);
    std::iota(all.begin(), all.end(), 0);

    // Disabler locks release a waiting reader, so a lost wake-up shows only in
    // the round without them.
    for (const bool withDisablers : {false, true})
    {
        for (const HandOffLink& link : links)
        {
            SCOPED_TRACE(link.name + (withDisablers ? ", with disabler locks" : ""));
            const std::vector<int> received = handOff(link, withDisablers);
            ASSERT_FALSE(received.empty());
            EXPECT_EQ(received.back(), kHandOffs - 1) << "the last value never arrived";
            EXPECT_TRUE(std::adjacent_find(received.begin(), received.end(),
                                           [](int a, int b) { return b <= a; }) == received.end())
                << "values arrived twice or out of order";
            if (link.lossless)
            {
                EXPECT_TRUE(received == all)
                    << "received " << received.size() << " of " << kHandOffs;
            }
            if (HasFailure())
                return; // one hung link is enough; the rest would only add waiting
        }
    }
}

} // namespace
