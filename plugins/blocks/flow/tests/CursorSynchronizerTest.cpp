// The cursor accumulator and the stream synchronizer.
#include "PassTable.h"
#include "TestBlocks.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/FilterManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <mutex>

namespace FlowBlocksTest
{
namespace
{

// The position carries over from one pass to the next, so each expected output is a running sum.
// In the first case 3.9 and -2.9 count as 3 and -2, and the next move of 1 and 1 gives 4 and -1.
// Fractions are cut off per delta and not saved up for later moves.
TEST(CursorAccumulatorTest, Moves)
{
    // Negative infinity must saturate like any other delta below the 32-bit range instead of
    // reaching the integer conversion raw, where C++ leaves the result undefined.
    const double inf = std::numeric_limits<double>::infinity();
    const Expect noOut = none("out");
    // A case holds a name, a block type, the properties set first and then the passes. A pass
    // lists the values fed and the outputs expected, then optionally commands and property
    // changes. In the limit case 25 is stored as 10, so a move of -3 gives 7; had the raw 25 been
    // kept, 22 would still show as 10. A clear value resets when it is non-zero, NaN included,
    // while 0 and an empty matrix leave the sum alone.
    const std::vector<Case> cases{
        {"truncates_toward_zero",
         "FilterCursorAccumulator",
         {},
         {{{{"in", m({3.9, -2.9}), 1}}, {{"out", m({3, -2}), 1}}},
          {{{"in", m({1, 1}), 2}}, {{"out", m({4, -1}), 2}}}}},
        {"clamps_to_the_limits",
         "FilterCursorAccumulator",
         {{"MaxX", "10"}},
         {{{{"in", m({25, 0}), 1}}, {{"out", m({10, 0}), 1}}},
          {{{"in", m({-3, 0}), 2}}, {{"out", m({7, 0}), 2}}},
          {{{"in", m({0, -5000}), 3}}, {{"out", m({7, -1000}), 3}}}}},
        {"clear_comes_before_in",
         "FilterCursorAccumulator",
         {},
         {{{{"in", m({7, 7}), 1}}, {{"out", m({7, 7}), 1}}},
          {{{"clear", m({1}), 2}, {"in", m({5, 5}), 2}}, {{"out", m({5, 5}), 2}}},
          {{{"clear", m({0}), 3}, {"in", m({1, 1}), 3}}, {{"out", m({6, 6}), 3}}},
          {{{"clear", Empty, 4}, {"in", m({1, 1}), 4}}, {{"out", m({7, 7}), 4}}},
          {{{"clear", m({std::nan("")}), 5}}, {noOut}},
          {{{"in", m({1, 1}), 6}}, {{"out", m({1, 1}), 6}}}}},
        {"clear_command_sends_nothing",
         "FilterCursorAccumulator",
         {},
         {{{{"in", m({7, 7}), 1}}, {{"out", m({7, 7}), 1}}},
          {{}, {noOut}, {"Clear"}},
          {{{"in", m({0, 1}), 3}}, {{"out", m({0, 1}), 3}}}}},
        {"uses_only_the_first_two_columns_of_the_first_row",
         "FilterCursorAccumulator",
         {},
         {{{{"in", m({7}), 1}}, {noOut}},
          {{{"in", Empty, 2}}, {noOut}},
          {{{"in", matrix(2, 3, {2, 3, 9, 100, 100, 100}), 3}}, {{"out", m({2, 3}), 3}}}}},
        // Deltas past the 32-bit range saturate, NaN moves nothing, and the
        // position stays inside the limits.
        {"any_delta_keeps_the_position_inside",
         "FilterCursorAccumulator",
         {{"MinX", "-100000"}, {"MaxX", "100000"}},
         {{{{"in", m({1e300, -inf}), 1}}, {{"out", m({100000, -1000}), 1}}},
          {{{"in", m({std::nan(""), 4e9}), 2}}, {{"out", m({100000, 1000}), 2}}},
          {{{"in", m({-inf, 2147483647}), 3}}, {{"out", m({-100000, 1000}), 3}}},
          {{{"in", m({-2147483648.0, -2147483648.0}), 4}}, {{"out", m({-100000, -1000}), 4}}}}},
    };
    BlockTest::BlockHarness harness(InternalPlugin);
    // The last pass of the saturation case adds -2147483648 to an x of -100000. A sum kept in 32
    // bits would wrap to a large positive number and land on the maximum, so the expected -100000
    // also covers the width of the addition.
    runCases(harness, cases);
}

// The minimum must stay at least one below the maximum. Setting one limit onto or past the other
// succeeds, and the other limit is moved by one to make room.
TEST(CursorAccumulatorTest, LimitsStayApart)
{
    struct Row
    {
        const char* property;
        const char* value;
        const char* other;
        const char* moved; // the other property afterwards
    };
    // The limits start at -1000 and 1000. A minimum of 1000 meets the maximum, which moves to
    // 1001; a minimum of 5 leaves a gap, so the last row expects the maximum unchanged.
    const std::vector<Row> rows{{"MinX", "1000", "MaxX", "1001"},
                                {"MaxX", "-1000", "MinX", "-1001"},
                                {"MinY", "1000", "MaxY", "1001"},
                                {"MaxY", "-1000", "MinY", "-1001"},
                                {"MinX", "5", "MaxX", "1000"}};
    BlockTest::BlockHarness harness(InternalPlugin);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.property) + " " + row.value);
        // Each row gets its own block, because a limit moved by one row would change what the next
        // one starts from.
        BlockTest::TestedBlock& block = harness.create("FilterCursorAccumulator");
        block.set(row.property, row.value);
        EXPECT_EQ(block.get(row.property), row.value);
        EXPECT_EQ(block.get(row.other), row.moved);
        harness.destroy(block);
    }

    BlockTest::TestedBlock& block = harness.create("FilterCursorAccumulator");
    BlockTest::expectFailure([&] { block.set("MaxY", "100001"); }, "Out of range",
                             "100001 does not fit in [-100000;100000], (step : 1)");
    // The refused value was the one being set, so nothing has changed and the default is still
    // there.
    EXPECT_EQ(block.get("MaxY"), "1000");
    // The move of the maximum leaves the range: the first value stays stored.
    BlockTest::expectFailure([&] { block.set("MinX", "100000"); }, "Out of range",
                             "100001 does not fit in [-100000;100000], (step : 1)");
    // Here 100000 is itself the top of the range and is accepted. The message names 100001 because
    // that is where the maximum would have to go.
    EXPECT_EQ(block.get("MinX"), "100000");
    EXPECT_EQ(block.get("MaxX"), "1000");
}

// Outputs are sent only in a pass that finds a value on every input, and each output keeps the
// time of its own input: in the first case the same set leaves with times 2 and 3.
TEST(SynchronizerTest, CompleteSetsOnly)
{
    // Inputs are taken in pin order. If input 2 is missing, the value already taken from input 1
    // is lost, so the first case sends 2 and not 1. If input 1 is missing, input 2 is not touched
    // and its value waits. With a single input every value is a complete set, and an empty matrix
    // counts as a value.
    const std::vector<Case> cases{
        {"second_input_late",
         "FilterSynchronizer",
         {},
         {{{{"input#1", m({1}), 1}}, {none("output#1"), none("output#2")}},
          {{{"input#1", m({2}), 2}, {"input#2", m({20}), 3}},
           {{"output#1", m({2}), 2}, {"output#2", m({20}), 3}}},
          {{}, {none("output#1"), none("output#2")}}}},
        {"never_together",
         "FilterSynchronizer",
         {},
         {{{{"input#1", m({1}), 1}}, {none("output#1"), none("output#2")}},
          {{{"input#2", m({20}), 2}}, {none("output#1"), none("output#2")}},
          // Input 2 kept its value; input 1's value was popped in pass 1.
          {{{"input#1", m({3}), 3}}, {{"output#1", m({3}), 3}, {"output#2", m({20}), 2}}}}},
        {"one_input_forwards_everything",
         "FilterSynchronizer",
         {{"inputNumber", "1"}},
         {{{{"input#1", matrix(2, 3, {1, 2, 3, 4, 5, 6}), 1}},
           {{"output#1", matrix(2, 3, {1, 2, 3, 4, 5, 6}), 1}}},
          {{{"input#1", Empty, 2}}, {{"output#1", Empty, 2}}},
          {{}, {none("output#1")}}}},
    };
    BlockTest::BlockHarness harness(InternalPlugin);
    runCases(harness, cases);
}

// The number of pins changes at the high end only. Pins that stay must keep the links made when
// the harness created the block, or a running flow would lose its connections on a property
// change.
TEST(SynchronizerTest, InputNumberKeepsTheLinksOfThePinsThatStay)
{
    BlockTest::BlockHarness harness(InternalPlugin);
    BlockTest::TestedBlock& sync = harness.create("FilterSynchronizer", "sync");
    Weft::Core::Filter& block = sync.filter();
    sync.set("inputNumber", "4");
    // The checks below fetch pins by number, so the test stops here if the pins were not added.
    ASSERT_EQ(block.getInputPins().size(), 4u);
    ASSERT_EQ(block.getOutputPins().size(), 4u);
    EXPECT_TRUE(block.getInputPin("input#1").isAttached());
    EXPECT_TRUE(block.getOutputPin("output#2").isAttached());
    EXPECT_FALSE(block.getInputPin("input#4").isAttached());
    // Added inputs must be non-blocking like the first ones, otherwise a pass would wait on a pin
    // that nothing feeds.
    EXPECT_FALSE(block.getInputPin("input#4").getIsBlocking());
    EXPECT_TRUE(block.hasOutputPin("output#4"));

    sync.set("inputNumber", "1");
    EXPECT_EQ(block.getInputPins().size(), 1u);
    EXPECT_EQ(block.getOutputPins().size(), 1u);
    EXPECT_FALSE(block.hasInputPin("input#2"));
    EXPECT_TRUE(block.getInputPin("input#1").isAttached());
    // Sending a value through the surviving pins shows that the links still carry data, which the
    // attached flag alone does not.
    sync.feed("input#1", m({9}), 9);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(sync.output("output#1"), m({9}), 9));

    BlockTest::expectFailure([&] { sync.set("inputNumber", "21"); }, "Out of range",
                             "21 does not fit in [1;20], (step : 1)");
    // A refused count must leave the pins as they were, not half rebuilt.
    EXPECT_EQ(block.getInputPins().size(), 1u);
}

// An input that notes, in one list shared by all, the order values reach it.
class OrderedSink : public Weft::Core::Filter
{
public:
    class Pin : public Weft::Core::InputPin<CvxMatrixXd>
    {
    public:
        // Weft::Core::Pin is a virtual base, so this most derived class has to initialise it
        // itself. The list is held by reference, which lets both pins write into the one owned by
        // the sink.
        Pin(const std::string& name, OrderedSink* owner)
            : Weft::Core::Pin(name, owner), InputPin(name, owner), _order(owner->order)
        {
        }
        // Noting the name at the moment of the push records the sending order; by the time the
        // sink runs its own pass that order could no longer be told.
        void pushData(const TSD& value) override
        {
            _order.push_back(getName());
            InputPin::pushData(value);
        }

    private:
        std::vector<std::string>& _order;
    };

    explicit OrderedSink(const std::string& name) : Filter(name, true) {}
    static const char* getTypeName() { return "TestOrderedSink"; }
    const char* getType() const override { return getTypeName(); }
    void processData() override {}

    // Declared before the pins: members are built in this order and destroyed in reverse, so the
    // list outlives both pins that refer to it.
    std::vector<std::string> order;
    Pin first{"first", this};
    Pin second{"second", this};
};

// Fed from another flow, the inputs never hold the pass up; a complete set
// goes out in pin order.
TEST(SynchronizerTest, InputsFromAnotherFlowNeverBlock)
{
    // These filters are locals declared ahead of the harness, so they are destroyed after it.
    Source<CvxMatrixXd> first("first"), second("second");
    OrderedSink sink("sink");
    BlockTest::BlockHarness harness(InternalPlugin);
    // Two managers give two flows, and calling processOne on each by hand fixes which one runs
    // when, without threads.
    Weft::Core::FilterManager& producer = harness.getFlowManager().createFilterManager("producer");
    Weft::Core::FilterManager& consumer = harness.getFlowManager().createFilterManager("consumer");
    producer.injectFilter(first);
    producer.injectFilter(second);
    consumer.injectFilter(sink);
    Weft::Core::Filter& sync = consumer.createFilter("sync", "FilterSynchronizer", "FlowInternal",
                                                     "1.1.4", Weft::Core::FactoryResolver::Exact);
    first.out.addTarget(sync.getInputPin("input#1"));
    second.out.addTarget(sync.getInputPin("input#2"));
    // Linked crosswise, so pin order and link order differ.
    sync.getOutputPin("output#2").addTarget(sink.first);
    sync.getOutputPin("output#1").addTarget(sink.second);

    // Nothing sent yet: a blocking input would wait here for the producer.
    consumer.processOne();
    EXPECT_TRUE(sink.order.empty());
    first.queue(m({1}), 1);
    // Only input 1 has a value now, so the consumer's pass must end without sending anything.
    producer.processOne();
    consumer.processOne();
    EXPECT_TRUE(sink.order.empty());
    second.queue(m({2}), 2);
    first.queue(m({3}), 3);
    producer.processOne();
    consumer.processOne();
    // Output 1 is sent first and is linked to the pin named "second", hence the reversed names.
    // Link order would have given "first" before "second".
    EXPECT_EQ(sink.order, (std::vector<std::string>{"second", "first"}));

    // The test owns these three filters, so they leave their managers before the harness goes
    // away.
    producer.extractFilter(first);
    producer.extractFilter(second);
    consumer.extractFilter(sink);
}

} // namespace
} // namespace FlowBlocksTest
