// One exchange of the wire protocol, run by a Protocol, with or without the
// lines of the protocol log.
#pragma once

#include "Poco/DeviceIO/Channel.h"

#include <ostream>
#include <string>

namespace Tidelink
{

class Command
{
public:
    Command();
    virtual ~Command();

    // The exchange without a log.
    virtual bool execute(Poco::DeviceIO::Channel& channel);
    // The same exchange, writing its log lines to log.
    virtual bool execute(Poco::DeviceIO::Channel& channel, std::ostream& log) = 0;

    // Hunts the prefix byte by byte and reads count bytes after it into out;
    // true when all of them came. A byte that breaks a partial match is tried
    // again as the prefix's first byte. Logs the bytes it dropped and its time-outs.
    static bool receive(std::string& out, int count, Poco::DeviceIO::Channel& channel,
                        const std::string& prefix, std::ostream& log);
};

// receive() without a log.
bool huntPrefixAndRead(int count, const std::string& prefix, Poco::DeviceIO::Channel& channel,
                       std::string& out);

} // namespace Tidelink
