// The Tumblet 4 block in a test flow, installed from the test program
// itself, on the radio rig's controller and generation-4 pod models.
#pragma once

#include "Weft/Blocks/Tmbl4/TMBL4InternalPlugin.h"

#include "PodBlockTest/GenerationFixture.h"

namespace Tmbl4Test
{

using PodBlockTest::serialText;

constexpr unsigned kSerial = 0xB00012;

inline std::string pin(const std::string& base, unsigned serial = kSerial)
{
    return PodBlockTest::podPin(base, serial);
}

class Tmbl4Fixture
    : public PodBlockTest::GenerationFixture<Weft::Blocks::Tmbl4::TMBL4InternalPlugin>
{
protected:
    Tmbl4Fixture() : GenerationFixture("FilterTMBL4", 4) {}
};

} // namespace Tmbl4Test
