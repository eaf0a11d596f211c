/*
 * Drives blocks through tables of cases. Each case gets a block of its own, is set up once and
 * then goes pass by pass: settings, commands and feeds go in, the harness runs one pass, and the
 * expectations are checked against what the outputs gave. The clock is read on both sides of the
 * pass, so that an output stamped with the current time can be checked against that interval.
 * Trace scopes put case, pass and output into the message of a failed check.
 */
#include "BlockTest/PassTable.h"
#include "BlockTest/TestSource.h"

#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/FilterManager.h"

#include <Poco/Timestamp.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace BlockTest
{

// utcTime counts steps of 100 ns, so 25000000 steps become 2.5 s. The count starts in 1582, not
// 1970, so the result does not compare with Unix time.
double engineNow()
{
    return static_cast<double>(Poco::Timestamp().utcTime()) * 1e-7;
}

void checkExpect(const TestedBlock& block, const Expect& expect, double before, double after,
                 const Match& match)
{
    SCOPED_TRACE("output " + expect.pin);
    const PassOutput& output = block.output(expect.pin);
    // No expected value means the block must have stayed silent in this pass.
    if (!expect.value)
    {
        EXPECT_TRUE(isNoOutput(output));
        return;
    }
    if (expect.time != Now)
    {
        EXPECT_TRUE(isOutput(output, *expect.value, expect.time, match));
        return;
    }
    // Leaves this function when there is no output, since the lines below dereference it; runCases
    // still goes on with the next expectation.
    ASSERT_TRUE(output.has_value());
    EXPECT_TRUE(matricesMatch(*expect.value, output->value, match));
    EXPECT_GE(output->time, before);
    EXPECT_LE(output->time, after);
}

void runCases(BlockHarness& harness, const std::vector<Case>& cases, const Match& match)
{
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type + " " + c.name);
        TestedBlock& block = harness.create(c.type, c.name);
        for (const auto& property : c.properties)
            block.set(property.first, property.second);
        std::map<std::string, std::unique_ptr<Source<CvxMatrixXd>>> sources;
        // Inputs named here get a real source filter in the flow; the other inputs are fed
        // directly by the block.
        for (const std::string& input : c.madeInputs)
        {
            auto source = std::make_unique<Source<CvxMatrixXd>>("source." + c.name + "." + input);
            harness.getFlow().injectFilter(*source);
            source->out.addTarget(block.filter().getInputPin(input));
            sources[input] = std::move(source);
        }
        int index = 0;
        for (const Pass& pass : c.passes)
        {
            SCOPED_TRACE("pass " + std::to_string(++index));
            for (const auto& setting : pass.settings)
                block.set(setting.first, setting.second);
            for (const std::string& command : pass.commands)
                block.command(command);
            for (const Feed& feed : pass.feeds)
            {
                auto source = sources.find(feed.pin);
                if (source != sources.end())
                    source->second->queue(feed.value, feed.time);
                else
                    block.feed(feed.pin, feed.value, feed.time);
            }
            const double before = engineNow();
            harness.pass();
            const double after = engineNow();
            for (const Expect& expect : pass.expects)
                checkExpect(block, expect, before, after, match);
        }
        // The sources die at the end of this loop turn, so they must leave the flow first.
        for (auto& source : sources)
            harness.getFlow().extractFilter(*source.second);
        harness.destroy(block);
    }
}

} // namespace BlockTest
