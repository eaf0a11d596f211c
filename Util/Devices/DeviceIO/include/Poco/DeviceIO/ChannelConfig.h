// The settings every byte channel has: the device it talks to and how long
// a read may wait. Shared by reference count between a channel and its creator.
#pragma once

#include <Poco/RefCountedObject.h>

#include <string>

namespace Poco
{
namespace DeviceIO
{

class ChannelConfig : public virtual Poco::RefCountedObject
{
public:
    // The time-out is stored as given, unchecked.
    ChannelConfig(const std::string& name, int timeout);

    // -1 (no time-out) and every value from 0 up; any other raises
    // Poco::InvalidArgumentException and keeps the stored value.
    virtual void setTimeout(int ms);
    virtual void clearTimeout();
    virtual void setTimeoutUnchecked(int ms);

    // The device as its messages name it.
    const std::string& name() const { return _name; }
    int timeout() const { return _timeout; }

protected:
    ~ChannelConfig() override;

private:
    std::string _name;
    int _timeout;
};

} // namespace DeviceIO
} // namespace Poco
