#include "Poco/DeviceIO/Ftd2xx/Ftd2xxDeviceList.h"

#include "Poco/DeviceIO/Ftd2xx/Ftd2xxDriver.h"

#include <cstring>
#include <stdexcept>

namespace Poco
{
namespace DeviceIO
{
namespace Ftd2xx
{
namespace
{

constexpr std::uint32_t kOpenedFlag = 1;

// The text of a fixed field up to its zero byte, or the whole field without one.
template <std::size_t Size> std::string fieldText(const char (&field)[Size])
{
    const void* end = std::memchr(field, 0, Size);
    return std::string(field, end ? static_cast<const char*>(end) - field : Size);
}

} // namespace

Ftd2xxDeviceList::Ftd2xxDeviceList()
{
    Ftd2xxDriver& driver = *Ftd2xxDriver::instance();
    unsigned long count = 0;
    if (driver.FT_CreateDeviceInfoList(&count) != 0 || count == 0)
        return;
    std::vector<DeviceListInfoNode> nodes(count);
    unsigned long filled = count;
    if (driver.FT_GetDeviceInfoList(nodes.data(), &filled) != 0)
        return;
    // The library may list fewer devices than it announced, never more than the array holds.
    const std::size_t listed = filled < count ? filled : count;
    for (std::size_t i = 0; i < listed; ++i)
    {
        const DeviceListInfoNode& node = nodes[i];
        Entry entry;
        entry.serialNumber = fieldText(node.serialNumber);
        if (entry.serialNumber.empty())
            continue;
        entry.type = node.type;
        entry.id = node.id;
        entry.locationId = node.locationId;
        entry.description = fieldText(node.description);
        entry.flags = node.flags;
        entry.opened = (node.flags & kOpenedFlag) != 0;
        _entries.push_back(entry);
    }
}

const Ftd2xxDeviceList::Entry& Ftd2xxDeviceList::at(std::size_t index) const
{
    if (index >= _entries.size())
        throw std::out_of_range("invalid vector<T> subscript");
    return _entries[index];
}

} // namespace Ftd2xx
} // namespace DeviceIO
} // namespace Poco
