#include "Poco/DeviceIO/ChannelConfig.h"

#include <Poco/Exception.h>

namespace Poco
{
namespace DeviceIO
{

ChannelConfig::ChannelConfig(const std::string& name, int timeout) : _name(name), _timeout(timeout)
{
}

ChannelConfig::~ChannelConfig() = default;

void ChannelConfig::setTimeout(int ms)
{
    if (ms < -1)
        throw Poco::InvalidArgumentException("Invalid timeout value");
    _timeout = ms;
}

void ChannelConfig::clearTimeout()
{
    _timeout = -1;
}

void ChannelConfig::setTimeoutUnchecked(int ms)
{
    _timeout = ms;
}

} // namespace DeviceIO
} // namespace Poco
