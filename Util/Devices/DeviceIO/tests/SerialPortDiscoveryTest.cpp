#include "Poco/DeviceIO/Serial/SerialChannel.h"
#include "Poco/DeviceIO/Serial/SerialPortInfo.h"
#include "Poco/DeviceIO/Serial/SerialPortList.h"
#include "Poco/DeviceIO/Serial/VirtualSerialPortEnum.h"

#include "DeviceIOTest/FakeSysfs.h"
#include "PtyTest/PtyPair.h"
#include "TestSupport.h"

#include <Poco/AutoPtr.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

using DeviceIOTest::FakeSysfs;
using Poco::DeviceIO::Serial::listSerialPorts;
using Poco::DeviceIO::Serial::SerialPortInfo;
using Poco::DeviceIO::Serial::SerialPortList;
using Poco::DeviceIO::Serial::VirtualSerialPortEnum;
namespace fs = std::filesystem;

namespace
{

std::vector<std::string> portNames(const VirtualSerialPortEnum& ports)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < ports.count(); ++i)
        names.push_back(ports.at(i).portName);
    return names;
}

constexpr int kVendor = 0x0483;
constexpr int kProduct = 0xA027;

} // namespace

TEST(VirtualSerialPortEnumTest, ListsTheTtysOfMatchingUsbDevices)
{
    struct Case
    {
        const char* name;
        void (*build)(FakeSysfs&);
        std::vector<std::string> ttys;
    };
    const Case cases[] = {
        {"an interface with a tty",
         [](FakeSysfs& t)
         { t.tty("ttyACM0", t.interfaceOf(t.usbDevice("1-1", "0483", "a027"), "1-1:1.0")); },
         {"ttyACM0"}},
        {"identifiers in capitals",
         [](FakeSysfs& t)
         { t.tty("ttyACM0", t.interfaceOf(t.usbDevice("1-1", "0483", "A027"), "1-1:1.0")); },
         {"ttyACM0"}},
        {"a port below the interface",
         [](FakeSysfs& t) {
             t.tty("ttyUSB0",
                   t.interfaceOf(t.usbDevice("1-2", "0483", "a027"), "1-2:1.0") / "ttyUSB0");
         },
         {"ttyUSB0"}},
        {"another vendor",
         [](FakeSysfs& t)
         { t.tty("ttyACM0", t.interfaceOf(t.usbDevice("1-1", "0403", "a027"), "1-1:1.0")); },
         {}},
        {"another product",
         [](FakeSysfs& t)
         { t.tty("ttyACM0", t.interfaceOf(t.usbDevice("1-1", "0483", "a028"), "1-1:1.0")); },
         {}},
        {"an interface without a tty",
         [](FakeSysfs& t) { t.interfaceOf(t.usbDevice("1-1", "0483", "a027"), "1-1:1.0"); },
         {}},
        {"an unreadable vendor",
         [](FakeSysfs& t)
         { t.tty("ttyACM0", t.interfaceOf(t.usbDevice("1-1", "<dir>", "a027"), "1-1:1.0")); },
         {}},
        {"no product file",
         [](FakeSysfs& t)
         { t.tty("ttyACM0", t.interfaceOf(t.usbDevice("1-1", "0483", ""), "1-1:1.0")); },
         {}},
        {"a vendor that is no number",
         [](FakeSysfs& t)
         { t.tty("ttyACM0", t.interfaceOf(t.usbDevice("1-1", "04x3", "a027"), "1-1:1.0")); },
         {}},
        {"a tty without a device", [](FakeSysfs& t) { t.virtualTty("ttyACM0"); }, {}},
        {"an empty root", [](FakeSysfs&) {}, {}},
        {"two matching devices and one other, in name order",
         [](FakeSysfs& t)
         {
             t.tty("ttyACM1", t.interfaceOf(t.usbDevice("1-3", "0483", "a027"), "1-3:1.0"));
             t.tty("ttyACM0", t.interfaceOf(t.usbDevice("1-1", "0483", "a027"), "1-1:1.0"));
             t.tty("ttyUSB0", t.interfaceOf(t.usbDevice("1-2", "0403", "6001"), "1-2:1.0"));
         },
         {"ttyACM0", "ttyACM1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeSysfs tree;
        c.build(tree);
        std::vector<std::string> expected;
        for (const std::string& tty : c.ttys)
            expected.push_back(tree.root() + "/dev/" + tty);
        const VirtualSerialPortEnum ports(kVendor, kProduct, "any maker", "any text", tree.root());
        EXPECT_EQ(portNames(ports), expected);
        for (std::size_t i = 0; i < ports.count(); ++i)
        {
            EXPECT_EQ(ports.at(i).description, "");
            // No device node exists in the fake tree: the port cannot be opened.
            EXPECT_TRUE(ports.at(i).inUse);
        }
        EXPECT_THROW(ports.at(ports.count()), std::out_of_range);
    }
}

TEST(SerialPortInfoTest, ListsEveryTtyWithItsUsbDevicesIdsAndTexts)
{
    FakeSysfs tree;
    const auto ftdi = tree.usbDevice("1-2", "0403", "6001");
    tree.deviceFile(ftdi, "serial", "A50285BI");
    tree.deviceFile(ftdi, "product", "FT232R USB UART");
    tree.tty("ttyUSB0", tree.interfaceOf(ftdi, "1-2:1.0") / "ttyUSB0");
    // No serial number, no product text.
    tree.tty("ttyACM0", tree.interfaceOf(tree.usbDevice("1-1", "0483", "A027"), "1-1:1.0"));
    // A board's own port, no USB device; unreadable ids count as none.
    tree.tty("ttyS0", std::filesystem::path(tree.root()) / "sys/devices/platform/serial8250/tty");
    tree.tty("ttyACM1", tree.interfaceOf(tree.usbDevice("1-3", "<dir>", "a027"), "1-3:1.0"));
    tree.virtualTty("tty1");

    struct Row
    {
        std::string tty;
        bool isUsb;
        unsigned vendor, product;
        std::string serial, text;
    };
    std::vector<Row> rows;
    for (const SerialPortInfo& port : listSerialPorts(tree.root()))
    {
        EXPECT_EQ("/dev/" + port.tty, port.devicePath);
        rows.push_back(
            {port.tty, port.isUsb, port.vendorId, port.productId, port.serialNumber, port.product});
    }
    const std::vector<Row> expected = {
        {"ttyACM0", true, 0x0483, 0xa027, "", ""},
        {"ttyACM1", false, 0, 0, "", ""},
        {"ttyS0", false, 0, 0, "", ""},
        {"ttyUSB0", true, 0x0403, 0x6001, "A50285BI", "FT232R USB UART"},
    };
    ASSERT_EQ(expected.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(expected[i].tty);
        EXPECT_EQ(expected[i].tty, rows[i].tty);
        EXPECT_EQ(expected[i].isUsb, rows[i].isUsb);
        EXPECT_EQ(expected[i].vendor, rows[i].vendor);
        EXPECT_EQ(expected[i].product, rows[i].product);
        EXPECT_EQ(expected[i].serial, rows[i].serial);
        EXPECT_EQ(expected[i].text, rows[i].text);
    }
    EXPECT_TRUE(listSerialPorts(tree.root() + "/none").empty());
}

TEST(VirtualSerialPortEnumTest, ARootWithTrailingSlashGivesTheSameNames)
{
    FakeSysfs tree;
    tree.tty("ttyACM0", tree.interfaceOf(tree.usbDevice("1-1", "0483", "a027"), "1-1:1.0"));
    const VirtualSerialPortEnum ports(kVendor, kProduct, "", "", tree.root() + "/");
    EXPECT_EQ(portNames(ports), std::vector<std::string>{tree.root() + "/dev/ttyACM0"});
}

TEST(VirtualSerialPortEnumTest, APortHeldByAChannelIsInUse)
{
    PtyTest::PtyPair pty;
    FakeSysfs tree;
    tree.tty("ttyACM0", tree.interfaceOf(tree.usbDevice("1-1", "0483", "a027"), "1-1:1.0"));
    tree.devNode("ttyACM0", pty.slavePath());
    const std::string port = tree.root() + "/dev/ttyACM0";

    EXPECT_FALSE(Poco::DeviceIO::Serial::isPortInUse(port));
    {
        Poco::AutoPtr<Poco::DeviceIO::Serial::SerialConfig> config =
            new Poco::DeviceIO::Serial::SerialConfig(port, 115200, 8, 'N', 0, 0, 0, 0x13, 0x19,
                                                     false, 4, 4096, 200);
        Poco::AutoPtr<Poco::DeviceIO::Serial::SerialChannel> holder =
            new Poco::DeviceIO::Serial::SerialChannel(config);
        const VirtualSerialPortEnum ports(kVendor, kProduct, "", "", tree.root());
        ASSERT_EQ(ports.count(), 1u);
        EXPECT_EQ(ports.at(0).portName, port);
        EXPECT_TRUE(ports.at(0).inUse);
    }
    const VirtualSerialPortEnum ports(kVendor, kProduct, "", "", tree.root());
    ASSERT_EQ(ports.count(), 1u);
    EXPECT_FALSE(ports.at(0).inUse);
    EXPECT_TRUE(Poco::DeviceIO::Serial::isPortInUse(tree.root() + "/dev/ttyACM9"));
}

TEST(SerialPortListTest, ListsTtysWithADeviceAndBluetoothLinksInOrder)
{
    FakeSysfs tree;
    tree.tty("ttyUSB0",
             tree.interfaceOf(tree.usbDevice("1-2", "0403", "6001"), "1-2:1.0") / "ttyUSB0");
    tree.tty("ttyS0", fs::path(tree.root()) / "sys/devices/platform/serial8250");
    tree.tty("ttyACM0", tree.interfaceOf(tree.usbDevice("1-1", "0483", "a027"), "1-1:1.0"));
    tree.virtualTty("tty1");
    tree.virtualTty("rfcomm0");
    tree.devNode("rfcomm1");
    tree.devNode("rfcomm0");
    tree.devNode("tty1");
    const std::string dev = tree.root() + "/dev/";
    const std::vector<std::string> expected = {dev + "rfcomm0", dev + "rfcomm1", dev + "ttyACM0",
                                               dev + "ttyS0", dev + "ttyUSB0"};
    EXPECT_EQ(SerialPortList(tree.root()).names(), expected);
}

TEST(SerialPortListTest, AnEmptyRootListsNothing)
{
    TestSupport::TempDir empty;
    EXPECT_TRUE(SerialPortList(empty.file("none")).names().empty());
}
