// The release channel an artifact belongs to, as the repository spells it.
#pragma once

#include <ostream>
#include <string>

namespace Larder
{
namespace Client
{

enum Channel
{
    Stable = 0,
    Rc = 1,
    Dev = 2,
    All = 3
};

// "unknown" for a value outside the enumeration.
std::string channelToString(Channel channel);
void appendChannel(std::string& text, Channel channel);
std::ostream& operator<<(std::ostream& stream, Channel channel);

// Throws Poco::Exception "Bad Channel value: <text>" for anything but the four texts.
Channel channelFromString(const std::string& text);

} // namespace Client
} // namespace Larder
