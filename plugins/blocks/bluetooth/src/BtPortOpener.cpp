#include "Weft/Blocks/Bluetooth/BtPortOpener.h"

#include "Poco/DeviceIO/Serial/SerialChannel.h"

#include <mutex>

namespace Weft
{
namespace Blocks
{
namespace Bluetooth
{
namespace
{

Poco::AutoPtr<Poco::DeviceIO::Channel> openSerial(Poco::DeviceIO::Serial::SerialConfig& config)
{
    return Poco::AutoPtr<Poco::DeviceIO::Channel>(
        new Poco::DeviceIO::Serial::SerialChannel(&config));
}

std::mutex& openerMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Guarded by openerMutex().
BtPortOpener::Function& currentOpener()
{
    static BtPortOpener::Function opener(&openSerial);
    return opener;
}

} // namespace

Poco::AutoPtr<Poco::DeviceIO::Channel>
BtPortOpener::open(Poco::DeviceIO::Serial::SerialConfig& config)
{
    Function opener;
    {
        std::lock_guard<std::mutex> lock(openerMutex());
        opener = currentOpener();
    }
    return opener(config);
}

BtPortOpener::Function BtPortOpener::exchange(Function opener)
{
    std::lock_guard<std::mutex> lock(openerMutex());
    Function previous = std::move(currentOpener());
    currentOpener() = opener ? std::move(opener) : Function(&openSerial);
    return previous;
}

Poco::AutoPtr<Poco::DeviceIO::Serial::SerialConfig> podPortConfig(const std::string& port,
                                                                  int timeout)
{
    return Poco::AutoPtr<Poco::DeviceIO::Serial::SerialConfig>(
        new Poco::DeviceIO::Serial::SerialConfig(port, -1, 8, 'N', 0, 0, 0, 0x13, 0x19, false, 0x04,
                                                 4096, timeout));
}

} // namespace Bluetooth
} // namespace Blocks
} // namespace Weft
