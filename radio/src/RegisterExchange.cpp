#include "RegisterExchange.h"

#include "Tidelink/Command.h"
#include "Tidelink/ProtocolLog.h"

namespace Tidelink
{
namespace
{

constexpr int kReplies = 3;
constexpr int kReplyLength = 4;

void logReply(std::ostream& log, const std::string& prefix, const std::string& reply,
              const char* outcome)
{
    log << "RX";
    writeHexBytes(log, prefix);
    writeHexBytes(log, reply);
    log << outcome << '\n';
}

} // namespace

bool exchangeRegister(Poco::DeviceIO::Channel& channel, const std::string& prefix,
                      const std::string& body, bool expectReply,
                      const std::function<bool(const std::string& reply)>& accept,
                      std::ostream& log)
{
    const std::string request = prefix + body;
    const int written = channel.write(request.data(), static_cast<int>(request.size()));
    log << "TX";
    writeHexBytes(log, request);
    log << " [";
    const auto code = static_cast<std::uint8_t>(body[0]);
    writeCommandName(log, code);
    log << "] ";
    writeRegisterName(log, code, static_cast<unsigned char>(body[1]));
    if (written < static_cast<int>(request.size()))
    {
        log << " (FAIL)\n";
        return false;
    }
    log << '\n';
    if (!expectReply)
        return true;
    for (int attempt = 0; attempt < kReplies; ++attempt)
    {
        std::string reply;
        if (!Command::receive(reply, kReplyLength, channel, prefix, log))
            return false;
        if (reply == std::string(kReplyLength, '\xFF'))
        {
            logReply(log, prefix, reply, " (CTRL_TIMEOUT)");
            return false;
        }
        if (accept(reply))
        {
            logReply(log, prefix, reply, "");
            return true;
        }
        logReply(log, prefix, reply, " (FAIL)");
    }
    return false;
}

} // namespace Tidelink
