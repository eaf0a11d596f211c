// The triggered data and user trigger blocks: sampling a data stream at the
// trigger's time, and forwarding the held value on a user's command.
#include "PassTable.h"
#include "TestBlocks.h"

#include "BlockTest/OracleTable.h"

#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManagerReader.h"

#include <Poco/FileStream.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <cmath>

namespace FlowBlocksTest
{
namespace
{

TEST(TriggerBlocksTest, TriggeredDataCases)
{
    // A NaN counts as non-zero, so [nan 2] triggers; [1 0] does not, because each element has to
    // be non-zero.
    const double nan = std::nan("");
    // Both ends of the interval count: a trigger at 1.0 or 2.0 sends the value of that time, one
    // at 0.5 or 2.5 sends nothing.
    const Expect noOut = none("out");
    // Data [0 4] at 1.0, then [10 8] at 2.0 with a trigger at the given time.
    auto afterFirst = [&](const std::string& name, const CvxMatrixXd& trigger, double at,
                          const Expect& expect, const std::string& interpolate = "1")
    {
        // The trigger at 1.25 lies a quarter of the way, so "interpolated" expects 0 + 0.25 * 10 =
        // 2.5 and 4 + 0.25 * 4 = 5. Without interpolation the current value goes out with its own
        // time, 2.0, not the trigger's.
        return Case{name,
                    "FilterTriggeredData",
                    {{"InterpolateValue", interpolate}},
                    {{{{"in", m({0, 4}), 1.0}}, {noOut}},
                     {{{"in", m({10, 8}), 2.0}, {"top", trigger, at}}, {expect}}}};
    };
    // The previous value moves on with each new value, even when the trigger lies outside or the
    // size changes, so a trigger at 2.5 then gives 15 from 10 at 2.0 and 20 at 3.0. A trigger
    // without data breaks the pair: the one at 1.5 that comes with the next value has nothing to
    // start from. A reset does the same. Equal times would leave no gap to divide by; the mean is
    // sent, 3 for 2 and 4.
    std::vector<Case> cases{
        afterFirst("interpolated", m({1}), 1.25, {"out", m({2.5, 5}), 1.25}),
        afterFirst("not_interpolated", m({1}), 1.25, {"out", m({10, 8}), 2.0}, "0"),
        afterFirst("at_the_previous_time", m({1}), 1.0, {"out", m({0, 4}), 1.0}),
        afterFirst("at_the_current_time", m({nan, 2}), 2.0, {"out", m({10, 8}), 2.0}),
        afterFirst("before_the_previous_time", m({1}), 0.5, noOut),
        afterFirst("after_the_current_time", m({1}), 2.5, noOut),
        afterFirst("trigger_with_a_zero", m({1, 0}), 1.5, noOut),
        afterFirst("empty_trigger", Empty, 1.5, noOut),
        {"equal_times_give_the_mean",
         "FilterTriggeredData",
         {},
         {{{{"in", m({2}), 3.0}}, {noOut}},
          {{{"in", m({4}), 3.0}, {"top", m({1}), 3.0}}, {{"out", m({3}), 3.0}}}}},
        {"outside_trigger_still_moves_the_previous_value",
         "FilterTriggeredData",
         {},
         {{{{"in", m({0}), 1.0}}, {noOut}},
          {{{"in", m({10}), 2.0}, {"top", m({1}), 0.5}}, {noOut}},
          {{{"in", m({20}), 3.0}, {"top", m({1}), 2.5}}, {{"out", m({15}), 2.5}}}}},
        {"first_value_has_nothing_to_interpolate_from",
         "FilterTriggeredData",
         {},
         {{{{"in", m({1}), 1.0}, {"top", m({1}), 1.0}}, {noOut}}}},
        {"trigger_without_data_is_lost_and_breaks_the_pair",
         "FilterTriggeredData",
         {},
         {{{{"in", m({0}), 1.0}}, {noOut}},
          {{{"top", m({1}), 1.5}}, {noOut}},
          {{{"in", m({10}), 2.0}, {"top", m({1}), 1.5}}, {noOut}},
          {{{"in", m({20}), 3.0}, {"top", m({1}), 2.5}}, {{"out", m({15}), 2.5}}}}},
        {"reset_forgets_the_previous_value",
         "FilterTriggeredData",
         {},
         {{{{"in", m({0}), 1.0}}, {noOut}},
          {{{"in", m({10}), 2.0}, {"top", m({1}), 1.5}}, {noOut}, {"Reset"}},
          {{{"in", m({20}), 3.0}, {"top", m({1}), 2.5}}, {{"out", m({15}), 2.5}}}}},
        {"a_size_change_sends_nothing",
         "FilterTriggeredData",
         {},
         {{{{"in", m({0}), 1.0}}, {noOut}},
          {{{"in", m({10, 20}), 2.0}, {"top", m({1}), 1.5}}, {noOut}},
          {{{"in", m({20, 40}), 3.0}, {"top", m({1}), 2.5}}, {{"out", m({15, 30}), 2.5}}}}},
    };
    BlockTest::BlockHarness harness(InternalPlugin);
    runCases(harness, cases);
}

// Random streams, interpolated by numpy.interp: a case "s<k>_p<nn>" is pass
// nn of sequence k; its inputs are the data value, its time, the trigger and
// its time, its outputs the value sent and its time.
TEST(TriggerBlocksTest, TriggeredDataMatchesTheOracle)
{
    BlockTest::BlockHarness harness(InternalPlugin);
    BlockTest::Match match;
    match.tolerance = 1e-12;
    BlockTest::TestedBlock* block = nullptr;
    std::string sequence;
    for (const BlockTest::OracleCase& c :
         BlockTest::readOracleTable(ORACLE_DIR "/TriggeredData.table"))
    {
        SCOPED_TRACE(c.where);
        ASSERT_EQ(c.inputs.size(), 4u);
        ASSERT_EQ(c.outputs.size(), 2u);
        const std::string name = c.name.substr(0, c.name.find('_'));
        // "s3_p07" belongs to "s3". State carries over from pass to pass within a sequence, so its
        // lines have to stand together in the table: a name that came back later would get a new
        // block.
        if (name != sequence)
        {
            if (block)
                harness.destroy(*block);
            block = &harness.create(c.type, name);
            sequence = name;
        }
        if (c.inputs[0])
            block->feed("in", *c.inputs[0], (*c.inputs[1])(0, 0));
        if (c.inputs[2])
            block->feed("top", *c.inputs[2], (*c.inputs[3])(0, 0));
        harness.pass();
        if (c.outputs[0])
            EXPECT_TRUE(BlockTest::isOutput(block->output("out"), *c.outputs[0],
                                            (*c.outputs[1])(0, 0), match));
        else
            EXPECT_TRUE(BlockTest::isNoOutput(block->output("out")));
    }
}

TEST(TriggerBlocksTest, UserTriggerModes)
{
    const Expect noOut = none("out");
    // "Send" is a switch in both modes, so two of them before a pass leave nothing to send.
    // Continuous mode repeats the held value and its stamp in passes without input until the
    // second "Send". Impulse mode switches itself off after one value, and a value that arrives in
    // the same pass replaces the held one first. A "Send" with nothing held stays pending, and an
    // Empty input then counts as a value.
    const std::vector<Case> cases{
        {"continuous_until_the_second_send",
         "FilterUserTrigger",
         {},
         {{{{"in", m({1}), 1}}, {noOut}},
          {{}, {{"out", m({1}), 1}}, {"Send"}},
          {{}, {{"out", m({1}), 1}}},
          {{{"in", m({2}), 2}}, {{"out", m({2}), 2}}},
          {{}, {noOut}, {"Send"}},
          {{{"in", m({3}), 3}}, {noOut}}}},
        {"send_waits_for_a_value",
         "FilterUserTrigger",
         {},
         {{{}, {noOut}, {"Send"}}, {{{"in", Empty, 4}}, {{"out", Empty, 4}}}}},
        {"impulse_sends_the_newest_value_once",
         "FilterUserTrigger",
         {{"Impulse", "1"}},
         {{{{"in", m({1}), 1}}, {noOut}},
          {{{"in", m({2}), 2}}, {{"out", m({2}), 2}}, {"Send"}},
          {{}, {noOut}},
          {{}, {{"out", m({2}), 2}}, {"Send"}}}},
        {"two_sends_before_a_pass_cancel_out",
         "FilterUserTrigger",
         {{"Impulse", "1"}},
         {{{{"in", m({1}), 1}}, {noOut}, {"Send", "Send"}}, {{}, {noOut}}}},
    };
    BlockTest::BlockHarness harness(InternalPlugin);
    runCases(harness, cases);
}

// Each block of the flow file sends from a source of the test's own; the
// stored "Impulse" decides whether a "Send" gives one value or one per pass.
TEST(TriggerBlocksTest, UserTriggerModeRestoredFromAFlowFile)
{
    Source<CvxMatrixXd> source("source");
    Sink<CvxMatrixXd> continuous("continuousSink"), impulse("impulseSink");
    BlockTest::BlockHarness harness(InternalPlugin);
    Poco::TemporaryFile file;
    {
        // The inner scope closes the stream, so the text is complete on disk before the reader
        // opens the file.
        Poco::FileOutputStream out(file.path());
        out << "<FlowManager version=\"0.10.0\"><FilterManager name=\"Stored\" minPeriod=\"5\">";
        // The digit is both the end of the name and the stored "Impulse": trigger0 is continuous,
        // trigger1 sends once.
        for (const char* stored : {"0", "1"})
            out << "<Filter name=\"trigger" << stored
                << "\" type=\"FilterUserTrigger\" pluginName=\"FlowInternal\" "
                   "pluginVersion=\"1.1.4\"><Property name=\"Impulse\" value=\""
                << stored << "\"/></Filter>";
        out << "</FilterManager><Links></Links></FlowManager>";
    }
    Weft::Core::FlowManagerReader reader(harness.getFlowManager());
    reader.read(file.path());
    ASSERT_TRUE(reader.getErrors().empty()) << reader.getErrors().front();

    Weft::Core::FilterManager& flow = harness.getFlowManager().getFilterManager("Stored");
    Weft::Core::Filter& trigger0 = flow.getFilter("trigger0");
    Weft::Core::Filter& trigger1 = flow.getFilter("trigger1");
    EXPECT_EQ(trigger1.properties().get("Impulse").serialize(), "1");
    flow.injectFilter(source);
    flow.injectFilter(continuous);
    flow.injectFilter(impulse);
    // One source feeds both blocks in the same pass.
    source.out.addTarget(trigger0.getInputPin("in"));
    source.out.addTarget(trigger1.getInputPin("in"));
    trigger0.getOutputPin("out").addTarget(continuous.in);
    trigger1.getOutputPin("out").addTarget(impulse.in);

    // One value for three passes: what follows the first pass can only come from the blocks
    // repeating it.
    source.queue(m({5}), 5);
    // The cast gives access to execute(). Both sends come before any value has arrived and wait
    // for the first pass to bring it.
    for (Weft::Core::Filter* trigger : {&trigger0, &trigger1})
        static_cast<const Weft::Core::CommandProperty&>(trigger->properties().get("Send"))
            .execute();
    // The flow is never started; the test's thread runs the passes itself, which makes their
    // number exact.
    for (int i = 0; i < 3; ++i)
        flow.processOne();
    EXPECT_EQ(continuous.samples().size(), 3u);
    EXPECT_EQ(impulse.samples().size(), 1u);

    // The three filters are the test's own and have to leave the flow before the harness is
    // destroyed. The vector's type is spelled out because a braced list of Source and Sink
    // pointers has no common type to deduce.
    for (Weft::Core::Filter* injected :
         std::vector<Weft::Core::Filter*>{&source, &continuous, &impulse})
        flow.extractFilter(*injected);
}

} // namespace
} // namespace FlowBlocksTest
