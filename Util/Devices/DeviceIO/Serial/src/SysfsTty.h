// The tty devices sysfs lists, read under a root folder so that tests can
// point the readers at a fake tree. Shared by the port list and the virtual
// COM port enumeration; nothing here throws for a missing or odd entry.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Poco
{
namespace DeviceIO
{
namespace Serial
{
namespace SysfsTty
{

// An absolute path of the system as seen under root ("/" is the system itself).
std::string underRoot(const std::string& root, const std::string& path);

// Names under <root>/sys/class/tty that have a device link, sorted.
std::vector<std::string> ttysWithDevice(const std::string& root);

// The folder the tty's device link resolves to, when it does.
std::optional<std::filesystem::path> deviceFolder(const std::string& root, const std::string& tty);

// A hexadecimal number from a one-line sysfs file; nothing when the file
// cannot be read or holds no such number.
std::optional<unsigned> readHexFile(const std::filesystem::path& file);

// The first line of a sysfs file without trailing white space; nothing when
// it cannot be read.
std::optional<std::string> readTextFile(const std::filesystem::path& file);

// The USB device the tty belongs to (the folder with both identifier files,
// at most two folders above the tty's device), when it has one.
std::optional<std::filesystem::path> usbDeviceOf(const std::string& root, const std::string& tty);

} // namespace SysfsTty
} // namespace Serial
} // namespace DeviceIO
} // namespace Poco
