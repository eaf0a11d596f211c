#include "Poco/DeviceIO/Serial/UsbSerialNumber.h"

#include "SysfsTty.h"

#include <fstream>
#include <system_error>

namespace Poco
{
namespace DeviceIO
{
namespace Serial
{
namespace fs = std::filesystem;

std::string usbSerialNumberOf(const std::string& root, const std::string& port)
{
    const std::string tty = fs::path(port).filename().string();
    if (tty.empty())
        return {};
    std::optional<fs::path> folder = SysfsTty::deviceFolder(root, tty);
    if (!folder)
        return {};
    // The tty hangs below an interface (and a port for some drivers); the USB
    // device is the first folder up with vendor and serial files.
    fs::path at = *folder;
    for (int level = 0; level < 4 && at.has_relative_path(); ++level, at = at.parent_path())
    {
        std::error_code error;
        if (!fs::is_regular_file(at / "idVendor", error) ||
            !fs::is_regular_file(at / "serial", error))
            continue;
        std::ifstream in(at / "serial");
        std::string text;
        std::getline(in, text);
        while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        // A serial number in the vendor library's list has at most 15 characters.
        return text.size() < 16 ? text : std::string();
    }
    return {};
}

} // namespace Serial
} // namespace DeviceIO
} // namespace Poco
