// The FTDI devices attached now, as the device library lists them: a snapshot
// taken by the constructor. Devices without a serial number are left out.
#pragma once

#include <string>
#include <vector>

namespace Poco
{
namespace DeviceIO
{
namespace Ftd2xx
{

class Ftd2xxDeviceList
{
public:
    struct Entry
    {
        unsigned long type = 0;
        unsigned long id = 0;
        unsigned long locationId = 0;
        std::string serialNumber;
        std::string description;
        // Some handle holds the device open already (bit 0 of flags).
        bool opened = false;
        // The library's flags word as listed: bit 0 open, bit 1 high-speed USB.
        unsigned long flags = 0;
    };

    // A failing list call gives an empty list; a missing or incomplete
    // library raises the driver's exception.
    Ftd2xxDeviceList();

    std::size_t count() const { return _entries.size(); }
    // Raises std::out_of_range past the end.
    const Entry& at(std::size_t index) const;

private:
    std::vector<Entry> _entries;
};

} // namespace Ftd2xx
} // namespace DeviceIO
} // namespace Poco
