// A device played from the bytes it exchanges, for the channel wrappers
// (in-process channel, pseudo-terminal peer): feed() takes what the program
// sent and gives the reply, tick() what the device sends on its own by then.
// Pure model without I/O or locking; time comes in from the caller.
#pragma once

#include <Poco/Timestamp.h>

#include <cstdint>
#include <string>

namespace RadioFake
{

class DeviceModel
{
public:
    virtual ~DeviceModel() = default;

    virtual std::string feed(const std::string& bytes, Poco::Timestamp now) = 0;
    virtual std::string tick(Poco::Timestamp now) = 0;
    // The line rate the program had set when it sent the bytes of the next
    // feed(), for a device that hears only at its own rate. A wrapper without
    // a line (the in-process channel) never calls it.
    virtual void setLineRate(std::uint32_t /*bitsPerSecond*/) {}
};

} // namespace RadioFake
