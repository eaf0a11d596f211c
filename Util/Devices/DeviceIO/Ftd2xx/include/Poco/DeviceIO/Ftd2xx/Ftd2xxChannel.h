// A byte channel on one FTDI device opened by its serial number through the
// device library. Every library status ends up in status(); a failing one is
// Poco::IOException "Unable to communicate with device: <serial number>".
#pragma once

#include "Poco/DeviceIO/Channel.h"
#include "Poco/DeviceIO/Ftd2xx/Ftd2xxConfig.h"

#include <Poco/AutoPtr.h>

namespace Poco
{
namespace DeviceIO
{
namespace Ftd2xx
{

class Ftd2xxChannel : public Channel
{
public:
    // Opens and configures the device, or throws.
    explicit Ftd2xxChannel(Ftd2xxConfig* config);

    void open() override;
    // Never throws for a library status.
    void close() override;
    // Sends every setting and empties both device buffers.
    void applyConfig() override;
    // Not supported: Poco::InvalidAccessException.
    int readAvailable(char*& buffer) override;
    // length bytes, or what came before one library read spent its whole
    // time-out without a byte; 0 is a time-out, never an exception.
    int read(char* buffer, int length) override;
    // All bytes or an exception: "Error writing to <serial number>" when none went.
    int write(const char* buffer, int length) override;

    unsigned long status() const { return _status; }
    bool isOpen() const { return _handle != nullptr; }

protected:
    ~Ftd2xxChannel() override;

private:
    Ftd2xxConfig& requireConfig();
    // Keeps the status; a non-zero one raises the device error.
    void check(unsigned long status);

    void* _handle = nullptr;
    unsigned long _status = 0;
    Poco::AutoPtr<Ftd2xxConfig> _config;
};

} // namespace Ftd2xx
} // namespace DeviceIO
} // namespace Poco
