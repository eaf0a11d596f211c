#include "Weft/Core/Weft.h"

#include <Poco/NullStream.h>

namespace Weft {
namespace Core {

Poco::Logger* Weft::_logger = nullptr;

void Weft::setLogger(Poco::Logger* logger)
{
    _logger = logger;
}

Poco::Logger& Weft::logger()
{
    return _logger ? *_logger : nullLogger();
}

Poco::Logger& Weft::nullLogger()
{
    // Level 0 and no channel: accepts nothing.
    static Poco::Logger& logger = Poco::Logger::create("null", nullptr, 0);
    return logger;
}

Weft::LogStream Weft::log()
{
    return LogStream(_logger);
}

Weft::LogStream::LogStream(Poco::Logger* logger)
{
    if (logger)
        _stream = new Poco::LogStream(*logger, Poco::Message::PRIO_INFORMATION);
}

Weft::LogStream::LogStream(const LogStream& other) = default;

Weft::LogStream& Weft::LogStream::operator=(const LogStream& other) = default;

Weft::LogStream::~LogStream()
{
    // Poco emits nothing for an empty line, so a copy that outlives the one
    // that ended the line adds no second message.
    if (_stream)
        *_stream << std::endl;
}

std::ostream& Weft::LogStream::at(Poco::Message::Priority priority)
{
    if (!_stream)
        return nullStream();
    _stream->priority(priority);
    return *_stream;
}

std::ostream& Weft::LogStream::fatal() { return at(Poco::Message::PRIO_FATAL); }
std::ostream& Weft::LogStream::critical() { return at(Poco::Message::PRIO_CRITICAL); }
std::ostream& Weft::LogStream::error() { return at(Poco::Message::PRIO_ERROR); }
std::ostream& Weft::LogStream::warning() { return at(Poco::Message::PRIO_WARNING); }
std::ostream& Weft::LogStream::notice() { return at(Poco::Message::PRIO_NOTICE); }
std::ostream& Weft::LogStream::information() { return at(Poco::Message::PRIO_INFORMATION); }
std::ostream& Weft::LogStream::debug() { return at(Poco::Message::PRIO_DEBUG); }
std::ostream& Weft::LogStream::trace() { return at(Poco::Message::PRIO_TRACE); }

std::ostream& Weft::LogStream::nullStream()
{
    static Poco::NullOutputStream sink;
    return sink;
}

} // namespace Core
} // namespace Weft
