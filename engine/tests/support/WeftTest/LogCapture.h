// Routes the engine log into a channel that keeps every line, for the
// lifetime of a LogCapture; shared by the engine's and the plug-ins' tests.
#pragma once

#include "Weft/Core/Weft.h"

#include <Poco/AutoPtr.h>
#include <Poco/Channel.h>
#include <Poco/Logger.h>
#include <Poco/Message.h>

#include <mutex>
#include <string>
#include <vector>

namespace WeftTest
{

// A logged line with its level.
struct LogLine
{
    Poco::Message::Priority priority;
    std::string text;
};

class CapturingChannel : public Poco::Channel
{
public:
    void log(const Poco::Message& msg) override
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _texts.push_back(msg.getText());
        _lines.push_back({msg.getPriority(), msg.getText()});
    }
    std::vector<std::string> texts()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _texts;
    }
    std::vector<LogLine> lines()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _lines;
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _texts;
    std::vector<LogLine> _lines;
};

class LogCapture
{
public:
    LogCapture() : _channel(new CapturingChannel), _logger(Poco::Logger::get("WeftTest"))
    {
        _logger.setChannel(_channel);
        _logger.setLevel(Poco::Message::PRIO_TRACE);
        Weft::Core::Weft::setLogger(&_logger);
    }
    ~LogCapture()
    {
        Weft::Core::Weft::setLogger(nullptr);
        _logger.setChannel(nullptr);
    }
    std::vector<std::string> texts() { return _channel->texts(); }
    std::vector<LogLine> lines() { return _channel->lines(); }

private:
    Poco::AutoPtr<CapturingChannel> _channel;
    Poco::Logger& _logger;
};

} // namespace WeftTest
