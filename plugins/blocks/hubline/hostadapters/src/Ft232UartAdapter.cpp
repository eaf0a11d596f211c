/*
 * Runs the hub's byte stream on an FT232R. The constructor and setters only fill in the settings,
 * which take effect at the next open(); that call leaves finding and configuring the device to
 * FT232Adapter, then adds time-outs and RTS. Reads and writes go straight to the library with the
 * handle FT232Adapter holds.
 */
#include "Hub/Ft232UartAdapter.h"

#include "Hub/driver_status.h"

#include "Poco/DeviceIO/Ftd2xx/Ftd2xxDriver.h"

namespace Hub
{

using Poco::DeviceIO::Ftd2xx::Ftd2xxDriver;

Ft232UartAdapter::Ft232UartAdapter(const std::string& portName, const std::string& serialNumber)
{
    _setting.portName = portName;
    // Dropped when a port is named, because FT232Adapter::open() looks at the serial number first
    // and would then ignore the port.
    _setting.serialNumber = portName.empty() ? serialNumber : std::string();
}

Ft232UartAdapter::~Ft232UartAdapter()
{
    close();
}

namespace
{

const char* portOf(const Ft232PortSetting& setting)
{
    return setting.portName.empty() ? setting.serialNumber.c_str() : setting.portName.c_str();
}

} // namespace

void Ft232UartAdapter::open()
{
    if (_device.open(_setting) != 0)
    {
        driver_print_message(DRIVER_LOG_ERROR, "Ft232UartAdapter: cannot open port %s",
                             portOf(_setting));
        throw OpenExcept();
    }
    Ftd2xxDriver* driver = Ftd2xxDriver::instance();
    // Both time-outs are 100 ms; RTS is raised only once they are set.
    if (driver->FT_SetTimeouts(_device.getHandle(), 100, 100) != 0 ||
        driver->FT_SetRts(_device.getHandle()) != 0)
    {
        driver_print_message(DRIVER_LOG_ERROR,
                             "Ft232UartAdapter: cannot set time-outs and RTS on port %s",
                             portOf(_setting));
        throw ConfigExcept();
    }
}

void Ft232UartAdapter::close()
{
    _device.close();
}

void Ft232UartAdapter::setFlowControl(int mode)
{
    // Indexed by mode, so the order must follow the kFlow constants: mode 1 gives 0x0400 and mode
    // 2 gives 0x0100.
    static const std::uint16_t values[] = {0x0000, 0x0400, 0x0100, 0x0200};
    if (mode >= kFlowNone && mode <= kFlowDtrDsr)
        _setting.flowControl = values[mode];
}

int Ft232UartAdapter::read(std::uint8_t* buffer, std::uint32_t capacity)
{
    Ftd2xxDriver* driver = Ftd2xxDriver::instance();
    unsigned long waiting = 0;
    // The open test comes first so that a null handle does not reach the library.
    if (!_device.isOpen() || driver->FT_GetQueueStatus(_device.getHandle(), &waiting) != 0)
    {
        driver_print_message(DRIVER_LOG_ERROR, "Ft232UartAdapter::read(): failed to read %u bytes",
                             capacity);
        throw TransportExcept();
    }
    if (waiting == 0)
        return 0;
    unsigned long got = 0;
    // Asking only for queued bytes keeps FT_Read from waiting: with 300 waiting and room for 64 it
    // asks for 64, and the rest stay queued.
    const unsigned long asked = waiting < capacity ? waiting : capacity;
    if (driver->FT_Read(_device.getHandle(), buffer, asked, &got) != 0)
        return -1;
    return static_cast<int>(got);
}

int Ft232UartAdapter::write(const std::uint8_t* buffer, std::uint32_t length)
{
    Ftd2xxDriver* driver = Ftd2xxDriver::instance();
    unsigned long written = 0;
    if (!_device.isOpen() ||
        driver->FT_Write(_device.getHandle(), const_cast<std::uint8_t*>(buffer), length,
                         &written) != 0)
    {
        driver_print_message(DRIVER_LOG_ERROR,
                             "Ft232UartAdapter::write(): failed to write %u bytes", length);
        throw TransportExcept();
    }
    // May be less than length when the write timed out partway.
    return static_cast<int>(written);
}

} // namespace Hub
