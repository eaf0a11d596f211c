// A device played from the bytes it exchanges, for the channel wrappers
// (in-process channel, pseudo-terminal peer): feed() takes what the program
// sent and gives the reply, tick() what the device sends on its own by then.
// Pure model without I/O or locking; time comes in from the caller.
#pragma once

#include <Poco/Timestamp.h>

#include <string>

namespace RadioFake
{

class DeviceModel
{
public:
    virtual ~DeviceModel() = default;

    virtual std::string feed(const std::string& bytes, Poco::Timestamp now) = 0;
    virtual std::string tick(Poco::Timestamp now) = 0;
};

} // namespace RadioFake
