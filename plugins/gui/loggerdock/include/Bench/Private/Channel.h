// The log channel behind the logger dock: called on whichever thread logs,
// it formats each message as one line and queues it for the dock. The
// channel owns its queue, so a logger that still holds the channel after the
// dock is gone writes into a closed queue, never into freed memory.
#pragma once

#include "Bench/Private/LineQueue.h"

#include <Poco/Channel.h>

namespace Poco
{
class Message;
}

namespace Bench
{
namespace Private
{

class Channel : public Poco::Channel
{
public:
    Channel();

    void log(const Poco::Message& message) override;

    LineQueue& lines() { return _lines; }

    // The message's time in local time ("%H:%M:%S.%i"), ": ", then its text
    // read as UTF-8; priority and source are not shown.
    static QString formatLine(const Poco::Message& message);

protected:
    ~Channel() override;

private:
    LineQueue _lines;
};

} // namespace Private
} // namespace Bench
