#include "Util/System/ExceptionText.h"

#include <Poco/Exception.h>

namespace Util
{
namespace System
{

std::string describeException(std::exception_ptr failure)
{
    if (!failure)
        return "unknown exception";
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
        return "unknown exception";
    }
}

} // namespace System
} // namespace Util
