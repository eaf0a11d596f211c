// Without the FTDI library the ports are still listed. A program of its own:
// the driver, once created, stays for the process.
#include "Tidelink/ControllerEnum.h"

#include "DeviceIOTest/FakeSysfs.h"
#include "RadioFake/ControllerSysfs.h"
#include "RadioFake/PtyPeer.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(ControllerEnumWithoutFtdiTest, ListsTheSerialControllersStill)
{
    DeviceIOTest::FakeSysfs sysfs;
    ::setenv("QB_FTD2XX_LIBRARY", (sysfs.root() + "/missing/libftd2xx.so").c_str(), 1);
    RadioFake::PtyPeer peer(std::make_shared<RadioFake::FakeController>(2, 1, 0));
    const std::string port = RadioFake::addController(sysfs, 0, peer.slavePath());

    const Tidelink::ControllerEnum controllers(true, sysfs.root());
    ASSERT_EQ(controllers.size(), 1u);
    EXPECT_EQ(controllers.get(0)->getGeneration(), 2);
}
