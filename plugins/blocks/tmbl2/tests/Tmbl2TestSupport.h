// The Tumblet 2 block in a test flow, installed from the test program
// itself, on the radio rig's controller and generation-2 pod models.
#pragma once

#include "Weft/Blocks/PodBlocks/PodSerials.h"
#include "Weft/Blocks/Tmbl2/TMBL2InternalPlugin.h"

#include "BlockTest/BlockHarness.h"
#include "PodBlockTest/RadioRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tmbl2Test
{

inline std::string pin(const std::string& base, unsigned serial = 0xA00012)
{
    return base + "#0x" + Weft::Blocks::PodBlocks::podSerialText(serial);
}

class Tmbl2Fixture : public ::testing::Test
{
protected:
    Tmbl2Fixture() : harness(std::make_unique<Weft::Blocks::Tmbl2::TMBL2InternalPlugin>()) {}

    // A block listing the serials, its pins linked; connected and
    // streaming when asked. Pods that are not on the rig yet are added.
    BlockTest::TestedBlock& block(const std::vector<unsigned>& serials, bool connect = true,
                                  bool stream = true, int frequency = 200)
    {
        std::string text;
        for (unsigned serial : serials)
        {
            if (!rig.device->pod(serial))
                rig.addPod(serial);
            text += (text.empty() ? "" : " ") + Weft::Blocks::PodBlocks::podSerialText(serial);
        }
        BlockTest::TestedBlock& made =
            harness.create("FilterTMBL2", "tmbl" + std::to_string(++_made));
        made.set("Frequency", std::to_string(frequency));
        made.set("serial", text);
        made.linkNewPins();
        if (connect)
            made.set("connection", "1");
        if (stream)
            made.set("transmission", "1");
        return made;
    }

    PodBlockTest::RadioRig rig;
    BlockTest::BlockHarness harness;

private:
    int _made = 0;
};

} // namespace Tmbl2Test
