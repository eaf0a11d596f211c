#include "Weft/Blocks/IoNet/OpenProtocol.h"

#include "Weft/Blocks/IoNet/AddressRules.h"
#include "Weft/Core/Synchronizer.h"
#include "Weft/Core/Weft.h"

namespace Weft
{
namespace Blocks
{

void refreshCurrentIp(const Core::ValueProperty<std::string>& currentIp,
                      const std::string& fallback)
{
    const std::string address = currentAddress(listInterfaces(), fallback);
    currentIp.setIsWritable(true);
    currentIp.set(address);
    currentIp.setIsWritable(false);
}

void refreshCurrentIpOrLog(const Core::Filter& block,
                           const Core::ValueProperty<std::string>& currentIp,
                           const std::string& fallback)
{
    try
    {
        refreshCurrentIp(currentIp, fallback);
    }
    catch (const Poco::Exception& e)
    {
        logNetError(block, e);
    }
}

void applyAutoOpen(const Core::ValueProperty<bool>& autoOpen, const Core::ValueProperty<bool>& open)
{
    bool mustOpen = false;
    {
        Core::Synchronizer::DisablerLocker lock(autoOpen.getSynchronizer(), nullptr);
        mustOpen = autoOpen.unsafeGet() && !open.unsafeGet();
    }
    if (mustOpen)
        open.set(true);
}

void logNetError(const Core::Filter& block, const Poco::Exception& error)
{
    Core::Weft::log().error() << "Filter " << block.getName() << ": " << error.displayText();
}

} // namespace Blocks
} // namespace Weft
