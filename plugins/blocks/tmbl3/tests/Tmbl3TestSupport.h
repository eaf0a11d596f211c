// The internal Tumblet 3 block in a test flow, on the radio rig's controller
// and generation-3 pod models (firmware 2.0 unless a test adds its own).
#pragma once

#include "Weft/Blocks/Tmbl3/TMBL3InternalPlugin.h"

#include "PodBlockTest/GenerationFixture.h"

namespace Tmbl3Test
{

using PodBlockTest::serialText;

constexpr unsigned kSerial = 0xA00012;
constexpr unsigned kSecond = 0xA00013;

inline std::string pin(const std::string& base, unsigned serial = kSerial)
{
    return PodBlockTest::podPin(base, serial);
}

class Tmbl3Fixture
    : public PodBlockTest::GenerationFixture<Weft::Blocks::Tmbl3::TMBL3InternalPlugin>
{
protected:
    Tmbl3Fixture() : GenerationFixture("FilterTMBL3", 3) {}

    Weft::Blocks::Tmbl3::FilterTMBL3& filter(BlockTest::TestedBlock& tested)
    {
        return dynamic_cast<Weft::Blocks::Tmbl3::FilterTMBL3&>(tested.filter());
    }

    // Passes until a frame reaches the pod's pins; false when none does.
    bool passUntilDecoded(BlockTest::TestedBlock& tested, unsigned serial = kSerial)
    {
        return passUntilFlushed(tested, pin("FrameNb", serial));
    }
};

} // namespace Tmbl3Test
