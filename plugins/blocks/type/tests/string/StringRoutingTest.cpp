// The numbered pins of the string multiplexers, against the matrix ones, and
// their rebuilding while a flow runs.
#include "TextRig.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

using namespace TextBlocksTest;
using Weft::Core::Filter;

bool attached(const Filter& block, const std::string& pin, bool output)
{
    return output ? block.getOutputPin(pin).isAttached() : block.getInputPin(pin).isAttached();
}

TEST(StringRoutingTest, EverySetOfTheCountDropsTheLinksOfTheNumberedPins)
{
    struct Case
    {
        const char* type;
        const char* plugin;
        const char* count;
        const char* prefix;
        bool output;
        bool linksKept;
    };
    const Case cases[] = {
        {"FilterStringDemux", "TypeString", "outputNumber", "demux#", true, false},
        {"FilterStringMux", "TypeString", "inputNumber", "mux#", false, false},
        // The matrix demultiplexer keeps the pins that stay.
        {"FilterDemux", "Flow", "outputNumber", "demux#", true, true},
    };
    TextRig rig(Public);
    rig.harness.getFlowManager().getPluginManager().loadPlugin(BlockTest::executableDir() +
                                                               "WeftPluginFlow-1.1.4.so");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const std::string version = std::string(c.plugin) == "Flow" ? "1.1.4" : "1.2.0";
        rig.block = &rig.harness.getFlow().createFilter(c.type, c.type, c.plugin, version,
                                                        Weft::Core::FactoryResolver::Exact);
        const bool matrix = std::string(c.plugin) == "Flow";
        for (const std::string& pin : {std::string(c.prefix) + "1", std::string(c.prefix) + "2"})
        {
            if (c.output && matrix)
                rig.sink<CvxMatrixXd>(pin);
            else if (c.output)
                rig.sink<std::string>(pin);
            else
                rig.source<std::string>(pin);
            ASSERT_TRUE(attached(*rig.block, pin, c.output));
        }
        rig.set(c.count, "2");
        for (const std::string& pin : {std::string(c.prefix) + "1", std::string(c.prefix) + "2"})
            EXPECT_EQ(attached(*rig.block, pin, c.output), c.linksKept) << pin;
        rig.set(c.count, "3");
        EXPECT_FALSE(attached(*rig.block, std::string(c.prefix) + "3", c.output));
        EXPECT_EQ(c.output ? rig.block->getOutputPins().size() : rig.block->getInputPins().size(),
                  c.output ? 3u : 4u);
    }
}

TEST(StringRoutingTest, CountChangesWhileTheFlowRunsNeverTouchADeletedPin)
{
    // Declared before the rig: its flows leave injected blocks alive.
    Source<CvxMatrixXd> selector("selector");
    Source<std::string> text("text");
    Source<CvxMatrixXd> muxSelector("muxSelector");
    TextRig rig(Public);
    Weft::Core::FilterManager& flow = rig.harness.getFlowManager().createFilterManager("running");
    flow.injectFilter(selector);
    flow.injectFilter(text);
    flow.injectFilter(muxSelector);
    Filter& demux = flow.createFilter("demux", "FilterStringDemux", "TypeString", "1.2.0",
                                      Weft::Core::FactoryResolver::Exact);
    Filter& mux = flow.createFilter("mux", "FilterStringMux", "TypeString", "1.2.0",
                                    Weft::Core::FactoryResolver::Exact);
    selector.out.addTarget(demux.getInputPin("selector"));
    text.out.addTarget(demux.getInputPin("string"));
    muxSelector.out.addTarget(mux.getInputPin("selector"));
    for (int i = 0; i < 4000; ++i)
    {
        selector.queue(CvxMatrixXd::Constant(1, 1, i % 20), i);
        text.queue("t", i);
        muxSelector.queue(CvxMatrixXd::Constant(1, 1, i % 20), i);
    }
    flow.start();
    for (int round = 0; round < 200; ++round)
    {
        const std::string count = std::to_string(1 + round % 20);
        demux.properties().get("outputNumber").deSerialize(count);
        mux.properties().get("inputNumber").deSerialize(count);
    }
    flow.stop();
    EXPECT_EQ(demux.getOutputPins().size(), 20u);
    EXPECT_EQ(mux.getInputPins().size(), 21u);
}

} // namespace
