// A serial-link block on a serial channel at 115200 baud with hardware
// handshake and 4096-byte queues; reads end at "max frame size" bytes or
// after "timeout" ms without a byte, writes wait at most "timeout" ms.
#pragma once

#include "Weft/Blocks/IoSerial/SerialLinkBlock.h"

#include "Poco/DeviceIO/Serial/SerialChannel.h"

#include <Poco/AutoPtr.h>

#include <string>

namespace Weft
{
namespace Blocks
{

class SerialChannelBlock : public SerialLinkBlock
{
protected:
    SerialChannelBlock(const std::string& name, Input input);
    ~SerialChannelBlock() override;

    // Throws what the channel throws.
    void write(const std::string& bytes);
    std::string readChunk();

private:
    void openPort() override;
    void closePort() override;
    bool hasPort() const override { return !_channel.isNull(); }

    Poco::AutoPtr<Poco::DeviceIO::Serial::SerialChannel> _channel;
};

} // namespace Blocks
} // namespace Weft
