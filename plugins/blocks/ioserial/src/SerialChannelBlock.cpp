#include "Weft/Blocks/IoSerial/SerialChannelBlock.h"

#include "Poco/DeviceIO/Serial/SerialConfig.h"

#include <Poco/Exception.h>

#include <climits>

namespace Weft
{
namespace Blocks
{
namespace
{

constexpr int kBaudRate = 115200;
constexpr int kQueueSize = 4096;

} // namespace

SerialChannelBlock::SerialChannelBlock(const std::string& name, Input input)
    : SerialLinkBlock(name, {input, false})
{
}

SerialChannelBlock::~SerialChannelBlock()
{
    closePort();
}

void SerialChannelBlock::write(const std::string& bytes)
{
    // The channel counts bytes in an int.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        throw Poco::RangeException("a request of " + std::to_string(bytes.size()) +
                                   " bytes is too long to write");
    _channel->write(bytes.data(), static_cast<int>(bytes.size()));
}

std::string SerialChannelBlock::readChunk()
{
    std::string chunk;
    _channel->readString(chunk, static_cast<int>(maxFrameSize()));
    return chunk;
}

void SerialChannelBlock::openPort()
{
    using Poco::DeviceIO::Serial::SerialConfig;
    // 8 data bits, no parity, one stop bit, hardware handshake; the XON,
    // XOFF and end-of-file characters are carried but not in use.
    Poco::AutoPtr<SerialConfig> config(new SerialConfig(portName(), kBaudRate, 8, 'N', 0, 0,
                                                        SerialConfig::Hardware, 0x13, 0x19, false,
                                                        0x04, kQueueSize, timeout()));
    _channel = new Poco::DeviceIO::Serial::SerialChannel(config);
}

void SerialChannelBlock::closePort()
{
    _channel.reset();
}

} // namespace Blocks
} // namespace Weft
