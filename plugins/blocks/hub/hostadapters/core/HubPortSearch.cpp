/*
 * Returns the first listed serial port whose file name starts with "ttyACM", or an empty string
 * when there is none.
 */
#include "Hub/HubPortSearch.h"

#include "Poco/DeviceIO/Serial/SerialPortList.h"

#include <Poco/Environment.h>
#include <Poco/Path.h>

namespace Hub
{

std::string findHubAcmPort()
{
    const Poco::DeviceIO::Serial::SerialPortList ports(
        Poco::Environment::get("QB_SYSFS_ROOT", "/"));
    for (const std::string& path : ports.names())
    {
        if (Poco::Path(path).getFileName().compare(0, 6, "ttyACM") == 0)
            return path;
    }
    return {};
}

} // namespace Hub
