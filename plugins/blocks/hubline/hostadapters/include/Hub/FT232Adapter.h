// The FT232R side of the hub's line, driven through the FTDI device library
// (the process-wide Ftd2xxDriver): finding the FT232R devices, matching a
// tty to one by its USB serial number, opening and configuring it. Failures
// are logged through the driver log and answered -1 or false.
#pragma once

#include "Poco/DeviceIO/Ftd2xx/Ftd2xxDeviceList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Hub
{

struct Ft232PortSetting
{
    std::string portName;
    // Set when the device is chosen by its serial number rather than its tty.
    std::string serialNumber;
    std::uint32_t baudRate = 2000000;
    std::uint32_t dataBits = 8;
    std::uint32_t stopBits = 0; // one stop bit
    std::uint32_t parity = 0;   // none
    std::uint16_t flowControl = 0;
    std::uint8_t xon = 0;
    std::uint8_t xoff = 0;
    std::uint32_t latencyMs = 1;
    std::uint32_t usbOutSize = 0;
    std::uint32_t usbInSize = 65536;
};

class FT232Adapter
{
public:
    using Device = Poco::DeviceIO::Ftd2xx::Ftd2xxDeviceList::Entry;
    using DeviceList = std::vector<Device>;

    static constexpr unsigned long kTypeFt232r = 5;

    FT232Adapter() = default;
    ~FT232Adapter();
    FT232Adapter(const FT232Adapter&) = delete;
    FT232Adapter& operator=(const FT232Adapter&) = delete;

    // The FT232R devices no program holds open; 0, or -1 when the library is
    // missing or cannot list.
    static int findAllFt232r(DeviceList& devices);
    // The listed device behind the port: the one whose serial number is the
    // USB serial number sysfs gives the port's tty (under QB_SYSFS_ROOT when set).
    static std::optional<Device> getInterfaceByComPort(const DeviceList& devices,
                                                       const std::string& portName);
    static bool isFt232Available(const std::string& portName);
    // The serial number of the only FT232R connected; an earlier answer when
    // this call finds none or several.
    static std::string getFt232Port();

    int open(const Ft232PortSetting& setting);
    int openAndConfigure(const Device& device, const Ft232PortSetting& setting);
    // -1 when the library fails to close, the handle kept.
    int close();

    bool isOpen() const { return _handle != nullptr; }
    void* getHandle() const { return _handle; }

private:
    void* _handle = nullptr;
};

} // namespace Hub
