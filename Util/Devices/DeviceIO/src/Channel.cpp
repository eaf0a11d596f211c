#include "Poco/DeviceIO/Channel.h"

#include <Poco/Exception.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace Poco
{
namespace DeviceIO
{

Channel::Channel(ChannelConfig* config, const std::string& name)
    : _name(name), _config(config, true)
{
}

Channel::~Channel() = default;

void Channel::setTimeout(int ms)
{
    requireConfig().setTimeout(ms);
}

void Channel::clearTimeout()
{
    requireConfig().clearTimeout();
}

void Channel::setReadTimeout(int ms)
{
    setTimeout(ms);
}

void Channel::applyConfig() {}

std::string& Channel::readString(std::string& out, int count)
{
    out.clear();
    if (count > 0)
    {
        std::vector<char> buffer(static_cast<std::size_t>(count), '\0');
        const int got = read(buffer.data(), count);
        if (got > 0)
            out.assign(buffer.data(), static_cast<std::size_t>(got));
        return out;
    }
    char* message = nullptr;
    const int got = readAvailable(message);
    const std::unique_ptr<char, decltype(&std::free)> owner(message, &std::free);
    if (got > 0)
        out.assign(message, static_cast<std::size_t>(got));
    return out;
}

ChannelConfig& Channel::requireConfig()
{
    if (!_config)
        throw Poco::NullPointerException();
    return *_config;
}

} // namespace DeviceIO
} // namespace Poco
