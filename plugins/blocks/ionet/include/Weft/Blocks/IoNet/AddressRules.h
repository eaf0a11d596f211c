// The two address rules of the network blocks: which "ip" texts are accepted,
// and which address of this machine "currentIp" shows.
#pragma once

#include <Poco/Net/IPAddress.h>

#include <functional>
#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{

// Refuses a text that is not a numeric IPv4 or IPv6 address, host names and
// the empty text included, with Poco::Net::InvalidAddressException.
void validateIpAddress(const std::string& text);

// One address of an interface that is up.
struct InterfaceAddress
{
    std::string interfaceName;
    Poco::Net::IPAddress address;
};
using InterfaceList = std::vector<InterfaceAddress>;
using InterfaceLister = std::function<InterfaceList()>;

// The IPv4 address this machine is reached at: the first that is not a
// loopback one, in list order; the loopback address when every interface is
// a loopback one; else fallback ("" for receivers, "0.0.0.0" for senders).
std::string currentAddress(const InterfaceList& interfaces, const std::string& fallback);

// The addresses of the interfaces that are up, from the lister installed
// (by default the system's list).
InterfaceList listInterfaces();
// Installs lister; an empty one brings back the system's list.
void setInterfaceLister(InterfaceLister lister);

} // namespace Blocks
} // namespace Weft
