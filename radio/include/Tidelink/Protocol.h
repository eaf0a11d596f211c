// The wire protocol's end at the program: the byte channel every frame goes
// through and, optionally, the logger of the protocol log. Used by one thread
// at a time (the owning block's); takes no locks.
#pragma once

#include "Poco/DeviceIO/Channel.h"

#include <Poco/AutoPtr.h>
#include <Poco/RefCountedObject.h>

#include <string>

namespace Poco
{
class Logger;
}

namespace Tidelink
{

class Command;

class Protocol : public Poco::RefCountedObject
{
public:
    Protocol();
    ~Protocol() override;
    Protocol(const Protocol&) = delete;
    Protocol& operator=(const Protocol&) = delete;

    // 55 AA 55 AA, the start of every frame either way.
    static const std::string& prefix();

    // Keeps a reference of its own; null detaches.
    void setChannel(Poco::AutoPtr<Poco::DeviceIO::Channel> channel);
    Poco::AutoPtr<Poco::DeviceIO::Channel> getChannel() const { return _channel; }
    // Keeps a reference of its own and releases the previous; null ends logging.
    void setLogger(Poco::Logger* logger);
    Poco::Logger* getLogger() const { return _logger; }

    // The command's exchange, logged when there is a logger; false without a
    // channel. Channel exceptions pass through.
    bool execute(Command& command);

private:
    Poco::AutoPtr<Poco::DeviceIO::Channel> _channel;
    Poco::Logger* _logger = nullptr; // one reference held
};

} // namespace Tidelink
