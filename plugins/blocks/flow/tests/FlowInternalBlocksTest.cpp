// The merging, pass-through, debug, hold, delay and time-stamp blocks of the
// "FlowInternal" plug-in, pass by pass through the block harness.
#include "PassTable.h"
#include "TestBlocks.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/PropertyObserver.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace FlowBlocksTest
{
namespace
{

// Drives the blocks one at a time and checks what they send, to which pin and with which time
// stamp. Most tests hand runCases a table of named cases: block type, property settings, then
// passes with values fed, outputs expected, commands to execute and properties to set before the
// block runs. Tests that need more control feed a block, run a pass and read its output
// themselves. The text, sorted-node and two-flow tests link sources and sinks of their own into
// real flows, and must extract them again before the harness is destroyed.
const CvxMatrixXd Wide = matrix(2, 3, {1, 2, 3, 4, 5, 6});

// Matches the whole text, so a log line with a different stamp or an extra character does not
// count.
bool contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Values on inputs 2 (stamped 4.0) and 3 (stamped 4.5), then two passes
// without, for every mode, flush rule and consumption rule.
TEST(FlowInternalBlocksTest, AnyModesFlushAndConsumption)
{
    // What one mode sends when input 2 is chosen, when input 3 is chosen, and when a flush finds
    // no value at all.
    struct ModeRow
    {
        const char* mode;
        CvxMatrixXd second, third, nothing;
    };
    // Mode 0 sends 1 for a value and 0 for none. Mode 1 sends the zero-based index of the input,
    // so input#2 gives 1, input#3 gives 2 and no value gives -1. Mode 2 forwards the value itself,
    // and Empty for none.
    const std::vector<ModeRow> modes{{"0", m({1}), m({1}), m({0})},
                                     {"1", m({1}), m({2}), m({-1})},
                                     {"2", m({20}), m({30}), Empty}};
    std::vector<Case> cases;
    // Three modes, two flush rules and two consumption rules make 12 cases. The inner loop
    // variables are std::string, so the comparisons with "1" and "0" below compare text and not
    // pointers.
    for (const ModeRow& row : modes)
        for (const std::string flush : {"0", "1"})
            for (const std::string force : {"0", "1"})
            {
                // A flushing block sends in a pass without values too, stamped with the current
                // time as there is no input stamp to take over.
                const Expect nothing = flush == "1" ? Expect{"Any", row.nothing, Now} : none("Any");
                // Without forced consumption input 3 keeps its value for the next pass.
                const Expect next = force == "0" ? Expect{"Any", row.third, 4.5} : nothing;
                // Both inputs have a value in the first pass and the lower input wins, with its
                // own stamp. For mode1_flush1_force0 the three passes send 1 at 4.0, then 2 at 4.5
                // from the value left on input 3, then -1 at the current time. With force1 the
                // value 30 is gone after the first pass, so -1 comes in the second pass already.
                cases.push_back(
                    {std::string("mode") + row.mode + "_flush" + flush + "_force" + force,
                     "FilterAny",
                     {{"PinNumber", "3"},
                      {"Mode", row.mode},
                      {"Flush", flush},
                      {"ForceConsumption", force}},
                     {{{{"input#2", m({20}), 4.0}, {"input#3", m({30}), 4.5}},
                       {{"Any", row.second, 4.0}}},
                      {{}, {next}},
                      {{}, {nothing}}},
                     {"input#2", "input#3"}});
            }
    // With no property set the block acts like mode 0 with flush. The 2x3 value on input#1 becomes
    // a plain 1 that keeps the stamp 2.
    cases.push_back({"new_block_sends_zero_until_a_value",
                     "FilterAny",
                     {},
                     {{{}, {{"Any", m({0}), Now}}},
                      {{}, {{"Any", m({0}), Now}}},
                      {{{"input#1", Wide, 2}}, {{"Any", m({1}), 2}}}}});
    // Mode 2 must not reduce the matrix to one number, hence a value with several rows and
    // columns.
    cases.push_back({"forward_keeps_the_shape",
                     "FilterAny",
                     {{"Mode", "2"}},
                     {{{{"input#1", Wide, 2}}, {{"Any", Wide, 2}}}}});

    // One harness serves all the cases, so the plug-in is loaded once for the whole table.
    BlockTest::BlockHarness harness(InternalPlugin);
    runCases(harness, cases);
}

// Lowering PinNumber removes the inputs from the end, and raising it again makes new ones instead
// of bringing back the old. The test itself links just input#2; the link on input#1 comes with the
// block the harness created and must survive both changes.
TEST(FlowInternalBlocksTest, AnyPinNumberKeepsTheLinksOfTheInputsThatStay)
{
    BlockTest::BlockHarness harness(InternalPlugin);
    BlockTest::TestedBlock& any = harness.create("FilterAny", "any");
    BlockTest::TestedBlock& other = harness.create("FilterIdentity", "other");
    Weft::Core::Filter& block = any.filter();
    ASSERT_EQ(block.getInputPins().size(), 1u);

    any.set("PinNumber", "3");
    // Gives input#2 a link that has to disappear with the pin when the number drops to 1.
    other.filter().getOutputPin("out").addTarget(block.getInputPin("input#2"));
    any.set("PinNumber", "1");
    EXPECT_EQ(block.getInputPins().size(), 1u);
    any.set("PinNumber", "3");
    EXPECT_TRUE(block.getInputPin("input#1").isAttached());
    // input#2 carries the same name as the removed pin but is a new one, so the earlier link must
    // not show up on it.
    EXPECT_FALSE(block.getInputPin("input#2").isAttached());
    EXPECT_FALSE(block.getInputPin("input#3").isAttached());
    // An input made by a later PinNumber change must not hold up the block while it has no value.
    EXPECT_FALSE(block.getInputPin("input#3").getIsBlocking());

    // A value through input#1 shows that its link still carries data, beyond being reported as
    // attached.
    any.feed("input#1", m({5}), 1);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(any.output("Any"), m({1}), 1));
    BlockTest::expectFailure([&] { any.set("PinNumber", "0"); }, "Out of range",
                             "0 does not fit in [1;20], (step : 1)");
}

// A text merge block between a source and a sink of the test's own.
class StringAnyTest : public ::testing::Test
{
protected:
    // PinNumber is set before the links are made, because input#1 and input#2 must both exist when
    // they are looked up by name.
    void SetUp() override
    {
        Weft::Core::FilterManager& flow = harness.getFlow();
        block = &flow.createFilter("stringAny", "FilterStringAny", "FlowInternal", "1.1.4",
                                   Weft::Core::FactoryResolver::Exact);
        flow.injectFilter(first);
        flow.injectFilter(second);
        flow.injectFilter(sink);
        block->properties().get("PinNumber").deSerialize("2");
        first.out.addTarget(block->getInputPin("input#1"));
        second.out.addTarget(block->getInputPin("input#2"));
        block->getOutputPin("Any").addTarget(sink.in);
    }
    // The sources and the sink are members of the fixture and were not created by the flow, so
    // they are taken out while both they and the flow still exist.
    void TearDown() override
    {
        // The explicit vector type turns the pointers to Source and Sink into one common base
        // type; a bare braced list of different pointer types would not compile here.
        for (Weft::Core::Filter* injected :
             std::vector<Weft::Core::Filter*>{&first, &second, &sink})
            harness.getFlow().extractFilter(*injected);
    }

    Source<std::string> first{"first"}, second{"second"};
    Sink<std::string> sink{"sink"};
    // Declared after the sources and the sink, so it is destroyed before them, as members go in
    // reverse order.
    BlockTest::BlockHarness harness{InternalPlugin};
    Weft::Core::Filter* block = nullptr;
};

TEST_F(StringAnyTest, SendsTheFirstTextAndDropsTheOthersOfThePass)
{
    // The length 5 is given because the text has a null character inside: without it the string
    // would end after "one". The block must hand on all five characters.
    first.queue(std::string("one\0x", 5), 1.5);
    second.queue("two", 2.5);
    // The second pass would bring out "two" if the block had left it waiting on input#2.
    harness.passes(2);
    const auto samples = sink.samples();
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].value, std::string("one\0x", 5));
    EXPECT_EQ(samples[0].time, 1.5);
}

// Unlike FilterAny, which refuses 0, this block accepts having no inputs. It then stays silent
// until ForceEmptyIfNone is on, after which it sends one empty text per pass, stamped with the
// current time.
TEST_F(StringAnyTest, WithoutInputsSendsAnEmptyTextOnlyWhenAsked)
{
    // Removes both inputs although SetUp linked them to the sources.
    block->properties().get("PinNumber").deSerialize("0");
    EXPECT_TRUE(block->getInputPins().empty());
    harness.pass();
    EXPECT_TRUE(sink.samples().empty());

    block->properties().get("ForceEmptyIfNone").deSerialize("1");
    const double before = engineNow();
    harness.passes(2);
    const auto samples = sink.samples();
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[1].value, "");
    EXPECT_GE(samples[1].time, before);
}

// 2147483647 is the largest 32-bit signed integer, so it passes as a number and has to be stopped
// by the block's own limit of 1024. The refusal must come before the pins are touched: the two
// inputs are still there afterwards.
TEST_F(StringAnyTest, RefusesMoreInputsThanItCanMake)
{
    BlockTest::expectFailure([&]
                             { block->properties().get("PinNumber").deSerialize("2147483647"); },
                             "Out of range", "Too many input pins: 2147483647 (at most 1024)");
    EXPECT_EQ(block->getInputPins().size(), 2u);
}

TEST(FlowInternalBlocksTest, IdentityAndBypass)
{
    BlockTest::BlockHarness harness(InternalPlugin);
    // The buffer case feeds four values in one pass to a buffer of three: value 1 is dropped, then
    // 2, 3 and 4 leave one per pass and the fourth pass sends nothing. The shape case shows that
    // an empty matrix is a value with a stamp, different from no output. In the bypass case value
    // 1 is consumed while disabled, so enabling the block in the second pass does not release it.
    runCases(
        harness,
        {
            {"buffers_three_oldest_first",
             "FilterIdentity",
             {{"BufferSize", "3"}, {"Blocking", "0"}},
             {{{{"in", m({1}), 1}, {"in", m({2}), 2}, {"in", m({3}), 3}, {"in", m({4}), 4}},
               {{"out", m({2}), 2}}},
              {{}, {{"out", m({3}), 3}}},
              {{}, {{"out", m({4}), 4}}},
              {{}, {none("out")}}}},
            {"passes_any_shape",
             "FilterIdentity",
             {},
             {{{{"in", Wide, 1}}, {{"out", Wide, 1}}}, {{{"in", Empty, 2}}, {{"out", Empty, 2}}}}},
            {"swallows_while_disabled",
             "FilterBypass",
             {{"enabled", "0"}},
             {{{{"in", m({1}), 1}}, {none("out")}},
              {{}, {none("out")}, {}, {{"enabled", "1"}}},
              {{{"in", m({2}), 2}}, {{"out", m({2}), 2}}}}},
        });
}

TEST(FlowInternalBlocksTest, DebugTraceLines)
{
    struct Row
    {
        CvxMatrixXd value;
        double time;
        std::string line;
    };
    // A line holds the block's name, the stamp, the size and the data. At most five values are
    // printed: the 2x4 matrix shows 1 to 5 and then "...". Stamps have six significant digits, so
    // 13713112345.6 reads 1.37131e+10. An empty matrix gets neither a colon nor values.
    const std::vector<Row> rows{
        {m({1, 2, 3}), 12.5, "[dbg][12.5][1x3] data input is available: 1 2 3"},
        {matrix(2, 4, {1, 2, 3, 4, 5, 6, 7, 8}), 1,
         "[dbg][1][2x4] data input is available: 1 2 3 4 5..."},
        {m({0.5}), 13713112345.6, "[dbg][1.37131e+10][1x1] data input is available: 0.5"},
        {Empty, 3, "[dbg][3][0x0] data input is available"},
    };
    BlockTest::BlockHarness harness(InternalPlugin);
    BlockTest::TestedBlock& block = harness.create("FilterDebug", "dbg");
    block.set("Trace", "1");
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.line);
        block.feed("in", row.value, row.time);
        harness.pass();
        EXPECT_TRUE(contains(harness.logTexts(), row.line));
        EXPECT_TRUE(BlockTest::isOutput(block.output("out"), row.value, row.time));
    }
    // A pass without input adds no line. Comparing the count with the number of rows also shows
    // that each value so far was logged once.
    harness.pass();
    EXPECT_EQ(harness.logTexts().size(), rows.size());

    // Turning the trace off silences the log but must not stop the value from going through.
    block.set("Trace", "0");
    block.feed("in", m({1}), 1);
    harness.pass();
    EXPECT_EQ(harness.logTexts().size(), rows.size());
    EXPECT_TRUE(BlockTest::isOutput(block.output("out"), m({1}), 1));
}

// Standard output read back through a pipe put in place of file descriptor 1.
class CapturedStdout
{
public:
    CapturedStdout()
    {
        // Writes out what is already buffered, so that it reaches the real output and does not end
        // up in the pipe.
        std::cout.flush();
        if (pipe(_pipe) != 0)
            throw std::runtime_error("pipe");
        // The copy of descriptor 1 is taken before dup2 replaces it, as it is the way back to the
        // real output.
        _saved = dup(1);
        dup2(_pipe[1], 1);
    }
    // Brings standard output back when a test ends without calling text().
    ~CapturedStdout() { restore(); }

    // Ends the capture and returns what was written; call it once, since it closes the read end.
    // Nothing reads the pipe before this, so the captured output has to fit into the pipe's
    // buffer, or the writer would block.
    std::string text()
    {
        // Restoring first closes both write ends, descriptor 1 and _pipe[1]. With one of them
        // open, read would wait for more data instead of reporting the end.
        restore();
        std::string text;
        char buffer[256];
        ssize_t count;
        // Takes the text in pieces of up to 256 bytes; read returns 0 at the end and -1 on an
        // error, and both stop the loop.
        while ((count = read(_pipe[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(count));
        close(_pipe[0]);
        return text;
    }

private:
    void restore()
    {
        // Makes a second call do nothing, such as the destructor's after text().
        if (_saved < 0)
            return;
        // Text still in the buffer of std::cout belongs to the capture, so it is flushed while
        // descriptor 1 is the pipe.
        std::cout.flush();
        dup2(_saved, 1);
        close(_saved);
        close(_pipe[1]);
        _saved = -1;
    }

    int _pipe[2] = {-1, -1};
    // Negative while descriptor 1 is not redirected, otherwise the copy of the real standard
    // output.
    int _saved = -1;
};

TEST(FlowInternalBlocksTest, DebugTraceToStandardOutput)
{
    BlockTest::BlockHarness harness(InternalPlugin);
    BlockTest::TestedBlock& block = harness.create("FilterDebug", "dbg");
    block.set("Trace", "1");
    block.set("TraceOutput", "1");
    block.feed("in", m({5}), 2);
    // Created after the set-up, so that the captured text is the output of the pass alone.
    CapturedStdout captured;
    harness.pass();
    // The exact comparison includes the line end. text() has put the real output back by the time
    // a failure would be printed.
    EXPECT_EQ(captured.text(), "[dbg][2][1x1] data input is available: 5\n");
    EXPECT_TRUE(harness.logTexts().empty());
}

// The flow main processes a, dbg and b in this order.
class DebugSortedNodesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main = &harness.getFlowManager().createFilterManager("main");
        main->injectFilter(a);
        dbg = &main->createFilter("dbg", "FilterDebug", "FlowInternal", "1.1.4",
                                  Weft::Core::FactoryResolver::Exact);
        Weft::Core::Filter& b = main->createFilter("b", "FilterIdentity", "FlowInternal", "1.1.4",
                                                   Weft::Core::FactoryResolver::Exact);
        a.out.addTarget(dbg->getInputPin("in"));
        dbg->getOutputPin("out").addTarget(b.getInputPin("in"));
    }
    // The flow is stopped before the source is extracted, since one of the tests leaves it
    // running.
    void TearDown() override
    {
        main->stop();
        main->extractFilter(a);
    }

    // One single log text with line breaks in it, not one text per filter; the second name in
    // brackets is that of the flow.
    const std::string expected = "[dbg][main] Manager sorted nodes names :\n + a\n + dbg\n + b\n";
    Source<CvxMatrixXd> a{"a"};
    BlockTest::BlockHarness harness{InternalPlugin};
    Weft::Core::FilterManager* main = nullptr;
    Weft::Core::Filter* dbg = nullptr;
};

// Two passes but one value: the second pass reaches dbg with nothing and must not add a second
// text.
TEST_F(DebugSortedNodesTest, TracedInEveryPassThatBringsAValue)
{
    dbg->properties().get("TraceSortedNodes").deSerialize("1");
    a.queue(m({1}), 1);
    main->processOne();
    main->processOne();
    EXPECT_EQ(harness.logTexts(), std::vector<std::string>{expected});
}

// Nothing is queued in the source and TraceSortedNodes is not set, so the text can come from the
// command alone.
TEST_F(DebugSortedNodesTest, PrintedOnCommandWhileTheFlowRuns)
{
    main->setMinPeriod(1);
    main->start();
    // The cast is unchecked and relies on PrintSortedNodes being a command. The log is read right
    // after execute, so the text must be there when the call returns.
    static_cast<const Weft::Core::CommandProperty&>(dbg->properties().get("PrintSortedNodes"))
        .execute();
    EXPECT_EQ(harness.logTexts(), std::vector<std::string>{expected});
}

// Keeps the names in the order of the calls, so one comparison shows both which properties changed
// and how often.
class ChangeCounter : public Weft::Core::PropertyObserver
{
public:
    void onPropertyChanged(const Weft::Core::AbstractProperty& property) override
    {
        changes.push_back(property.getName());
    }
    std::vector<std::string> changes;
};

TEST(FlowInternalBlocksTest, RememberHoldsTheLastValueInItsProperty)
{
    BlockTest::BlockHarness harness(InternalPlugin);
    // The output repeats in each pass with the current time, not the stamp of the input. A new
    // block holds 0. Setting Value to "1 2 7 8", that is 1 row, 2 columns and the values 7 and 8,
    // replaces the held 3 in the same pass. An empty matrix is held like other values.
    const std::vector<Pass> passes{
        {{}, {{"out", m({0}), Now}}},
        {{{"in", m({3}), 1}}, {{"out", m({3}), Now}}},
        {{}, {{"out", m({3}), Now}}},
        {{}, {{"out", m({7, 8}), Now}}, {}, {{"Value", "1 2 7 8"}}},
        {{{"in", Empty, 2}}, {{"out", Empty, Now}}},
    };
    runCases(harness, {{"holds", "FilterRemember", {}, passes}});

    // The worker's set tells the observers, as a set from the user interface does.
    ChangeCounter observer;
    BlockTest::TestedBlock& watched = harness.create("FilterRemember", "watched");
    // Registered after the block is created, so that property changes during its creation are not
    // counted.
    watched.filter().properties().registerObserver(&observer);
    watched.feed("in", m({4, 5}), 1);
    harness.pass();
    EXPECT_EQ(observer.changes, std::vector<std::string>{"Value"});
    EXPECT_EQ(watched.get("Value"), "1 2 4 5");
    // The observer is destroyed before the harness, which was declared earlier, so the block must
    // drop its pointer to it first.
    watched.filter().properties().unregisterObserver(&observer);
}

TEST(FlowInternalBlocksTest, DelayAndReemit)
{
    BlockTest::BlockHarness harness(InternalPlugin);
    // FilterDelay sends the previous value with the stamp of the new one, and nothing when no new
    // value comes. A reset drops the held 2 before 3 is taken in, so 3 goes out next, at 4.
    // FilterReemit repeats value and stamp unchanged until a new value replaces them. After a
    // reset it is silent, or returns to its initial value: "1 2 1 2" is the 1x2 matrix 1 2,
    // stamped 0.
    runCases(harness, {
                          {"one_value_late",
                           "FilterDelay",
                           {},
                           {{{{"signal", m({1}), 1}}, {none("signalDelayed")}},
                            {{{"signal", m({2}), 2}}, {{"signalDelayed", m({1}), 2}}},
                            {{{"signal", m({3}), 3}}, {{"signalDelayed", m({2}), 3}}},
                            {{}, {none("signalDelayed")}}}},
                          {"reset_between_b_and_c",
                           "FilterDelay",
                           {},
                           {{{{"signal", m({1}), 1}}, {none("signalDelayed")}},
                            {{{"signal", m({2}), 2}}, {{"signalDelayed", m({1}), 2}}},
                            {{{"signal", m({3}), 3}}, {none("signalDelayed")}, {"reset"}},
                            {{{"signal", m({4}), 4}}, {{"signalDelayed", m({3}), 4}}}}},
                          {"repeats_with_the_value_time",
                           "FilterReemit",
                           {},
                           {{{}, {none("signalRepeated")}},
                            {{{"signal", m({1}), 5}}, {{"signalRepeated", m({1}), 5}}},
                            {{}, {{"signalRepeated", m({1}), 5}}},
                            {{{"signal", m({2}), 6}}, {{"signalRepeated", m({2}), 6}}},
                            {{}, {{"signalRepeated", m({2}), 6}}},
                            {{}, {none("signalRepeated")}, {"reset"}},
                            {{{"signal", m({3}), 7}}, {{"signalRepeated", m({3}), 7}}}}},
                          {"initial_value",
                           "FilterReemit",
                           {{"enableInitialValue", "1"}, {"initialValue", "1 2 1 2"}},
                           {{{}, {{"signalRepeated", m({1, 2}), 0}}},
                            {{}, {{"signalRepeated", m({1, 2}), 0}}},
                            {{{"signal", m({3}), 7}}, {{"signalRepeated", m({3}), 7}}},
                            {{}, {{"signalRepeated", m({1, 2}), 0}}, {"reset"}}}},
                      });
}

TEST(FlowInternalBlocksTest, ReemitInitialValueIsWritableOnlyWhenEnabled)
{
    BlockTest::BlockHarness harness(InternalPlugin);
    BlockTest::TestedBlock& block = harness.create("FilterReemit");
    // The refusal on a new block shows that enableInitialValue starts switched off.
    BlockTest::expectFailure([&] { block.set("initialValue", "1 1 5"); }, "No permission",
                             "Property 'initialValue' is not writable");
    block.set("enableInitialValue", "1");
    block.set("initialValue", "1 1 5");
    // Switching it off locks the property again but keeps the value already set.
    block.set("enableInitialValue", "0");
    EXPECT_EQ(block.get("initialValue"), "1 1 5");
    BlockTest::expectFailure([&] { block.set("initialValue", "1 1 6"); }, "No permission",
                             "Property 'initialValue' is not writable");
}

// The reset drops a value waiting on "signal": one sent from another flow
// that the block has not read yet.
TEST(FlowInternalBlocksTest, ReemitResetDropsWaitingValues)
{
    Source<CvxMatrixXd> source("source");
    Sink<CvxMatrixXd> sink("sink");
    BlockTest::BlockHarness harness(InternalPlugin);
    // Two flows, each run by hand, let the test leave a value on the link between the producer's
    // pass and the consumer's.
    Weft::Core::FilterManager& producer = harness.getFlowManager().createFilterManager("producer");
    Weft::Core::FilterManager& consumer = harness.getFlowManager().createFilterManager("consumer");
    producer.injectFilter(source);
    consumer.injectFilter(sink);
    Weft::Core::Filter& block = consumer.createFilter("reemit", "FilterReemit", "FlowInternal",
                                                      "1.1.4", Weft::Core::FactoryResolver::Exact);
    source.out.addTarget(block.getInputPin("signal"));
    block.getOutputPin("signalRepeated").addTarget(sink.in);

    source.queue(m({1}), 5);
    producer.processOne();
    consumer.processOne();
    source.queue(m({2}), 6);
    // Value 2 is now waiting on "signal" while the block still holds value 1; the reset has to
    // forget both.
    producer.processOne();
    static_cast<const Weft::Core::CommandProperty&>(block.properties().get("reset")).execute();
    // Either value, if it had survived, would reach the sink in one of these passes and raise the
    // count above one.
    consumer.processOne();
    consumer.processOne();
    const auto samples = sink.samples();
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].time, 5);

    producer.extractFilter(source);
    consumer.extractFilter(sink);
}

TEST(FlowInternalBlocksTest, GetWhenAndSetWhen)
{
    BlockTest::BlockHarness harness(InternalPlugin);
    // FilterGetWhen sends the stamp of its input as a 1x1 matrix, whatever the value, even an
    // empty one. FilterSetWhen waits for a value on both inputs and stamps the data with the first
    // element of the second: 7 .25 from {7.25, 9}. Data 1 waits a pass for its time 8. An empty
    // time uses up the data as well, so the following time 3 waits and goes to data 5.
    runCases(harness,
             {
                 {"input_time",
                  "FilterGetWhen",
                  {},
                  {{{{"in", Wide, 12.5}}, {{"When", m({12.5}), 12.5}}},
                   {{{"in", Empty, 3}}, {{"When", m({3}), 3}}},
                   {{}, {none("When")}}}},
                 {"time_from_the_second_input",
                  "FilterSetWhen",
                  {},
                  {{{{"in (data)", matrix(2, 2, {1, 2, 3, 4}), 5}, {"in (when)", m({7.25, 9}), 6}},
                    {{"out", matrix(2, 2, {1, 2, 3, 4}), 7.25}}},
                   {{{"in (data)", m({1}), 1}}, {none("out")}},
                   {{{"in (when)", m({8}), 2}}, {{"out", m({1}), 8}}},
                   {{{"in (data)", Empty, 3}, {"in (when)", m({2}), 3}}, {{"out", Empty, 2}}},
                   {{{"in (when)", m({4}), 4}}, {none("out")}}}},
                 {"empty_when_drops_both",
                  "FilterSetWhen",
                  {},
                  {{{{"in (data)", m({1}), 1}, {"in (when)", Empty, 1}}, {none("out")}},
                   {{{"in (when)", m({3}), 2}}, {none("out")}},
                   {{{"in (data)", m({5}), 3}}, {{"out", m({5}), 3}}}}},
             });
}

TEST(FlowInternalBlocksTest, GetWhenComputesTheTickFromTheClock)
{
    BlockTest::BlockHarness harness(InternalPlugin);
    BlockTest::TestedBlock& block = harness.create("FilterGetWhen");
    block.set("ComputeTick", "1");
    double last = 0.0;
    for (int i = 0; i < 2; ++i)
    {
        // The fed stamp 12.5 must not come back: with ComputeTick on, value and stamp are both
        // read from the clock.
        block.feed("in", m({1}), 12.5);
        const double before = engineNow();
        harness.pass();
        const double after = engineNow();
        const BlockTest::PassOutput& output = block.output("When");
        // An assertion that ends the test, because the lines below read the content of the
        // optional output.
        ASSERT_TRUE(output.has_value());
        EXPECT_EQ(output->value(0, 0), output->time);
        // The stamp lies between the clock readings around the pass and is not earlier than the
        // one of the round before.
        EXPECT_GE(output->time, std::max(before, last));
        EXPECT_LE(output->time, after);
        last = output->time;
    }
}

} // namespace
} // namespace FlowBlocksTest
