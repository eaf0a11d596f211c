#include "Tidelink/Protocol.h"

#include "Tidelink/Command.h"

#include <Poco/LogStream.h>
#include <Poco/Logger.h>

namespace Tidelink
{

Protocol::Protocol() = default;

Protocol::~Protocol()
{
    setLogger(nullptr);
}

const std::string& Protocol::prefix()
{
    static const std::string bytes("\x55\xAA\x55\xAA", 4);
    return bytes;
}

void Protocol::setChannel(Poco::AutoPtr<Poco::DeviceIO::Channel> channel)
{
    _channel = channel;
}

void Protocol::setLogger(Poco::Logger* logger)
{
    if (logger)
        logger->duplicate();
    if (_logger)
        _logger->release();
    _logger = logger;
}

bool Protocol::execute(Command& command)
{
    if (!_channel)
        return false;
    if (!_logger)
        return command.execute(*_channel);
    Poco::LogStream log(*_logger, Poco::Message::PRIO_INFORMATION);
    return command.execute(*_channel, log);
}

} // namespace Tidelink
