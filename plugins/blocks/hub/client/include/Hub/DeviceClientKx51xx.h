// The device client of a real KX51xx sensor hub: owns the chip driver's
// record, its 64 KiB scratch buffer and the paths of the firmware images,
// boots the chip and turns every driver failure into a std::runtime_error.
// Callers serialise its operations. What the plug-in's build sets (its
// Hub/PluginConfig.h): how many image kinds it knows (kx51xxImageKinds, 4
// without the audio DSP's images) and how often a failed start is retried
// (kx51xxStartRetries).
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
    kLoadKpx4 = 3,
    kLoadZspImem = 4,
    kLoadZspDmem = 5
};

// The image kinds of setFirmwareImagePath (numbered apart from LoadKind).
enum ImagePathKind
{
    kImagePathKpx3 = 0,
    kImagePathKpx4 = 1,
    kImagePathFlash = 2,
    kImagePathZspImem = 4,
    kImagePathZspDmem = 5
};

class DeviceClientKx51xx : public DeviceClient
{
public:
    static constexpr std::uint32_t kBufferSize = 65536;
    // The image paths by LoadKind.
    using ImagePaths = std::array<std::string, 6>;

    // An empty path loads no image of that kind. The adapter client must
    // outlive the client.
    DeviceClientKx51xx(HostAdapterClient& adapter, const ImagePaths& imagePaths);
    ~DeviceClientKx51xx() override;

    // Identity check, reset, FLASH, SRAM and the DSP's images, setup, KPX
    // images. With retries, a failing reset or setup starts again from the
    // identity check and a failing image load is repeated.
    void start() override;
    void stop() override;
    // ImagePathKind of the build; another kind throws "Unknown image type:
    // Device instance fail".
    void setFirmwareImagePath(int kind, const std::string& path) override;
    void setListener(DeviceClientListener* listener) override;
    // The whole FLASH into a buffer of at least kBufferSize bytes.
    void dumpFlash(std::uint8_t* buffer) override;

protected:
    kx51xx_device& getDriver() { return _driver; }
    std::uint8_t* getBuffer() { return _buffer.data(); }
    // Each byte as two lower-case hexadecimal digits and a blank.
    static std::string hexDump(const std::string& bytes);

private:
    // False when the attempt should be repeated (only when not the last).
    bool startAttempt(bool last);
    void loadImage(LoadKind kind, int verify, int force);
    static void forwardSetupHook(void* user);

    kx51xx_device _driver;
    std::vector<std::uint8_t> _buffer;
    std::uint8_t _force = 0;
    std::uint8_t _verify = 1;
    ImagePaths _imagePaths;
};

} // namespace Hub
