// The text the tool bar's boxes show for a caught exception: a Poco
// exception's message (its display text when the message is empty), a
// standard exception's what().
#pragma once

#include <Poco/Exception.h>

#include <exception>
#include <string>

namespace Bench
{

inline std::string exceptionMessage(std::exception_ptr failure)
{
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const Poco::Exception& e)
    {
        return e.message().empty() ? e.displayText() : e.message();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    catch (...)
    {
        return "unknown exception";
    }
}

} // namespace Bench
