// A generation-2 radio controller as sysfs shows it, under a fake root.
#pragma once

#include "DeviceIOTest/FakeSysfs.h"

#include <string>

namespace RadioFake
{

// Adds USB device, interface and tty number n (ttyACM<n>) of a 0483:a027
// controller whose device node links to devicePath (a peer's pty slave);
// returns the port name the enumeration gives for it.
std::string addController(DeviceIOTest::FakeSysfs& sysfs, int n, const std::string& devicePath);

} // namespace RadioFake
