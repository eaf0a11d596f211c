// One text for any exception caught with catch (...): what a log line or an
// error message says about it. Header-only, so that libraries which do not
// carry the utility layer (the script interface) use the same text.
#pragma once

#include <Poco/Exception.h>

#include <exception>
#include <string>

namespace Util
{
namespace System
{

// A Poco exception's displayText(), a standard exception's what(), else
// the unknown text; the same for a null pointer.
inline std::string describeException(std::exception_ptr failure,
                                     const char* unknown = "unknown exception")
{
    if (!failure)
        return unknown;
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const Poco::Exception& e)
    {
        return e.displayText();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    catch (...)
    {
        return unknown;
    }
}

// What a user reads of a Poco exception: its message, or its display text
// when it has none (so a failure is never shown as an empty line).
inline std::string messageOf(const Poco::Exception& e)
{
    return e.message().empty() ? e.displayText() : e.message();
}

// The same for any standard exception: a Poco one's message, else what()
// (a Poco exception's what() is only its class text).
inline std::string messageOf(const std::exception& e)
{
    const auto* poco = dynamic_cast<const Poco::Exception*>(&e);
    return poco ? messageOf(*poco) : std::string(e.what());
}

} // namespace System
} // namespace Util
