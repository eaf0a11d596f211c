// A log channel for the project's splitter that keeps the lines scripts print
// (messages of the script engine's logger, "Lua"). onLine runs while the
// printing script is still running, so a test can act in the middle of it.
#pragma once

#include <Poco/Channel.h>
#include <Poco/Message.h>

#include <functional>
#include <string>
#include <vector>

namespace Bench
{
namespace Testing
{

class ScriptPrints : public Poco::Channel
{
public:
    void log(const Poco::Message& message) override
    {
        if (message.getSource() != "Lua")
            return;
        lines.push_back(message.getText());
        if (onLine)
            onLine(message.getText());
    }

    std::vector<std::string> lines;
    std::function<void(const std::string&)> onLine;
};

} // namespace Testing
} // namespace Bench
