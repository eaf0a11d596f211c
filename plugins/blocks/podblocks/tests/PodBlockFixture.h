// A flow holding test pod blocks, on the radio rig: blocks are injected into
// a flow of a fresh flow manager and taken out and deleted before the rig ends.
#pragma once

#include "TestPodBlock.h"

#include "PodBlockTest/RadioRig.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "WeftTest/ExpectFailure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace PodBlockTest
{

using WeftTest::expectFailure;

class PodBlockFixture : public ::testing::Test
{
protected:
    PodBlockFixture() : flow(flowManager.createFilterManager("pods")) {}
    ~PodBlockFixture() override
    {
        flow.stop();
        for (auto& block : blocks)
            if (block)
                flow.extractFilter(*block);
        blocks.clear();
    }

    TestPodBlock& makeBlock(const std::string& name = "pods")
    {
        blocks.push_back(std::make_unique<TestPodBlock>(name));
        flow.injectFilter(*blocks.back());
        return *blocks.back();
    }
    // Takes the block out of the flow and deletes it.
    void deleteBlock(TestPodBlock& block)
    {
        for (auto& held : blocks)
            if (held.get() == &block)
            {
                flow.extractFilter(*held);
                held.reset();
            }
    }

    static void set(const TestPodBlock& block, const std::string& name, const std::string& text)
    {
        block.getProperty(name).deSerialize(text);
    }
    static std::string get(const TestPodBlock& block, const std::string& name)
    {
        return block.getProperty(name).serialize();
    }
    static bool writable(const TestPodBlock& block, const std::string& name)
    {
        return block.getProperty(name).isWritable();
    }
    static void command(const TestPodBlock& block, const std::string& name)
    {
        dynamic_cast<const Weft::Core::CommandProperty&>(block.getProperty(name)).execute();
    }

    // Pods on the rig, listed in the block, connected; streaming when asked.
    TestPodBlock& connectedBlock(const std::vector<unsigned>& serials, bool streaming = false)
    {
        std::string text;
        for (unsigned serial : serials)
        {
            rig.addPod(serial);
            text += (text.empty() ? "" : " ") + Weft::Blocks::PodBlocks::podSerialText(serial);
        }
        TestPodBlock& block = makeBlock();
        set(block, "serial", text);
        set(block, "connection", "1");
        if (streaming)
            set(block, "transmission", "1");
        rig.requests();
        return block;
    }

    RadioRig rig;
    Weft::Core::FlowManager flowManager;
    Weft::Core::FilterManager& flow;
    std::vector<std::unique_ptr<TestPodBlock>> blocks;
};

} // namespace PodBlockTest
