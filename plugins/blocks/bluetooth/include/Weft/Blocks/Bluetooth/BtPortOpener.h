// How a Bluetooth block opens its serial port: a serial channel on the
// configuration, unless a test puts an opener of its own in place (a pod
// model in process, on simulated time).
#pragma once

#include "Poco/DeviceIO/Channel.h"
#include "Poco/DeviceIO/Serial/SerialConfig.h"
#include "Poco/DeviceIO/Timing.h"

#include <Poco/AutoPtr.h>

#include <functional>

namespace Weft
{
namespace Blocks
{
namespace Bluetooth
{

class BtPortOpener
{
public:
    using Function = std::function<Poco::AutoPtr<Poco::DeviceIO::Channel>(
        Poco::DeviceIO::Serial::SerialConfig&)>;

    // The open channel, or the channel's own exception.
    static Poco::AutoPtr<Poco::DeviceIO::Channel>
    open(Poco::DeviceIO::Serial::SerialConfig& config);
    // Installs a function (an empty one restores the serial channel); returns the one it replaced.
    static Function exchange(Function opener);

    class Scope : public Poco::DeviceIO::ScopedReplacement<Function>
    {
    public:
        explicit Scope(Function opener)
            : ScopedReplacement(&BtPortOpener::exchange, std::move(opener))
        {
        }
    };
};

// The settings of a Bluetooth pod's port: the line speed kept (baud -1),
// 8N1, buffer 4096, reads waiting at most timeout ms.
Poco::AutoPtr<Poco::DeviceIO::Serial::SerialConfig> podPortConfig(const std::string& port,
                                                                  int timeout);

} // namespace Bluetooth
} // namespace Blocks
} // namespace Weft
