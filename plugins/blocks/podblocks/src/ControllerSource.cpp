#include "Weft/Blocks/PodBlocks/ControllerSource.h"

#include "Tidelink/ControllerEnum.h"

#include <Poco/Environment.h>

#include <mutex>

namespace Weft
{
namespace Blocks
{
namespace PodBlocks
{
namespace
{

// The folder that holds sys/ and dev/: "/" unless QB_SYSFS_ROOT names
// another, so that a whole program can be pointed at a fake device tree.
std::string deviceRoot()
{
    return Poco::Environment::get("QB_SYSFS_ROOT", "/");
}

ControllerSource::Factories enumerate()
{
    const Tidelink::ControllerEnum controllers(true, deviceRoot());
    ControllerSource::Factories factories;
    for (std::size_t i = 0; i < controllers.size(); ++i)
        factories.push_back(controllers.get(i));
    return factories;
}

std::mutex& sourceMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Guarded by sourceMutex().
ControllerSource::Function& current()
{
    static ControllerSource::Function source(&enumerate);
    return source;
}

} // namespace

ControllerSource::Factories ControllerSource::freeControllers()
{
    Function source;
    {
        std::lock_guard<std::mutex> lock(sourceMutex());
        source = current();
    }
    return source();
}

ControllerSource::Function ControllerSource::exchange(Function source)
{
    std::lock_guard<std::mutex> lock(sourceMutex());
    Function previous = std::move(current());
    current() = source ? std::move(source) : Function(&enumerate);
    return previous;
}

} // namespace PodBlocks
} // namespace Blocks
} // namespace Weft
