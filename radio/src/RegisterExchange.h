// The exchange that register writes and reads share: one request frame, then
// up to three replies until one is accepted.
#pragma once

#include "Poco/DeviceIO/Channel.h"

#include <functional>
#include <ostream>
#include <string>

namespace Tidelink
{

// Writes prefix + body and logs it; false on a short write. With a reply
// expected, hunts up to three replies of four bytes: false at the first
// time-out or controller time-out, true at the first reply accept takes.
bool exchangeRegister(Poco::DeviceIO::Channel& channel, const std::string& prefix,
                      const std::string& body, bool expectReply,
                      const std::function<bool(const std::string& reply)>& accept,
                      std::ostream& log);

} // namespace Tidelink
