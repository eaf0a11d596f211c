// The device client of a real KX51xx sensor hub: owns the chip driver's
// record, its 64 KiB scratch buffer and the paths of the four firmware
// images, boots the chip (with one retry) and turns every driver failure
// into a std::runtime_error. Callers serialise its operations.
#pragma once

#include "Hub/DeviceClient.h"
#include "Hub/kx51xx.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Hub
{

class HostAdapterClient;

// The image kinds of the driver's load operation.
enum LoadKind
{
    kLoadFlash = 0,
    kLoadSram = 1,
    kLoadKpx3 = 2,
    kLoadKpx4 = 3
};

// The image kinds of setFirmwareImagePath (numbered apart from LoadKind).
enum ImagePathKind
{
    kImagePathKpx3 = 0,
    kImagePathKpx4 = 1,
    kImagePathFlash = 2
};

class DeviceClientKx51xx : public DeviceClient
{
public:
    static constexpr std::uint32_t kBufferSize = 65536;

    // An empty path loads no image of that kind. The adapter client must
    // outlive the client.
    DeviceClientKx51xx(HostAdapterClient& adapter, const std::string& flashPath,
                       const std::string& sramPath, const std::string& kpx3Path,
                       const std::string& kpx4Path);
    ~DeviceClientKx51xx() override;

    // Identity check, reset, FLASH and SRAM images, setup, KPX images; a
    // failing reset or setup is retried once from the identity check.
    void start() override;
    void stop() override;
    // ImagePathKind; another kind throws "Unknown image type: Device instance fail".
    void setFirmwareImagePath(int kind, const std::string& path) override;
    void setListener(DeviceClientListener* listener) override;
    // The whole FLASH into a buffer of at least kBufferSize bytes.
    void dumpFlash(std::uint8_t* buffer) override;

protected:
    kx51xx_device& getDriver() { return _driver; }
    std::uint8_t* getBuffer() { return _buffer.data(); }

private:
    // False when the attempt should be repeated (only when not the last).
    bool startAttempt(bool last);
    void loadImage(LoadKind kind, int verify, int force);
    static void forwardSetupHook(void* user);

    kx51xx_device _driver;
    std::vector<std::uint8_t> _buffer;
    std::uint8_t _force = 0;
    std::uint8_t _verify = 1;
    std::array<std::string, 4> _imagePaths; // by LoadKind
};

} // namespace Hub
