/*
 * Collects errors during a scope and throws them from the destructor as one
 * Poco::RuntimeException, so that a loop can go on after a failure and still report it. The title
 * goes before a single line, or above an indented block of several.
 */
#include "Bench/ScopedErrorThrower.h"

#include "Util/System/ExceptionText.h"

namespace Bench
{
namespace
{

const std::string Indent = "   ";

std::string indented(const std::string& text)
{
    std::string result = Indent;
    for (char c : text)
    {
        result += c;
        if (c == '\n')
            result += Indent;
    }
    return result;
}

} // namespace

// Remembers how many exceptions are in flight now. An object made while one unwinds can then still
// throw: the destructor holds back only if the count has risen since.
ScopedErrorThrower::ScopedErrorThrower(const std::string& title)
    : _title(title), _uncaught(std::uncaught_exceptions())
{
}

// A destructor is noexcept by default, and a throw from it would then end the program.
ScopedErrorThrower::~ScopedErrorThrower() noexcept(false)
{
    // Another exception is on its way: it goes on, the entries are dropped.
    if (!_failed || std::uncaught_exceptions() > _uncaught)
        return;
    if (_title.empty())
        throw Poco::RuntimeException(_text);
    if (_text.find('\n') == std::string::npos)
        throw Poco::RuntimeException(_title + ": " + _text);
    throw Poco::RuntimeException(_title + ":\n" + indented(_text));
}

void ScopedErrorThrower::pushError(const std::string& message, const std::string& context)
{
    if (!_text.empty())
        _text += '\n';
    if (!context.empty() && !message.empty())
        _text += context + ":\n" + indented(message);
    else if (!context.empty())
        _text += context;
    else
        _text += message;
    // Kept apart from the text, so that an error with neither message nor context still counts.
    _failed = true;
}

void ScopedErrorThrower::pushException(const Poco::Exception& exception, const std::string& context)
{
    pushError(Util::System::messageOf(exception), context);
}

void ScopedErrorThrower::pushException(const std::exception& exception, const std::string& context)
{
    pushError(exception.what(), context);
}

// Call it only inside a catch block: the bare throw needs a current exception and terminates the
// program without one. Poco::Exception derives from std::exception, so its handler has to come
// first.
void ScopedErrorThrower::pushCurrentException(const std::string& context)
{
    try
    {
        throw;
    }
    catch (const Poco::Exception& e)
    {
        pushException(e, context);
    }
    catch (const std::exception& e)
    {
        pushException(e, context);
    }
    catch (...)
    {
        pushError("Unknown error", context);
    }
}

} // namespace Bench
