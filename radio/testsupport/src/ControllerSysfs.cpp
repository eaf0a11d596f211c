/*
 * Registers a fake USB serial device in the test's sysfs and returns its device node's path; n 0
 * gives USB device 1-1 and ttyACM0.
 */
#include "RadioFake/ControllerSysfs.h"

namespace RadioFake
{

std::string addController(DeviceIOTest::FakeSysfs& sysfs, int n, const std::string& devicePath)
{
    const std::string usb = "1-" + std::to_string(n + 1);
    const std::string tty = "ttyACM" + std::to_string(n);
    sysfs.tty(tty, sysfs.interfaceOf(sysfs.usbDevice(usb, "0483", "a027"), usb + ":1.0"));
    sysfs.devNode(tty, devicePath);
    return sysfs.root() + "/dev/" + tty;
}

} // namespace RadioFake
