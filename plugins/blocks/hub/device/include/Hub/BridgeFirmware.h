// The UART-to-SPI bridge board's firmware as the SDK ships it: the image's
// version from its file name, the image, OpenOCD and its configuration in
// the SDK folder, the USB identities of bridge boards, and flashing the
// image with OpenOCD under a time limit.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Hub
{

// Major, minor, patch, build.
using BridgeVersion = std::array<std::uint8_t, 4>;

// "major.minor.patch-build", each decimal.
std::string formatBridgeVersion(const BridgeVersion& version);

// "arduino-bridge-1.2.3-4.bin" gives 1.2.3-4, "arduino-bridge-2.0.1.bin"
// 2.0.1-0; Poco::DataFormatException "Invalid Arduino firmware image
// filename" for any other name.
BridgeVersion parseBridgeFirmwareVersion(const std::string& imagePath);

// True when exactly one "arduino-bridge-*.bin" (any letter case) is in the folder.
bool findBridgeFirmwareImage(const std::string& sdkDirectory, std::string& imagePath);
// "<sdk>/flash-arduino-zero.cfg": whether it exists (the tool: findOpenOcdTool).
bool findOpenOcdConfig(const std::string& sdkDirectory, std::string& path);

// The USB vendor and product ids of bridge boards: QB_HUB_BRIDGE_USB_IDS
// ("vvvv:pppp" in hexadecimal, several separated by ","), else 03eb:2157.
// Poco::DataFormatException naming the setting for a text that does not read.
std::vector<std::pair<int, int>> getBridgeUsbIds();
// Whether the serial port belongs to a USB device of those ids (under the
// root that QB_SYSFS_ROOT names, "/" by default).
bool isBridgeUsbPort(const std::string& port);

class BridgeFlasher
{
public:
    using LineSink = std::function<void(const std::string& line)>;

    static constexpr std::chrono::milliseconds kDefaultTimeLimit{120000};

    // Each line of the tool's output (carriage returns removed) goes to sink.
    explicit BridgeFlasher(LineSink sink, std::chrono::milliseconds timeLimit = kDefaultTimeLimit);

    // Runs "<sdk>/openocd/bin/openocd -c 'set ARDUINOIMAGE "image"' -f config"
    // in the SDK folder: Poco::NotFoundException when the tool or its
    // configuration is missing, Poco::DataFormatException for an image name
    // or a path that cannot be passed, Poco::RuntimeException when the tool
    // fails or outlives the time limit (it is then killed).
    void flash(const std::string& imagePath, const std::string& sdkDirectory);

private:
    // The exit code, or -1 when the time limit ended it.
    int run(const std::string& tool, const std::vector<std::string>& arguments,
            const std::string& directory);

    LineSink _sink;
    std::chrono::milliseconds _timeLimit;
};

} // namespace Hub
