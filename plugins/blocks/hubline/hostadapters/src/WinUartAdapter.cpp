/*
 * Runs the hub's byte stream on a tty through the serial routines. Port name, rate and flow
 * control are only remembered until open(), which closes an earlier port, opens the new one,
 * waits, purges it and sets the time-outs; reads and writes then use that port. The Variant given
 * at construction lets a subclass change the log text and time-out rules without its own open().
 */
#include "Hub/WinUartAdapter.h"

#include "Hub/driver_status.h"

#include "Util/Devices/DevicePath.h"

namespace Hub
{
namespace
{

const char* flowName(int mode)
{
    switch (mode)
    {
    case UartHostAdapter::kFlowXonXoff:
        return "Xon_Xoff";
    case UartHostAdapter::kFlowRtsCts:
        return "RTS_CTS";
    default:
        return "None";
    }
}

} // namespace

WinUartAdapter::WinUartAdapter(const std::string& portName)
    : WinUartAdapter(portName, Variant{"WinUartAdapter::open(): cannot open port %s", 32, true})
{
}

WinUartAdapter::WinUartAdapter(const std::string& portName, const Variant& variant)
    : _variant(variant)
{
    setPortName(portName);
}

void WinUartAdapter::setPortName(const std::string& portName)
{
    // An empty name stays empty instead of being made into a path under /dev.
    _portName = portName.empty() ? portName : Util::Devices::devicePath(portName);
}

WinUartAdapter::~WinUartAdapter()
{
    // During destruction this runs the class's own close(), even if a subclass overrides it.
    close();
}

void WinUartAdapter::setFlowControl(int mode)
{
    // DTR/DSR, mode 3, is ignored here and the earlier mode stays.
    if (mode == kFlowNone || mode == kFlowXonXoff || mode == kFlowRtsCts)
        _flowControl = mode;
}

void WinUartAdapter::open()
{
    close();
    driver_print_message(DRIVER_LOG_DEBUG, "WinUartAdapter::open(): Opening %s %d 8N1 %s",
                         _portName.c_str(), static_cast<int>(_baudRate), flowName(_flowControl));
    // No flow control switches a handshake an earlier open set off again.
    _port = serial_open(_portName.c_str(), static_cast<int>(_baudRate), 0,
                        _flowControl == kFlowNone ? SERIAL_FLOW_OFF : _flowControl);
    if (_port == nullptr)
    {
        driver_print_message(DRIVER_LOG_ERROR, _variant.openFailure, _portName.c_str());
        throw OpenExcept();
    }
    os_sleep_ms(500);
    // Done after the wait, so that what arrived during that half second is dropped too.
    serial_purge(_port);
    // Reads take what is waiting; writes may take 1 ms a byte plus the constant.
    const serial_timeouts timeouts{SERIAL_READ_NO_WAIT, 0, 0, 0, 1, _variant.writeConstantMs};
    // A 100-byte write may take 100 + 32 = 132 ms here, or 100 ms with SerialImplHbx's constant of
    // 0. The time-outs are tried in either case; only the outcome of a failure depends on the
    // variant.
    if (serial_set_timeouts(_port, &timeouts) != 0 && _variant.timeoutsRequired)
        throw ConfigExcept();
}

void WinUartAdapter::close()
{
    // Lets open() and the destructor call this freely, without the 100 ms wait when nothing is
    // open.
    if (_port == nullptr)
        return;
    serial_close(_port);
    _port = nullptr;
    os_sleep_ms(100);
}

int WinUartAdapter::read(std::uint8_t* buffer, std::uint32_t capacity)
{
    const int count = serial_read(_port, buffer, static_cast<int>(capacity));
    if (count < 0)
    {
        driver_print_message(DRIVER_LOG_ERROR, "WinUartAdapter::read(): failed to read %u bytes",
                             capacity);
        throw TransportExcept();
    }
    return count;
}

int WinUartAdapter::write(const std::uint8_t* buffer, std::uint32_t length)
{
    if (serial_write(_port, buffer, static_cast<int>(length)) < 0)
    {
        driver_print_message(DRIVER_LOG_ERROR, "WinUartAdapter::write(): failed to write %u bytes",
                             length);
        throw TransportExcept();
    }
    return static_cast<int>(length);
}

} // namespace Hub
