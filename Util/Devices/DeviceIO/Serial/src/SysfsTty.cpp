#include "SysfsTty.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace Poco
{
namespace DeviceIO
{
namespace Serial
{
namespace SysfsTty
{
namespace fs = std::filesystem;

std::string underRoot(const std::string& root, const std::string& path)
{
    std::string base = root;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + path;
}

std::vector<std::string> ttysWithDevice(const std::string& root)
{
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator entries(underRoot(root, "/sys/class/tty"), error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error))
    {
        std::error_code linkError;
        if (fs::is_symlink(entries->path() / "device", linkError))
            names.push_back(entries->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<fs::path> deviceFolder(const std::string& root, const std::string& tty)
{
    std::error_code error;
    const fs::path folder =
        fs::canonical(underRoot(root, "/sys/class/tty/" + tty + "/device"), error);
    if (error || !fs::is_directory(folder, error))
        return std::nullopt;
    return folder;
}

namespace
{

// The tty's device is an interface (ttyACM) or a port below one (ttyUSB):
// the USB device is at most two folders up.
constexpr int kUsbDeviceLevels = 3;

bool isInside(const fs::path& folder, const fs::path& top)
{
    const std::string inner = folder.string();
    const std::string outer = top.string();
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
           inner[outer.size()] == '/';
}

} // namespace

std::optional<fs::path> usbDeviceOf(const std::string& root, const std::string& tty)
{
    std::error_code error;
    const fs::path sysTop = fs::canonical(underRoot(root, "/sys"), error);
    if (error)
        return std::nullopt;
    const std::optional<fs::path> device = deviceFolder(root, tty);
    if (!device)
        return std::nullopt;
    fs::path folder = *device;
    for (int level = 0; level < kUsbDeviceLevels && isInside(folder, sysTop); ++level)
    {
        if (fs::exists(folder / "idVendor", error) && fs::exists(folder / "idProduct", error))
            return folder;
        folder = folder.parent_path();
    }
    return std::nullopt;
}

std::optional<std::string> readTextFile(const fs::path& file)
{
    std::ifstream in(file);
    std::string text;
    if (!in || !std::getline(in, text))
        return std::nullopt;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

std::optional<unsigned> readHexFile(const fs::path& file)
{
    const std::optional<std::string> line = readTextFile(file);
    if (!line)
        return std::nullopt;
    const std::string& text = *line;
    // USB identifiers are four hexadecimal digits.
    if (text.empty() || text.size() > 4 ||
        !std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
        return std::nullopt;
    return static_cast<unsigned>(std::stoul(text, nullptr, 16));
}

} // namespace SysfsTty
} // namespace Serial
} // namespace DeviceIO
} // namespace Poco
