// The serial ports a Bluetooth block offers to choose from: the ports with a
// device and the Bluetooth links of the device tree, whose root a test may
// point at a fake tree.
#pragma once

#include "Poco/DeviceIO/Timing.h"

#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{
namespace Bluetooth
{

class BtPortList
{
public:
    // Device paths in sorted order, "/dev/rfcomm0" for example.
    static std::vector<std::string> names();
    // Installs a root (empty restores "/"); returns the one it replaced.
    static std::string exchangeRoot(std::string root);

    class Scope : public Poco::DeviceIO::ScopedReplacement<std::string>
    {
    public:
        explicit Scope(std::string root)
            : ScopedReplacement(&BtPortList::exchangeRoot, std::move(root))
        {
        }
    };
};

} // namespace Bluetooth
} // namespace Blocks
} // namespace Weft
