#include "DeviceIOTest/ScriptChannel.h"

#include "Poco/DeviceIO/ChannelConfig.h"

#include <Poco/AutoPtr.h>
#include <Poco/Exception.h>

#include <algorithm>
#include <cstring>

namespace DeviceIOTest
{

ScriptChannel::ScriptChannel()
    : Channel(Poco::AutoPtr<Poco::DeviceIO::ChannelConfig>(
                  new Poco::DeviceIO::ChannelConfig("script", 0)),
              "")
{
}

ScriptChannel::~ScriptChannel() = default;

void ScriptChannel::queue(const std::string& bytes)
{
    _incoming += bytes;
}

std::string ScriptChannel::takeWritten()
{
    std::string written;
    written.swap(_written);
    return written;
}

int ScriptChannel::readAvailable(char*& /*buffer*/)
{
    throw Poco::NotImplementedException("ScriptChannel::readAvailable");
}

int ScriptChannel::read(char* buffer, int length)
{
    ++_readCalls;
    if (length <= 0)
        return 0;
    std::memset(buffer, 0, static_cast<std::size_t>(length));
    const std::size_t count = std::min(_incoming.size(), static_cast<std::size_t>(length));
    std::memcpy(buffer, _incoming.data(), count);
    _incoming.erase(0, count);
    return static_cast<int>(count);
}

int ScriptChannel::write(const char* buffer, int length)
{
    const int taken = std::max(0, std::min(length, _writeLimit));
    _written.append(buffer, static_cast<std::size_t>(taken));
    return taken;
}

} // namespace DeviceIOTest
