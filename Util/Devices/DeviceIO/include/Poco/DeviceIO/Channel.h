// A blocking byte channel: the one interface through which the device
// protocols write and read, whatever carries the bytes. Reference counted;
// used by one thread at a time.
#pragma once

#include "Poco/DeviceIO/ChannelConfig.h"

#include <Poco/AutoPtr.h>
#include <Poco/RefCountedObject.h>

#include <string>

namespace Poco
{
namespace DeviceIO
{

class Channel : public Poco::RefCountedObject
{
public:
    // Takes a reference of its own to the configuration.
    Channel(ChannelConfig* config, const std::string& name);

    virtual void open() = 0;
    virtual void close() = 0;
    // Time-outs change the configuration; the device sees them at the next applyConfig().
    virtual void setTimeout(int ms);
    virtual void clearTimeout();
    virtual void setReadTimeout(int ms);
    virtual void applyConfig();
    // One message up to the end-of-message character, in a buffer the call
    // allocates and the caller releases with free(); its length.
    virtual int readAvailable(char*& buffer) = 0;
    virtual int read(char* buffer, int length) = 0;
    virtual int write(const char* buffer, int length) = 0;

    // Up to count bytes through read(), or for a count of 0 or less one
    // message through readAvailable(); out holds what came.
    std::string& readString(std::string& out, int count);

    ChannelConfig* config() { return _config.get(); }
    const std::string& name() const { return _name; }

protected:
    ~Channel() override;

private:
    ChannelConfig& requireConfig();

    std::string _name;
    Poco::AutoPtr<ChannelConfig> _config;
};

} // namespace DeviceIO
} // namespace Poco
