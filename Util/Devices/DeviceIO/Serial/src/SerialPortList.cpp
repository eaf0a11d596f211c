#include "Poco/DeviceIO/Serial/SerialPortList.h"

#include "SysfsTty.h"

#include <filesystem>
#include <set>
#include <system_error>

namespace Poco
{
namespace DeviceIO
{
namespace Serial
{
namespace fs = std::filesystem;

SerialPortList::SerialPortList(const std::string& root)
{
    std::set<std::string> names;
    for (const std::string& tty : SysfsTty::ttysWithDevice(root))
        names.insert(SysfsTty::underRoot(root, "/dev/" + tty));
    // Bluetooth serial links are virtual: sysfs gives them no device.
    const std::string devices = SysfsTty::underRoot(root, "/dev");
    std::error_code error;
    fs::directory_iterator entries(devices, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error))
    {
        const std::string name = entries->path().filename().string();
        if (name.compare(0, 6, "rfcomm") == 0)
            names.insert(devices + "/" + name);
    }
    _names.assign(names.begin(), names.end());
}

} // namespace Serial
} // namespace DeviceIO
} // namespace Poco
