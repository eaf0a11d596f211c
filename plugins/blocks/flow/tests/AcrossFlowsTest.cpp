// Flow blocks fed from another flow through blocking inputs, on their own
// flow's worker thread, and their state across a stop and a start.
#include "TestBlocks.h"

#include "BlockTest/BlockHarness.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/FactoryResolver.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

using BlockTest::matrix;
using Weft::Core::Filter;

using MatrixSink = FlowBlocksTest::Sink<CvxMatrixXd>;
using Sample = MatrixSink::Sample;

// The samples stamped other than 0 (the counter repeats its count stamped 0
// in a pass woken without a signal).
std::vector<Sample> stamped(const MatrixSink& sink)
{
    std::vector<Sample> kept;
    for (const Sample& sample : sink.samples())
        if (sample.time != 0.0)
            kept.push_back(sample);
    return kept;
}

std::vector<double> values(const std::vector<Sample>& samples)
{
    std::vector<double> kept;
    for (const Sample& sample : samples)
        kept.push_back(sample.value(0, 0));
    return kept;
}

std::vector<double> times(const std::vector<Sample>& samples)
{
    std::vector<double> kept;
    for (const Sample& sample : samples)
        kept.push_back(sample.time);
    return kept;
}

TEST(AcrossFlowsTest, ValuesArriveInOrderOnTheWorkerAndStateSurvivesARestart)
{
    // Declared before the harness: the flows leave injected blocks alive.
    FlowBlocksTest::Source<CvxMatrixXd> source("source");
    MatrixSink counts("counts"), sums("sums"), onces("onces");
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
        MatrixSink& sink;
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
    ASSERT_TRUE(FlowBlocksTest::eventually([&] { return stamped(sums).size() == 5; }));
    ASSERT_TRUE(FlowBlocksTest::eventually([&] { return stamped(counts).size() == 5; }));

    EXPECT_EQ(values(stamped(sums)), (std::vector<double>{1, 3, 6, 10, 15}));
    EXPECT_EQ(times(stamped(sums)), (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(values(stamped(counts)), (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(times(stamped(counts)), (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(values(stamped(onces)), (std::vector<double>{1}));
    for (const MatrixSink* sink : {&counts, &sums, &onces})
        for (const Sample& sample : stamped(*sink))
            EXPECT_NE(sample.thread, std::this_thread::get_id());

    // The consumer waits on its blocking inputs; the stop wakes it.
    consumer.stop();
    consumer.start();
    source.queue(matrix(1, 1, {10}), 6);
    ASSERT_TRUE(FlowBlocksTest::eventually([&] { return stamped(sums).size() == 6; }));
    ASSERT_TRUE(FlowBlocksTest::eventually([&] { return stamped(counts).size() == 6; }));
    EXPECT_EQ(stamped(sums).back().value(0, 0), 25);
    EXPECT_EQ(stamped(sums).back().time, 6);
    EXPECT_EQ(stamped(counts).back().value(0, 0), 6);
    EXPECT_EQ(values(stamped(onces)), (std::vector<double>{1}));

    consumer.stop();
    producer.stop();
}

} // namespace
