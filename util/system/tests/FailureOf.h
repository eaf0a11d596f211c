// The message of the exception of type E that call raises, or "(no failure)".
// Shared by the tests of every layer, the GUI's included.
#pragma once

#include <string>

namespace TestSupport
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

} // namespace TestSupport
