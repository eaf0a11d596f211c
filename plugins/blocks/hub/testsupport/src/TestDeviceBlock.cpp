#include "HubTest/TestDeviceBlock.h"

#include "BlockTest/BlockHarness.h"
#include "Weft/Core/TimeSource.h"

#include <Poco/Exception.h>

namespace HubTest
{

namespace
{

std::unique_ptr<RecordingDeviceOps>& sharedDevice()
{
    static std::unique_ptr<RecordingDeviceOps> device = std::make_unique<RecordingDeviceOps>();
    return device;
}

} // namespace

TestDeviceBlock::TestDeviceBlock(const std::string& name) : BlockDevice(name, ".flash.m0.bin") {}

TestDeviceBlock::~TestDeviceBlock() = default;

void TestDeviceBlock::connectHostAdapter(Lock&)
{
    if (!hostAdapterFailure().empty())
        throw Poco::IOException(hostAdapterFailure());
    _client = std::make_unique<RecordingDeviceClient>(device());
}

void TestDeviceBlock::onSensorEvent(const SensorEvent* event)
{
    if (event)
    {
        seen.push_back(*event);
        seenAtMs.push_back(Weft::Core::TimeSource::current().monotonicMs());
    }
    BlockDevice::onSensorEvent(event);
}

void TestDeviceBlock::disconnectDevice(Lock&)
{
    ++disconnects;
    _client.reset();
}

RecordingDeviceOps& TestDeviceBlock::device()
{
    return *sharedDevice();
}

void TestDeviceBlock::resetDevice()
{
    sharedDevice() = std::make_unique<RecordingDeviceOps>();
    hostAdapterFailure().clear();
}

std::string& TestDeviceBlock::hostAdapterFailure()
{
    static std::string failure;
    return failure;
}

TestDeviceBlock& TestDeviceBlock::of(BlockTest::TestedBlock& block)
{
    return dynamic_cast<TestDeviceBlock&>(block.filter());
}

Hub::BlockSensor& sensorOf(BlockTest::TestedBlock& block)
{
    return dynamic_cast<Hub::BlockSensor&>(block.filter());
}

void link(Hub::BlockDevice& device, Hub::BlockSensor& sensor)
{
    device.getDeviceHandlePin().addTarget(sensor.getDeviceHandlePin());
}

} // namespace HubTest
