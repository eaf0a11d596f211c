// The engine's logging facade. The host hands over a Poco logger once at
// start-up; until then nothing is formatted or written. One expression makes
// one message:  Weft::log().warning() << "text" << value;
#pragma once

#include "Weft/Core/Export.h"

#include <Poco/LogStream.h>
#include <Poco/Logger.h>
#include <Poco/SharedPtr.h>

#include <ostream>

namespace Weft {
namespace Core {

class WEFT_CORE_API Weft
{
public:
    // One log line being written; copies share the underlying stream and the
    // last copy to go emits the line.
    class WEFT_CORE_API LogStream
    {
    public:
        explicit LogStream(Poco::Logger* logger);
        LogStream(const LogStream& other);
        LogStream& operator=(const LogStream& other);
        ~LogStream();

        std::ostream& fatal();
        std::ostream& critical();
        std::ostream& error();
        std::ostream& warning();
        std::ostream& notice();
        std::ostream& information();
        std::ostream& debug();
        std::ostream& trace();

    private:
        std::ostream& at(Poco::Message::Priority priority);
        static std::ostream& nullStream();

        Poco::SharedPtr<Poco::LogStream> _stream;
    };

    Weft() = delete;

    static void setLogger(Poco::Logger* logger);
    static Poco::Logger& logger();
    static LogStream log();

private:
    static Poco::Logger& nullLogger();

    static Poco::Logger* _logger;
};

} // namespace Core
} // namespace Weft
