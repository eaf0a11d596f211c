// What a logging thread pays for one message to the logger dock's channel,
// from 1 and 8 threads: with the queue full (one lock, one count, no
// formatting) and with it accepting lines (the lock, the local time
// formatting and an append). Goals: full-queue calls within 2x of the bare
// lock/unlock loop on as many threads; accepting calls within 1.5x of
// formatting the local time alone.
#include "Bench/Private/Channel.h"

#include <Poco/AutoPtr.h>
#include <Poco/DateTime.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/LocalDateTime.h>
#include <Poco/Message.h>
#include <benchmark/benchmark.h>

#include <mutex>

namespace
{

using Bench::Private::Channel;
using Bench::Private::LineQueue;

Poco::AutoPtr<Channel> sharedChannel;

Poco::Message benchMessage()
{
    return Poco::Message("bench", "Filter Reader: 128 samples read",
                         Poco::Message::PRIO_INFORMATION);
}

void BM_ChannelLogFullQueue(benchmark::State& state)
{
    const Poco::Message message = benchMessage();
    if (state.thread_index() == 0)
    {
        sharedChannel = new Channel;
        for (int i = 0; i <= LineQueue::MaxLines; ++i)
            sharedChannel->log(message);
    }
    for (auto _ : state)
        sharedChannel->log(message);
    if (state.thread_index() == 0)
        sharedChannel = nullptr;
}
BENCHMARK(BM_ChannelLogFullQueue)->Threads(1)->Threads(8)->UseRealTime();

void BM_ChannelLogAccepting(benchmark::State& state)
{
    const Poco::Message message = benchMessage();
    if (state.thread_index() == 0)
        sharedChannel = new Channel;
    int logged = 0;
    for (auto _ : state)
    {
        sharedChannel->log(message);
        // As the dock's tick does, often enough that the queue keeps accepting.
        if (++logged % (LineQueue::MaxLines / state.threads()) == 0)
            benchmark::DoNotOptimize(sharedChannel->lines().take());
    }
    if (state.thread_index() == 0)
        sharedChannel = nullptr;
}
BENCHMARK(BM_ChannelLogAccepting)->Threads(1)->Threads(8)->UseRealTime();

std::mutex bareMutex;

void BM_BareLockUnlock(benchmark::State& state)
{
    for (auto _ : state)
    {
        bareMutex.lock();
        bareMutex.unlock();
    }
}
BENCHMARK(BM_BareLockUnlock)->Threads(1)->Threads(8)->UseRealTime();

void BM_FormatLocalTime(benchmark::State& state)
{
    const Poco::Message message = benchMessage();
    for (auto _ : state)
    {
        const Poco::LocalDateTime local{Poco::DateTime(message.getTime())};
        benchmark::DoNotOptimize(Poco::DateTimeFormatter::format(local, "%H:%M:%S.%i"));
    }
}
BENCHMARK(BM_FormatLocalTime)->Threads(1)->Threads(8)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
