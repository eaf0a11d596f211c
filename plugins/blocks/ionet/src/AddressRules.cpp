/*
 * Checks address texts by letting Poco parse them, and picks the address to show for this machine
 * from a flat list of interface addresses. That list comes from the installed lister, or from the
 * system when none is installed. The lister is shared by the whole process and guarded by a mutex.
 */
#include "Weft/Blocks/IoNet/AddressRules.h"

#include <Poco/Net/NetException.h>
#include <Poco/Net/NetworkInterface.h>

#include <algorithm>
#include <mutex>

namespace Weft
{
namespace Blocks
{

void validateIpAddress(const std::string& text)
{
    // IPAddress would read the empty text as the wildcard address.
    if (text.empty())
        throw Poco::Net::InvalidAddressException("empty address");
    // Parsing is the whole check: the constructor throws on a text that is not a numeric address.
    Poco::Net::IPAddress address(text);
    (void)address;
}

std::string currentAddress(const InterfaceList& interfaces, const std::string& fallback)
{
    const auto isIPv4 = [](const InterfaceAddress& entry)
    { return entry.address.family() == Poco::Net::IPAddress::IPv4; };
    for (const InterfaceAddress& entry : interfaces)
        if (isIPv4(entry) && !entry.address.isLoopback())
            return entry.address.toString();
    // An interface is a loopback one when all its addresses are.
    const bool onlyLoopback =
        std::all_of(interfaces.begin(), interfaces.end(),
                    [&](const InterfaceAddress& entry)
                    {
                        // Entries are grouped by interface name. With lo on loopback and eth0
                        // holding just an IPv6 address, eth0 is no loopback interface, so the
                        // fallback is returned. An empty list passes this test but also ends at
                        // the fallback.
                        return std::all_of(interfaces.begin(), interfaces.end(),
                                           [&](const InterfaceAddress& other) {
                                               return other.interfaceName != entry.interfaceName ||
                                                      other.address.isLoopback();
                                           });
                    });
    if (onlyLoopback)
        for (const InterfaceAddress& entry : interfaces)
            if (isIPv4(entry))
                return entry.address.toString();
    return fallback;
}

namespace
{

InterfaceList systemInterfaces()
{
    InterfaceList result;
    // Lists only interfaces that are up and have an IP address; one with two addresses gives two
    // entries of the same name.
    for (const Poco::Net::NetworkInterface& entry : Poco::Net::NetworkInterface::list(true, true))
        for (const Poco::Net::NetworkInterface::AddressTuple& tuple : entry.addressList())
            result.push_back({entry.name(), tuple.get<Poco::Net::NetworkInterface::IP_ADDRESS>()});
    return result;
}

std::mutex listerMutex;
InterfaceLister installedLister;

} // namespace

InterfaceList listInterfaces()
{
    // Copied under the lock and called outside it, so a lister may itself call setInterfaceLister
    // without a deadlock.
    InterfaceLister lister;
    {
        std::lock_guard<std::mutex> lock(listerMutex);
        lister = installedLister;
    }
    return lister ? lister() : systemInterfaces();
}

void setInterfaceLister(InterfaceLister lister)
{
    std::lock_guard<std::mutex> lock(listerMutex);
    installedLister = std::move(lister);
}

} // namespace Blocks
} // namespace Weft
