// Where a pod block finds the radio controllers it may open: the free
// controllers attached now, unless a test puts a list of its own in place.
#pragma once

#include "Tidelink/ControllerFactory.h"

#include "Poco/DeviceIO/Timing.h"

#include <Poco/AutoPtr.h>

#include <functional>
#include <vector>

namespace Weft
{
namespace Blocks
{
namespace PodBlocks
{

class ControllerSource
{
public:
    using Factories = std::vector<Poco::AutoPtr<Tidelink::ControllerFactory>>;
    using Function = std::function<Factories()>;

    // The controllers no other program holds, generation 2 first; the serial
    // ports under QB_SYSFS_ROOT when that variable is set.
    static Factories freeControllers();
    // Installs a function (an empty one restores the enumeration); returns the one it replaced.
    static Function exchange(Function source);

    class Scope : public Poco::DeviceIO::ScopedReplacement<Function>
    {
    public:
        explicit Scope(Function source)
            : ScopedReplacement(&ControllerSource::exchange, std::move(source))
        {
        }
    };
};

} // namespace PodBlocks
} // namespace Blocks
} // namespace Weft
