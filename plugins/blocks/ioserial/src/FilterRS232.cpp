/*
 * Moves bytes through one serial::Serial port, one direction in each pass: a waiting request is
 * written, and without one a chunk is read and handed to the output.
 */
#include "Weft/Blocks/IoSerial/FilterRS232.h"

#include "Util/Devices/DevicePath.h"
#include "serial/Serial.h"

namespace Weft
{
namespace Blocks
{

FilterRS232::FilterRS232(const std::string& name)
    : SerialLinkBlock(name, {Input::NotBlocking, true})
{
}

FilterRS232::~FilterRS232()
{
    // Closed here because the base destructor can no longer reach this class's override.
    closePort();
}

void FilterRS232::transfer()
{
    std::string request;
    if (takeRequest(request))
        _port->write(request); // a pass that writes does not read
    else
        deliver(_port->read(maxFrameSize()));
}

void FilterRS232::openPort()
{
    const auto timeout = static_cast<std::uint32_t>(this->timeout());
    serial::PortTimeouts timeouts;
    // With no limit between bytes, a read is bounded by its total time and the frame size.
    timeouts.betweenBytes = serial::PortTimeouts::kNoGapLimit;
    timeouts.readTotal = timeout;
    timeouts.writeTotal = timeout;
    // 8 data bits, no parity, one stop bit, no handshake.
    _port = std::make_unique<serial::Serial>(Util::Devices::devicePath(portName()),
                                             static_cast<std::uint32_t>(baudrate()), timeouts, 8, 0,
                                             1, 0);
}

void FilterRS232::closePort()
{
    _port.reset();
}

} // namespace Blocks
} // namespace Weft
