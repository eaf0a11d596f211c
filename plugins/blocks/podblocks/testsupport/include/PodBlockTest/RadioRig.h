// What a pod block test runs on: simulated time, a radio controller model
// with generation-2 pods, and that controller offered to every pod block
// made meanwhile in place of the attached ones.
#pragma once

#include "PodBlockTest/FakeControllerFactory.h"
#include "Weft/Blocks/PodBlocks/ControllerSource.h"

#include "DeviceIOTest/SimulatedTime.h"
#include "RadioFake/FakeController.h"

#include <memory>
#include <string>
#include <vector>

namespace PodBlockTest
{

class RadioRig
{
public:
    // A controller of the generation and firmware; serial as its EEPROM holds it.
    explicit RadioRig(int generation = 2, int major = 1, int minor = 0, unsigned serial = 0x12);
    ~RadioRig();

    // A pod model resting on channel 0; its sample bytes are zero.
    RadioFake::FakePod& addPod(unsigned serial, int generation = 2, int hardwareType = 0,
                               int major = 2, int minor = 0);
    RadioFake::FakePod& pod(unsigned serial);
    // The controller falls silent (or speaks again); bytes it had sent and
    // the block did not read yet are lost.
    void silence(bool silent);
    // No controller attached from now on.
    void unplug() { _attached = false; }

    // The 4-byte bodies of the requests the block wrote since the last call.
    std::vector<std::string> requests();

    DeviceIOTest::SimulatedTime time;
    std::shared_ptr<RadioFake::FakeController> device;
    Poco::AutoPtr<FakeControllerFactory> factory;

private:
    bool _attached = true;
    Weft::Blocks::PodBlocks::ControllerSource::Scope _source;
};

// A request body: code, register number, 16-bit value.
std::string body(int code, int number, int value);

} // namespace PodBlockTest
