// The Tumblet 2 block in a test flow, installed from the test program
// itself, on the radio rig's controller and generation-2 pod models.
#pragma once

#include "Weft/Blocks/Tmbl2/TMBL2InternalPlugin.h"

#include "PodBlockTest/GenerationFixture.h"

namespace Tmbl2Test
{

inline std::string pin(const std::string& base, unsigned serial = 0xA00012)
{
    return PodBlockTest::podPin(base, serial);
}

class Tmbl2Fixture
    : public PodBlockTest::GenerationFixture<Weft::Blocks::Tmbl2::TMBL2InternalPlugin>
{
protected:
    Tmbl2Fixture() : GenerationFixture("FilterTMBL2", 2) {}
};

} // namespace Tmbl2Test
