// The Tumblet 4 block in a test flow, installed from the test program
// itself, on the radio rig's controller and generation-4 pod models.
#pragma once

#include "Weft/Blocks/PodBlocks/PodSerials.h"
#include "Weft/Blocks/Tmbl4/TMBL4InternalPlugin.h"

#include "BlockTest/BlockHarness.h"
#include "PodBlockTest/RadioRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tmbl4Test
{

constexpr unsigned kSerial = 0xB00012;

inline std::string pin(const std::string& base, unsigned serial = kSerial)
{
    return base + "#0x" + Weft::Blocks::PodBlocks::podSerialText(serial);
}

inline std::string serialText(const std::vector<unsigned>& serials)
{
    std::string text;
    for (unsigned serial : serials)
        text += (text.empty() ? "" : " ") + Weft::Blocks::PodBlocks::podSerialText(serial);
    return text;
}

class Tmbl4Fixture : public ::testing::Test
{
protected:
    Tmbl4Fixture() : harness(std::make_unique<Weft::Blocks::Tmbl4::TMBL4InternalPlugin>()) {}

    // A block listing the serials, its pins linked; connected and
    // streaming when asked. Pods that are not on the rig yet are added.
    BlockTest::TestedBlock& block(const std::vector<unsigned>& serials, bool connect = true,
                                  bool stream = true, int frequency = 200)
    {
        for (unsigned serial : serials)
            if (!rig.device->pod(serial))
                rig.addPod(serial, 4);
        BlockTest::TestedBlock& made =
            harness.create("FilterTMBL4", "tmbl" + std::to_string(++_made));
        made.set("Frequency", std::to_string(frequency));
        made.set("serial", serialText(serials));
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

} // namespace Tmbl4Test
