#include "Tidelink/Command.h"

#include "Tidelink/ProtocolLog.h"

namespace Tidelink
{
namespace
{

// A stream without a buffer: every write is dropped before it is formatted.
struct DiscardingStream : std::ostream
{
    DiscardingStream() : std::ostream(nullptr) {}
};

void logDropped(std::ostream& log, const std::string& dropped, const char* why)
{
    if (dropped.empty())
        return;
    log << "RX";
    writeHexBytes(log, dropped);
    log << why << '\n';
}

void logTimeout(std::ostream& log, const std::string& received)
{
    log << "RX";
    writeHexBytes(log, received);
    log << ":... (COM_TIMEOUT)\n";
}

} // namespace

Command::Command() = default;

Command::~Command() = default;

bool Command::execute(Poco::DeviceIO::Channel& channel)
{
    DiscardingStream none;
    return execute(channel, none);
}

bool Command::receive(std::string& out, int count, Poco::DeviceIO::Channel& channel,
                      const std::string& prefix, std::ostream& log)
{
    std::string dropped;
    std::size_t matched = 0;
    while (matched < prefix.size())
    {
        char byte = 0;
        if (channel.read(&byte, 1) != 1)
        {
            logDropped(log, dropped, " (GARBAGE)");
            logTimeout(log, prefix.substr(0, matched));
            return false;
        }
        if (byte == prefix[matched])
        {
            ++matched;
            continue;
        }
        // The partial match is lost; the breaking byte may begin the next prefix.
        dropped.append(prefix, 0, matched);
        matched = byte == prefix[0] ? 1 : 0;
        if (matched == 0)
            dropped += byte;
    }
    logDropped(log, dropped, " (DISCARD)");
    channel.readString(out, count);
    if (out.size() == static_cast<std::size_t>(count))
        return true;
    logTimeout(log, prefix + out);
    return false;
}

bool huntPrefixAndRead(int count, const std::string& prefix, Poco::DeviceIO::Channel& channel,
                       std::string& out)
{
    DiscardingStream none;
    return Command::receive(out, count, channel, prefix, none);
}

} // namespace Tidelink
