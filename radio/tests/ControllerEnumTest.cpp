#include "Tidelink/ControllerEnum.h"
#include "Tidelink/ControllerV2.h"
#include "Tidelink/ControllerV2Factory.h"
#include "Tidelink/Protocol.h"

#include "DeviceIOTest/FakeSysfs.h"
#include "FakeFtd2xx/FakeLibrary.h"
#include "RadioFake/ControllerSysfs.h"
#include "RadioFake/FtdiPeer.h"
#include "RadioFake/PtyPeer.h"

#include <Poco/Any.h>
#include <gtest/gtest.h>

#include <memory>

using Tidelink::ControllerEnum;

namespace
{

std::vector<std::string> listed(const ControllerEnum& controllers)
{
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < controllers.size(); ++i)
    {
        auto factory = controllers.get(i);
        const Poco::Any port = factory->getProperty("PortName");
        entries.push_back(
            std::to_string(factory->getGeneration()) + " " +
            (port.empty() ? factory->getDeviceName() : Poco::AnyCast<std::string>(port)));
    }
    return entries;
}

class ControllerEnumTest : public ::testing::Test
{
protected:
    ControllerEnumTest() { _ftdi.select(); }

    std::string addPeer()
    {
        _peers.push_back(std::make_unique<RadioFake::PtyPeer>(
            std::make_shared<RadioFake::FakeController>(2, 1, 0, 0xA12345)));
        return RadioFake::addController(_sysfs, static_cast<int>(_peers.size()) - 1,
                                        _peers.back()->slavePath());
    }

    FakeFtd2xx::FakeLibrary _ftdi;
    DeviceIOTest::FakeSysfs _sysfs;
    std::vector<std::unique_ptr<RadioFake::PtyPeer>> _peers;
};

} // namespace

TEST_F(ControllerEnumTest, ListsFreeControllersWithTheSecondGenerationFirst)
{
    _ftdi.configure({{"FT1", "Radio controller"}, {"FT2", "Radio controller", 1}});
    const std::string held = addPeer();
    const std::string free = addPeer();
    Poco::AutoPtr<Poco::DeviceIO::Channel> holder =
        Poco::AutoPtr<Tidelink::ControllerFactory>(new Tidelink::ControllerV2Factory(held, ""))
            ->createChannel();

    EXPECT_EQ(listed(ControllerEnum(true, _sysfs.root())),
              (std::vector<std::string>{"2 " + free, "1 FT1"}));
    EXPECT_EQ(listed(ControllerEnum(false, _sysfs.root())),
              (std::vector<std::string>{"2 " + held, "2 " + free, "1 FT1", "1 FT2"}));
}

TEST_F(ControllerEnumTest, NothingAttachedListsNothing)
{
    _ftdi.configure({});
    const ControllerEnum controllers(true, _sysfs.root());
    EXPECT_EQ(controllers.size(), 0u);
    EXPECT_THROW(controllers.get(0), std::out_of_range);
}

TEST_F(ControllerEnumTest, FactoriesDescribeTheirDevice)
{
    _ftdi.configure({{"FT1", "Radio controller"}});
    const std::string port = addPeer();
    const ControllerEnum controllers(true, _sysfs.root());
    ASSERT_EQ(controllers.size(), 2u);
    auto second = controllers.get(0);
    auto first = controllers.get(1);
    EXPECT_EQ(Poco::AnyCast<std::string>(second->getProperty("PortName")), port);
    EXPECT_EQ(Poco::AnyCast<int>(second->getProperty("VID")), 0x0483);
    EXPECT_EQ(Poco::AnyCast<int>(second->getProperty("PID")), 0xA027);
    EXPECT_EQ(Poco::AnyCast<int>(second->getProperty("Timeout")), 150);
    EXPECT_TRUE(second->getProperty("Foo").empty());
    EXPECT_EQ(Poco::AnyCast<int>(first->getProperty("VID")), 0x0403);
    EXPECT_EQ(Poco::AnyCast<int>(first->getProperty("PID")), 0x6001);
    EXPECT_EQ(Poco::AnyCast<int>(first->getProperty("Timeout")), 200);
    EXPECT_TRUE(first->getProperty("PortName").empty());
    EXPECT_EQ(first->getDeviceName(), "FT1");
}

TEST_F(ControllerEnumTest, ASecondGenerationControllerWorksOverItsPort)
{
    _ftdi.configure({});
    addPeer();
    _peers.back()->withController([](RadioFake::FakeController& device)
                                  { device.addPod(RadioFake::FakePod(2, 0xA00012, 0x12)); });
    auto factory = ControllerEnum(true, _sysfs.root()).get(0);
    Poco::AutoPtr<Tidelink::Protocol> protocol(new Tidelink::Protocol);
    protocol->setChannel(factory->createChannel());
    std::unique_ptr<Tidelink::Controller> controller(factory->createController(protocol.get()));

    EXPECT_EQ(controller->getSerialNumber(), 0xA12345u);
    EXPECT_EQ(controller->getHardwareType(), 5);
    controller->setRfChannel(6);
    controller->selectPod(0xA00012);
    EXPECT_EQ(_peers.back()->withController([](RadioFake::FakeController& device)
                                            { return device.rfCode(); }),
              0x12);
}

TEST_F(ControllerEnumTest, AFirstGenerationControllerWorksThroughTheFtdiDriver)
{
    _ftdi.configure({{"FT1", "Radio controller"}});
    auto device = std::make_shared<RadioFake::FakeController>(1, 2, 1);
    RadioFake::FtdiPeer peer(_ftdi, "FT1", device);
    auto factory = ControllerEnum(true, _sysfs.root()).get(0);
    Poco::AutoPtr<Tidelink::Protocol> protocol(new Tidelink::Protocol);
    protocol->setChannel(factory->createChannel());
    std::unique_ptr<Tidelink::Controller> controller(factory->createController(protocol.get()));

    EXPECT_EQ(controller->getHardwareType(), 2);
    controller->setFrequency(50);
    EXPECT_EQ(device->reg(Tidelink::Controller::TDMA_PERIOD), 625);
}
