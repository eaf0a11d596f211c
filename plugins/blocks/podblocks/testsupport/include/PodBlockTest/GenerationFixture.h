// What the tests of a pod generation block share: its plug-in installed from
// the test program itself (so that it meets the rig's controller), the radio
// rig, a block made listing some pods, and helpers for pin names and pod
// EEPROM values (payload bytes: DeviceIOTest::fromHex; table rows:
// BlockTest::readCsvRows and BlockTest::row).
#pragma once

#include "PodBlockTest/RadioRig.h"

#include "BlockTest/BlockHarness.h"
#include "RadioFake/FakePod.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace PodBlockTest
{

// "3a#0xA00012".
std::string podPin(const std::string& base, unsigned serial);
// "A00012 A00013", as the "serial" property takes it.
std::string serialText(const std::vector<unsigned>& serials);
// A double as the pod EEPROM holds it: four words, most significant first.
void storeEepromDouble(RadioFake::FakePod& pod, int address, double value);
double storedEepromDouble(RadioFake::FakePod& pod, int address);

template <class Plugin> class GenerationFixture : public ::testing::Test
{
protected:
    // type: the block type; generation: of the pods the rig gets; frequency:
    // the block's rate property.
    GenerationFixture(std::string type, int generation, std::string frequency = "Frequency")
        : harness(std::make_unique<Plugin>()), _type(std::move(type)), _generation(generation),
          _frequency(std::move(frequency))
    {
    }

    // A block listing the serials, its pins linked; connected and
    // streaming when asked. Pods that are not on the rig yet are added.
    BlockTest::TestedBlock& block(const std::vector<unsigned>& serials, bool connect = true,
                                  bool stream = true, int frequency = 200)
    {
        for (unsigned serial : serials)
            if (!rig.device->pod(serial))
                rig.addPod(serial, _generation);
        BlockTest::TestedBlock& made = harness.create(_type, "pods" + std::to_string(++_made));
        made.set(_frequency, frequencyText(frequency));
        made.set("serial", serialText(serials));
        made.linkNewPins();
        if (connect)
            made.set("connection", "1");
        if (stream)
            made.set("transmission", "1");
        return made;
    }

    // Passes until the output flushes; false when it does not within 20 passes.
    bool passUntilFlushed(BlockTest::TestedBlock& tested, const std::string& output)
    {
        for (int pass = 0; pass < 20; ++pass)
        {
            harness.pass();
            if (tested.output(output))
                return true;
        }
        return false;
    }

    // Sets "transmission": with a kind, the start must be refused with that
    // exception and message and "transmission" stays 0; without, it starts.
    static void expectStart(BlockTest::TestedBlock& tested, const char* kind,
                            const std::string& message)
    {
        if (kind)
        {
            BlockTest::expectFailure([&] { tested.set("transmission", "1"); }, kind, message);
            EXPECT_EQ(tested.get("transmission"), "0");
        }
        else
        {
            tested.set("transmission", "1");
            EXPECT_EQ(tested.get("transmission"), "1");
        }
    }

    // The text of the rate property for a rate in Hz.
    virtual std::string frequencyText(int hz) const { return std::to_string(hz); }

    RadioRig rig;
    BlockTest::BlockHarness harness;

private:
    std::string _type;
    int _generation;
    std::string _frequency;
    int _made = 0;
};

} // namespace PodBlockTest
