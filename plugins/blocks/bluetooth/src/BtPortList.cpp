#include "Weft/Blocks/Bluetooth/BtPortList.h"

#include "Poco/DeviceIO/Serial/SerialPortList.h"

#include <mutex>

namespace Weft
{
namespace Blocks
{
namespace Bluetooth
{
namespace
{

std::mutex& rootMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Guarded by rootMutex().
std::string& currentRoot()
{
    static std::string root("/");
    return root;
}

} // namespace

std::vector<std::string> BtPortList::names()
{
    std::string root;
    {
        std::lock_guard<std::mutex> lock(rootMutex());
        root = currentRoot();
    }
    return Poco::DeviceIO::Serial::SerialPortList(root).names();
}

std::string BtPortList::exchangeRoot(std::string root)
{
    std::lock_guard<std::mutex> lock(rootMutex());
    std::string previous = std::move(currentRoot());
    currentRoot() = root.empty() ? std::string("/") : std::move(root);
    return previous;
}

} // namespace Bluetooth
} // namespace Blocks
} // namespace Weft
