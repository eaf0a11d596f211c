// A sysfs tree under a temporary root, for code that finds devices through
// sysfs and /dev below a root folder it is given.
#pragma once

#include "TestSupport.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace DeviceIOTest
{

// Linked as the kernel links it:
// class/tty/<tty>/device -> the interface (or a port below it) of a USB device.
class FakeSysfs
{
public:
    std::string root() const { return _dir.file("root"); }

    // A USB device with identifier files; an empty text leaves the file out,
    // "<dir>" makes it a folder, which cannot be read as a file.
    std::filesystem::path usbDevice(const std::string& name, const std::string& vendor,
                                    const std::string& product)
    {
        const std::filesystem::path device =
            std::filesystem::path(root()) / "sys/devices/pci0000:00/usb1" / name;
        std::filesystem::create_directories(device);
        writeId(device / "idVendor", vendor);
        writeId(device / "idProduct", product);
        return device;
    }

    // One more file of a device ("serial", "product"), as usbDevice writes its ids.
    void deviceFile(const std::filesystem::path& device, const std::string& name,
                    const std::string& text)
    {
        writeId(device / name, text);
    }

    std::filesystem::path interfaceOf(const std::filesystem::path& device, const std::string& name)
    {
        std::filesystem::create_directories(device / name);
        return device / name;
    }

    // A tty whose device link points at the folder.
    void tty(const std::string& name, const std::filesystem::path& device)
    {
        const std::filesystem::path entry = std::filesystem::path(root()) / "sys/class/tty" / name;
        std::filesystem::create_directories(entry);
        std::filesystem::create_directories(device);
        std::filesystem::create_directory_symlink(device, entry / "device");
    }

    // A tty without a device, as a virtual console.
    void virtualTty(const std::string& name)
    {
        std::filesystem::create_directories(std::filesystem::path(root()) / "sys/class/tty" / name);
    }

    void devNode(const std::string& name, const std::string& target = "")
    {
        const std::filesystem::path dev = std::filesystem::path(root()) / "dev";
        std::filesystem::create_directories(dev);
        if (target.empty())
            std::ofstream(dev / name) << "";
        else
            std::filesystem::create_symlink(target, dev / name);
    }

    // An IIO device as the kernel shows it: bus/iio/devices/<name> links to
    // the device's folder below its parent device. Files are name -> text
    // ("<dir>" makes a folder, which cannot be read as a file); the parent
    // gets parentFiles. Again with the same name: the link is back, the
    // files are written again.
    std::filesystem::path iioDevice(const std::string& name,
                                    const std::map<std::string, std::string>& files,
                                    const std::map<std::string, std::string>& parentFiles = {})
    {
        const std::filesystem::path parent =
            std::filesystem::path(root()) / "sys/devices/platform" / ("parent-" + name);
        const std::filesystem::path device = parent / name;
        std::filesystem::create_directories(device);
        for (const auto& [file, text] : parentFiles)
            writeId(parent / file, text);
        for (const auto& [file, text] : files)
            writeId(device / file, text);
        std::filesystem::create_directories(iioRoot());
        const std::filesystem::path link = std::filesystem::path(iioRoot()) / name;
        if (!std::filesystem::is_symlink(link))
            std::filesystem::create_directory_symlink(device, link);
        return device;
    }

    // Unplugs it: the link goes, the folder stays for a return.
    void removeIioDevice(const std::string& name)
    {
        std::filesystem::remove(std::filesystem::path(iioRoot()) / name);
    }

    std::string iioRoot() const { return root() + "/sys/bus/iio/devices"; }

private:
    static void writeId(const std::filesystem::path& file, const std::string& text)
    {
        if (text == "<dir>")
            std::filesystem::create_directories(file);
        else if (!text.empty())
            std::ofstream(file) << text << "\n";
    }

    TestSupport::TempDir _dir;
};

} // namespace DeviceIOTest
