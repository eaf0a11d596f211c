// The message of the exception of type E that call raises, or "(no failure)".
#pragma once

#include <string>

namespace Bench
{
namespace Testing
{

template <class E, class F> std::string failureOf(F call)
{
    try
    {
        call();
    }
    catch (const E& e)
    {
        return e.message();
    }
    return "(no failure)";
}

} // namespace Testing
} // namespace Bench
