#include "Tidelink/ProtocolLogger.h"

#include <Poco/AutoPtr.h>
#include <Poco/FormattingChannel.h>
#include <Poco/Logger.h>
#include <Poco/PatternFormatter.h>
#include <Poco/SimpleFileChannel.h>

#include <atomic>

namespace Tidelink
{

Poco::Logger* createLogger(const std::string& path)
{
    static std::atomic<unsigned long> next{1};
    Poco::AutoPtr<Poco::SimpleFileChannel> file(new Poco::SimpleFileChannel(path));
    file->setProperty("flush", "true");
    Poco::AutoPtr<Poco::PatternFormatter> stamp(new Poco::PatternFormatter("[%H:%M:%S.%i] %t"));
    stamp->setProperty("times", "UTC");
    Poco::AutoPtr<Poco::FormattingChannel> channel(new Poco::FormattingChannel(stamp, file));
    const std::string name = "Tidelink." + std::to_string(next++);
    return &Poco::Logger::create(name, channel, Poco::Message::PRIO_INFORMATION);
}

void destroyLogger(Poco::Logger* logger)
{
    if (logger)
        Poco::Logger::destroy(logger->name());
}

} // namespace Tidelink
