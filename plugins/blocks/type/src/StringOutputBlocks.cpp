#include "Weft/Blocks/StringOutputBlocks.h"

#include "Weft/Core/Weft.h"

#include <iostream>
#include <mutex>

namespace Weft
{
namespace Blocks
{

namespace
{

// Lives as long as the plug-in library that holds the console blocks.
std::recursive_mutex consoleLock;

} // namespace

FilterStringToConsole::FilterStringToConsole(const std::string& name)
    : Filter(name, true), _endl("endl", &properties()), _message("message", this)
{
    _endl.set(true);
}

void FilterStringToConsole::processData()
{
    if (!_message.updateData())
        return;
    std::lock_guard<std::recursive_mutex> lock(consoleLock);
    const std::string& text = _message.data(true);
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (_endl.get())
        std::cout << std::endl;
}

FilterStringToLogger::FilterStringToLogger(const std::string& name)
    : Filter(name, true), _in("in", this)
{
}

void FilterStringToLogger::processData()
{
    if (!_in.updateData())
        return;
    const std::string& text = _in.data(true);
    if (text.empty())
        return;
    // One message, whole: a log stream would cut it at each line break.
    Core::Weft::logger().trace(text);
}

} // namespace Blocks
} // namespace Weft
