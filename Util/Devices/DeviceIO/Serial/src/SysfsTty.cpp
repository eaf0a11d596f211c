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

std::optional<unsigned> readHexFile(const fs::path& file)
{
    std::ifstream in(file);
    std::string text;
    if (!in || !std::getline(in, text))
        return std::nullopt;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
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
