#include "Larder/Client/Channel.h"

#include <Poco/Exception.h>

#include <array>

namespace Larder
{
namespace Client
{

namespace
{
const std::array<const char*, 4> channelTexts = {"stable", "rc", "dev", "all"};
}

std::string channelToString(Channel channel)
{
    const int index = static_cast<int>(channel);
    if (index < 0 || index >= static_cast<int>(channelTexts.size()))
        return "unknown";
    return channelTexts[static_cast<size_t>(index)];
}

void appendChannel(std::string& text, Channel channel)
{
    text += channelToString(channel);
}

std::ostream& operator<<(std::ostream& stream, Channel channel)
{
    return stream << channelToString(channel);
}

Channel channelFromString(const std::string& text)
{
    for (size_t i = 0; i < channelTexts.size(); ++i)
        if (text == channelTexts[i])
            return static_cast<Channel>(i);
    throw Poco::Exception("Bad Channel value: " + text);
}

} // namespace Client
} // namespace Larder
