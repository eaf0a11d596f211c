/*
 * Lists the FT232R devices through the FTDI library, picks one by USB serial number, then opens it
 * and sets up the line. A search begins with a fresh list cut down to closed FT232R devices; a tty
 * name is turned into a serial number through sysfs, and the match is opened by that number. The
 * handle is stored as soon as the device opens, so a setting step that fails can close it again
 * through the same close() the destructor uses. The serial number of the last sole device is
 * shared by the whole process behind a mutex.
 */
#include "Hub/FT232Adapter.h"

#include "Hub/driver_status.h"
#include "Hub/serial_routines.h"

#include "Poco/DeviceIO/Ftd2xx/Ftd2xxDriver.h"
#include "Poco/DeviceIO/Serial/UsbSerialNumber.h"
#include "Util/Devices/DevicePath.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/Mutex.h>

#include <stdexcept>

namespace Hub
{
namespace
{

using Poco::DeviceIO::Ftd2xx::Ftd2xxDriver;

constexpr unsigned long kOk = 0;
constexpr unsigned long kOpenBySerialNumber = 1;

// Only for the log line. The value must equal one of the library's codes exactly: a mix of bits
// such as 0x0300 matches no case and prints None.
const char* flowName(unsigned value)
{
    switch (value)
    {
    case 0x0100:
        return "RTS_CTS";
    case 0x0200:
        return "DTR_DSR";
    case 0x0400:
        return "Xon_Xoff";
    default:
        return "None";
    }
}

const char* parityName(unsigned value)
{
    static const char* const names[] = {"N", "O", "E", "M", "S"};
    // The bound keeps the index inside the table: 4 gives "S", while 5 gives "?".
    return value < 5 ? names[value] : "?";
}

const char* typeName(unsigned long type)
{
    // The position in the table is the library's type number, so the order matters: index 5,
    // "FT_232R", is the type kTypeFt232r selects.
    static const char* const names[] = {"FT_BM",      "FT_AM",       "FT_100AX",   "FT_UNKNOWN",
                                        "FT_2232C",   "FT_232R",     "FT_2232H",   "FT_4232H",
                                        "FT_232H",    "FT_X_SERIES", "FT_4222H_0", "FT_4222H_1_2",
                                        "FT_4222H_3", "FT_4222_PROG"};
    return type < sizeof(names) / sizeof(names[0]) ? names[type] : "FT_UNKNOWN";
}

std::string flagsText(unsigned long flags)
{
    // Bit 0 tells open from closed and bit 1 the USB speed, so flags of 2 read "DEVICE_CLOSED,
    // High-speed USB".
    return std::string(flags & 1 ? "DEVICE_OPEN" : "DEVICE_CLOSED") + ", " +
           (flags & 2 ? "High-speed USB" : "Full-speed USB");
}

std::string sysfsRoot()
{
    return Poco::Environment::get("QB_SYSFS_ROOT", "/");
}

// Guarded by keptPortMutex: the last serial number getFt232Port found.
Poco::FastMutex keptPortMutex;
// Empty until a call has found exactly one device, and not cleared when that device goes away.
std::string keptPort;

} // namespace

FT232Adapter::~FT232Adapter()
{
    // Without this the library's handle would stay open after the object that knows it is gone.
    close();
}

int FT232Adapter::findAllFt232r(DeviceList& devices)
{
    // Callers may pass a used vector; its old entries are gone even when the listing fails.
    devices.clear();
    // Both loading the library and listing the devices can throw. The load failure is itself a
    // std::exception, so its handler has to come first to give its own message.
    try
    {
        const Poco::DeviceIO::Ftd2xx::Ftd2xxDeviceList list;
        for (std::size_t i = 0; i < list.count(); ++i)
        {
            const Device& device = list.at(i);
            // A device already held open, by an adapter in this process too, is left out, so a
            // search made while its port is in use does not find it.
            if (device.type == kTypeFt232r && !device.opened)
                devices.push_back(device);
        }
        return 0;
    }
    catch (const Poco::LibraryLoadException&)
    {
        driver_print_message(DRIVER_LOG_ERROR, "FT232Adapter::findAllFt232r(): Cannot load Ftd2xx "
                                               "module (library not available)");
    }
    catch (const std::exception& e)
    {
        driver_print_message(DRIVER_LOG_ERROR,
                             "FT232Adapter::findAllFt232r(): Cannot create device list (%s)",
                             e.what());
    }
    return -1;
}

std::optional<FT232Adapter::Device> FT232Adapter::getInterfaceByComPort(const DeviceList& devices,
                                                                        const std::string& portName)
{
    if (portName.empty())
        return std::nullopt;
    const std::string serial =
        Poco::DeviceIO::Serial::usbSerialNumberOf(sysfsRoot(), Util::Devices::devicePath(portName));
    // A tty with no USB serial number must stop here, or the empty text would match a listed
    // device whose own serial number is empty.
    if (serial.empty())
        return std::nullopt;
    for (const Device& device : devices)
        if (device.serialNumber == serial)
            return device;
    return std::nullopt;
}

bool FT232Adapter::isFt232Available(const std::string& portName)
{
    DeviceList devices;
    // A failed listing and an empty list both answer false, which makes SmartUartAdapter fall back
    // to the tty.
    if (findAllFt232r(devices) != 0)
        return false;
    if (devices.empty())
    {
        driver_print_message(DRIVER_LOG_DEBUG, "FT232Adapter::isFt232Available(): No FT232 "
                                               "available !");
        return false;
    }
    if (getInterfaceByComPort(devices, portName))
        return true;
    driver_print_message(DRIVER_LOG_DEBUG,
                         "FT232Adapter::isFt232Available(): port %s was not assigned to any FT232 "
                         "device !",
                         portName.c_str());
    return false;
}

std::string FT232Adapter::getFt232Port()
{
    DeviceList devices;
    Poco::FastMutex::ScopedLock lock(keptPortMutex);
    // With one device "A1" the call keeps and answers "A1"; if a second is then connected, the
    // size is 2 and the answer is still "A1". Before the first success the answer is empty.
    if (findAllFt232r(devices) == 0)
    {
        if (devices.size() == 1)
            keptPort = devices.front().serialNumber;
        else if (devices.size() > 1)
            driver_print_message(DRIVER_LOG_DEBUG,
                                 "FT232Adapter::getFt232Port(): There are %d FT232R devices "
                                 "connected. Don't know which one to choose !",
                                 static_cast<int>(devices.size()));
    }
    // The returned copy is made before the lock is released, so another thread cannot change the
    // string halfway through.
    return keptPort;
}

int FT232Adapter::open(const Ft232PortSetting& setting)
{
    DeviceList devices;
    if (findAllFt232r(devices) != 0)
        return -1;
    for (std::size_t i = 0; i < devices.size(); ++i)
    {
        const Device& d = devices[i];
        // The format takes int and unsigned arguments, hence the casts. The text from flagsText()
        // is a temporary that lives until the call returns, so its c_str() stays valid.
        driver_print_message(DRIVER_LOG_DEBUG,
                             "FT232Adapter detected device [%d]:\n   Flags= 0x%x (%s)\n   Type= "
                             "%s\n   ID= 0x%x\n   SerialNumber= %s\n   Description= %s",
                             static_cast<int>(i), static_cast<unsigned>(d.flags),
                             flagsText(d.flags).c_str(), typeName(d.type),
                             static_cast<unsigned>(d.id), d.serialNumber.c_str(),
                             d.description.c_str());
    }
    if (devices.empty())
    {
        driver_print_message(DRIVER_LOG_ERROR, "FT232Adapter::open(): No FT232 available !");
        return -1;
    }
    std::optional<Device> chosen;
    if (!setting.serialNumber.empty())
    {
        // A serial number takes precedence over the port name. The loop has no break, so among
        // equal serial numbers the last is taken, whereas the port lookup takes the first.
        for (const Device& d : devices)
            if (d.serialNumber == setting.serialNumber)
                chosen = d;
    }
    else
        chosen = getInterfaceByComPort(devices, setting.portName);
    if (!chosen)
    {
        driver_print_message(DRIVER_LOG_ERROR, "FT232Adapter::open(): None of the connected "
                                               "devices was assigned the requested COM port !");
        return -1;
    }
    return openAndConfigure(*chosen, setting);
}

int FT232Adapter::openAndConfigure(const Device& device, const Ft232PortSetting& s)
{
    Ftd2xxDriver* driver = nullptr;
    try
    {
        // Fetched before close(), so when the library cannot be had the call fails with an earlier
        // handle left as it was.
        driver = Ftd2xxDriver::instance();
    }
    catch (const std::exception&)
    {
        driver_print_message(DRIVER_LOG_ERROR, "FT232Adapter: Failed to open interface!");
        return -1;
    }
    close();
    // The default settings on port ttyUSB0 log "Opening ttyUSB0 2000000 8N1 None". A stopBits
    // value other than 2 prints as 1.
    driver_print_message(
        DRIVER_LOG_DEBUG, "FT232Adapter::openAndConfigure(): Opening %s %d %d%s%s %s",
        s.portName.empty() ? s.serialNumber.c_str() : s.portName.c_str(),
        static_cast<int>(s.baudRate), static_cast<int>(s.dataBits), parityName(s.parity),
        s.stopBits == 2 ? "2" : "1", flowName(s.flowControl));
    void* handle = nullptr;
    // Opening by serial number rather than by list position means that plugging in another device
    // since the listing cannot shift the choice. The cast is there because the library takes a
    // non-const pointer.
    if (driver->FT_OpenEx(const_cast<char*>(device.serialNumber.c_str()), kOpenBySerialNumber,
                          &handle) != kOk)
    {
        driver_print_message(DRIVER_LOG_ERROR, "FT232Adapter: Failed to open interface!");
        return -1;
    }
    // Stored before any setting is made, because fail() relies on close(), which does nothing
    // while _handle is null.
    _handle = handle;
    driver->FT_ResetDevice(handle);
    // Each step's failure is logged, then the device is closed again.
    auto fail = [&](const char* format, long value)
    {
        // Messages without a %d simply ignore the value, so their callers pass 0.
        driver_print_message(DRIVER_LOG_ERROR, format, static_cast<int>(value));
        close();
        return -1;
    };
    if (driver->FT_SetLatencyTimer(handle, static_cast<unsigned char>(s.latencyMs)) != kOk)
        return fail("FT232Adapter::openAndConfigure(): Failed to set latency timer", 0);
    // Both ends are allowed: 183 and 3000000 pass, while 182 and 3000001 close the device again.
    if (s.baudRate < 183 || s.baudRate > 3000000)
        return fail("FT232Adapter::openAndConfigure(): %d baud rate is unsupported", s.baudRate);
    if (driver->FT_SetBaudRate(handle, s.baudRate) != kOk)
        return fail("FT232Adapter::openAndConfigure(): Failed to set baudrate at %d bps",
                    s.baudRate);
    if (driver->FT_SetDataCharacteristics(handle, static_cast<unsigned char>(s.dataBits),
                                          static_cast<unsigned char>(s.stopBits),
                                          static_cast<unsigned char>(s.parity)) != kOk)
        return fail("FT232Adapter::openAndConfigure(): Failed to set data characteristics", 0);
    // The size must be a whole number of 64-byte units: 65536 is 1024 of them and passes, while
    // 100 leaves 36 over and fails. The out size is handed on unchecked.
    if (s.usbInSize < 64 || s.usbInSize > 65536 || s.usbInSize % 64 != 0)
        return fail("FT232Adapter::openAndConfigure(): %d bytes read buffer size is unsupported",
                    s.usbInSize);
    if (driver->FT_SetUSBParameters(handle, s.usbInSize, s.usbOutSize) != kOk)
        return fail("FT232Adapter: Failed to set USB parameters", 0);
    if (driver->FT_SetFlowControl(handle, s.flowControl, s.xon, s.xoff) != kOk)
        return fail("FT232Adapter::openAndConfigure(): Failed to set flow control ", 0);
    // Blocks the caller for half a second, on success only; the failing paths return before it.
    os_sleep_ms(500);
    return 0;
}

int FT232Adapter::close()
{
    // Tested before the driver is asked for, so destroying an adapter that was never opened does
    // not touch the library.
    if (_handle == nullptr)
        return 0;
    Ftd2xxDriver* driver = Ftd2xxDriver::instance();
    driver->FT_ResetDevice(_handle);
    // With _handle still set, isOpen() goes on answering true and a later close() tries again.
    if (driver->FT_Close(_handle) != kOk)
        return -1;
    _handle = nullptr;
    os_sleep_ms(100);
    return 0;
}

} // namespace Hub
