#include "Poco/DeviceIO/Serial/SerialChannel.h"

namespace Poco
{
namespace DeviceIO
{
namespace Serial
{

SerialChannel::SerialChannel(SerialConfig* config) : Channel(config, ""), SerialChannelImpl(config)
{
    open();
}

SerialChannel::~SerialChannel() = default;

void SerialChannel::open()
{
    openImpl();
}

void SerialChannel::close()
{
    closeImpl();
}

void SerialChannel::applyConfig()
{
    applyConfigImpl();
}

int SerialChannel::readAvailable(char*& buffer)
{
    return readAvailableImpl(buffer);
}

int SerialChannel::read(char* buffer, int length)
{
    return readImpl(buffer, length);
}

int SerialChannel::write(const char* buffer, int length)
{
    return writeImpl(buffer, length);
}

} // namespace Serial
} // namespace DeviceIO
} // namespace Poco
