// Flow blocks fed from another flow through blocking inputs, on their own
// flow's worker thread, and their state across a stop and a start.
#include "BlockTest/BlockHarness.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace
{

using BlockTest::matrix;
using Weft::Core::Filter;
using Clock = std::chrono::steady_clock;

// Sends the values queued by the test, one per pass.
class Source : public Filter
{
public:
    explicit Source(const std::string& name) : Filter(name, true), out("out", this) {}
    static const char* getTypeName() { return "Source"; }
    const char* getType() const override { return getTypeName(); }

    void queue(const CvxMatrixXd& value, double time)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queued.push_back({value, time});
    }

    void processData() override
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_queued.empty())
            return;
        out.data() = _queued.front().first;
        out.flush(_queued.front().second);
        _queued.pop_front();
    }

    Weft::Core::OutputPin<CvxMatrixXd> out;

private:
    std::mutex _mutex;
    std::deque<std::pair<CvxMatrixXd, double>> _queued;
};

// Keeps what it reads and the thread it read it on.
class Sink : public Filter
{
public:
    struct Sample
    {
        double value;
        double time;
        std::thread::id thread;
    };

    explicit Sink(const std::string& name) : Filter(name, true), in("in", this) {}
    static const char* getTypeName() { return "Sink"; }
    const char* getType() const override { return getTypeName(); }

    void processData() override
    {
        if (!in.updateData())
            return;
        const double time = in.getWhen();
        const CvxMatrixXd& value = in.data(true);
        std::lock_guard<std::mutex> lock(_mutex);
        _samples.push_back({value.size() ? value(0, 0) : 0.0, time, std::this_thread::get_id()});
    }

    // The samples stamped other than 0 (the counter repeats its count stamped 0
    // in a pass woken without a signal).
    std::vector<Sample> stamped() const
    {
        std::lock_guard<std::mutex> lock(_mutex);
        std::vector<Sample> kept;
        for (const Sample& sample : _samples)
            if (sample.time != 0.0)
                kept.push_back(sample);
        return kept;
    }

    Weft::Core::InputPin<CvxMatrixXd> in;

private:
    mutable std::mutex _mutex;
    std::vector<Sample> _samples;
};

// Polls until done() or a deadline generous for a loaded machine.
bool eventually(const std::function<bool()>& done)
{
    const Clock::time_point end = Clock::now() + std::chrono::seconds(20);
    while (!done())
    {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::vector<double> values(const std::vector<Sink::Sample>& samples)
{
    std::vector<double> kept;
    for (const Sink::Sample& sample : samples)
        kept.push_back(sample.value);
    return kept;
}

std::vector<double> times(const std::vector<Sink::Sample>& samples)
{
    std::vector<double> kept;
    for (const Sink::Sample& sample : samples)
        kept.push_back(sample.time);
    return kept;
}

TEST(AcrossFlowsTest, ValuesArriveInOrderOnTheWorkerAndStateSurvivesARestart)
{
    // Declared before the harness: the flows leave injected blocks alive.
    Source source("source");
    Sink counts("counts"), sums("sums"), onces("onces");
    BlockTest::BlockHarness harness("WeftPluginFlow-1.1.4");
    Weft::Core::FlowManager& flows = harness.getFlowManager();
    Weft::Core::FilterManager& producer = flows.createFilterManager("producer");
    Weft::Core::FilterManager& consumer = flows.createFilterManager("consumer");
    producer.setMinPeriod(1);
    producer.injectFilter(source);

    struct Tested
    {
        const char* type;
        const char* in;
        const char* out;
        Sink& sink;
    };
    for (const Tested& tested :
         {Tested{"FilterCounter", "signal", "count", counts},
          Tested{"FilterAccumulator", "in", "out", sums}, Tested{"FilterOnce", "in", "out", onces}})
    {
        Filter& block = consumer.createFilter(tested.type, tested.type, "Flow", "1.1.4",
                                              Weft::Core::FactoryResolver::Exact);
        consumer.injectFilter(tested.sink);
        Weft::Core::AbstractInputPin& in = block.getInputPin(tested.in);
        // Room for every value, so the producer never overwrites one not yet read.
        in.setBufferProperties(16, false);
        source.out.addTarget(in);
        block.getOutputPin(tested.out).addTarget(tested.sink.in);
        ASSERT_TRUE(in.getIsBlocking());
    }

    for (int i = 1; i <= 5; ++i)
        source.queue(matrix(1, 1, {static_cast<double>(i)}), i);
    consumer.start();
    producer.start();
    ASSERT_TRUE(eventually([&] { return sums.stamped().size() == 5; }));
    ASSERT_TRUE(eventually([&] { return counts.stamped().size() == 5; }));

    EXPECT_EQ(values(sums.stamped()), (std::vector<double>{1, 3, 6, 10, 15}));
    EXPECT_EQ(times(sums.stamped()), (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(values(counts.stamped()), (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(times(counts.stamped()), (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(values(onces.stamped()), (std::vector<double>{1}));
    for (const Sink* sink : {&counts, &sums, &onces})
        for (const Sink::Sample& sample : sink->stamped())
            EXPECT_NE(sample.thread, std::this_thread::get_id());

    // The consumer waits on its blocking inputs; the stop wakes it.
    consumer.stop();
    consumer.start();
    source.queue(matrix(1, 1, {10}), 6);
    ASSERT_TRUE(eventually([&] { return sums.stamped().size() == 6; }));
    ASSERT_TRUE(eventually([&] { return counts.stamped().size() == 6; }));
    EXPECT_EQ(sums.stamped().back().value, 25);
    EXPECT_EQ(sums.stamped().back().time, 6);
    EXPECT_EQ(counts.stamped().back().value, 6);
    EXPECT_EQ(values(onces.stamped()), (std::vector<double>{1}));

    consumer.stop();
    producer.stop();
}

} // namespace
