// Sends element events from a scope guard's destructor. An observer's
// exception reaches the guard's owner, unless the scope is being left by
// another exception: that one goes on and the observer's is written as a
// warning (two exceptions at once would end the program).
#pragma once

#include <Poco/Exception.h>
#include <QtGlobal>

#include <exception>

namespace Bench
{

class ScopedEventDelivery
{
public:
    ScopedEventDelivery() : _uncaught(std::uncaught_exceptions()) {}

    template <class Send> void run(Send&& send) const
    {
        if (std::uncaught_exceptions() <= _uncaught)
        {
            send();
            return;
        }
        try
        {
            send();
        }
        catch (const Poco::Exception& e)
        {
            qWarning("Element event failed while unwinding: %s", e.displayText().c_str());
        }
        catch (const std::exception& e)
        {
            qWarning("Element event failed while unwinding: %s", e.what());
        }
        catch (...)
        {
            qWarning("Element event failed while unwinding: unknown error");
        }
    }

private:
    int _uncaught;
};

} // namespace Bench
