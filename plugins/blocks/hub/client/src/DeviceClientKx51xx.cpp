#include "Hub/DeviceClientKx51xx.h"

#include "Hub/HostAdapterClient.h"
#include "Hub/ImageFile.h"
#include "Hub/PluginConfig.h"

#include <exception>

namespace Hub
{

namespace
{

// What the plug-in's build sets.
constexpr int kImageKinds = Config::kx51xxImageKinds;
constexpr int kStartRetries = Config::kx51xxStartRetries;
static_assert(kImageKinds == 4 || kImageKinds == 6, "4 image kinds, or 6 with the DSP's");
static_assert(kStartRetries >= 0, "no negative retries");

bool isRefusedIdentity(std::uint8_t identity)
{
    return identity == 0x00 || identity == 0x90 || identity == 0xFF;
}

} // namespace

DeviceClientKx51xx::DeviceClientKx51xx(HostAdapterClient& adapter, const ImagePaths& imagePaths)
    : DeviceClient(&adapter, &_driver.device), _driver{}, _buffer(kBufferSize),
      _imagePaths(imagePaths)
{
}

DeviceClientKx51xx::~DeviceClientKx51xx()
{
    // The status is of no use any more; the driver calls never throw.
    callDevice(&device_ops::cleanup);
}

void DeviceClientKx51xx::start()
{
    int attempt = 0;
    while (!startAttempt(attempt == kStartRetries))
        ++attempt;
}

bool DeviceClientKx51xx::startAttempt(bool last)
{
    const std::uint8_t identity = readWhoAmI();
    if (isRefusedIdentity(identity))
    {
        driver_print_message(DRIVER_LOG_ERROR, "Unexpected WHOAMI value: 0x%x. Aborting setup.",
                             identity);
        checkDriverStatus(DRIVER_ERROR_HARDWARE,
                          "Device Identification fail - KX51xx chip ID not recognized");
    }
    driver_print_message(DRIVER_LOG_INFO, "WHOAMI value: 0x%x", identity);

    int status = callDevice(&device_ops::reset);
    if (status < 0)
    {
        if (!last)
            return false;
        checkDriverStatus(status, "");
    }
    loadImage(kLoadFlash, _verify, _force);
    for (LoadKind kind : {kLoadSram, kLoadZspImem, kLoadZspDmem})
        loadImage(kind, 1, 0);
    status = callDevice(&device_ops::setup);
    if (status < 0)
    {
        if (!last)
            return false;
        checkDriverStatus(status, "Starting KX51xx device fail");
    }
    loadImage(kLoadKpx3, 1, 0);
    loadImage(kLoadKpx4, 1, 0);
    return true;
}

void DeviceClientKx51xx::loadImage(LoadKind kind, int verify, int force)
{
    const std::string& path = _imagePaths[kind];
    if (path.empty())
        return;
    // At most kLargestImageFile bytes: the size fits the driver's 32 bits.
    const std::vector<std::uint8_t> image = readImageFile(path);
    int status = DRIVER_SUCCESS;
    for (int attempt = 0; attempt <= kStartRetries; ++attempt)
    {
        status = callDevice(&device_ops::load, std::int32_t(kind), image.data(),
                            static_cast<std::uint32_t>(image.size()), std::int32_t(verify),
                            std::int32_t(force));
        if (status == DRIVER_SUCCESS)
            return;
    }
    checkDriverStatus(status, "Device loading fail");
}

void DeviceClientKx51xx::stop()
{
    callDevice(&device_ops::cleanup);
}

void DeviceClientKx51xx::setFirmwareImagePath(int kind, const std::string& path)
{
    stop();
    switch (kind)
    {
    case kImagePathKpx3:
        _imagePaths[kLoadKpx3] = path;
        return;
    case kImagePathKpx4:
        _imagePaths[kLoadKpx4] = path;
        return;
    case kImagePathFlash:
        _imagePaths[kLoadFlash] = path;
        return;
    case kImagePathZspImem:
    case kImagePathZspDmem:
        if (kind < kImageKinds)
        {
            _imagePaths[kind == kImagePathZspImem ? kLoadZspImem : kLoadZspDmem] = path;
            return;
        }
        break;
    default:
        break;
    }
    checkDriverStatus(DRIVER_ERROR_IMAGE_TYPE, "Device instance fail");
}

void DeviceClientKx51xx::setListener(DeviceClientListener* listener)
{
    DeviceClient::setListener(listener);
    _driver.setupHook = &DeviceClientKx51xx::forwardSetupHook;
    _driver.setupUser = this;
}

void DeviceClientKx51xx::forwardSetupHook(void* user)
{
    auto* client = static_cast<DeviceClientKx51xx*>(user);
    DeviceClientListener* listener = client->getListener();
    if (!listener)
        return;
    // Called from inside the C driver: nothing may unwind through it.
    try
    {
        listener->onDebuggerHook(*client);
    }
    catch (const std::exception& e)
    {
        driver_print_message(DRIVER_LOG_ERROR, "Debugger hook failed: %s", e.what());
    }
    catch (...)
    {
        driver_print_message(DRIVER_LOG_ERROR, "Debugger hook failed: unknown exception");
    }
}

void DeviceClientKx51xx::dumpFlash(std::uint8_t* buffer)
{
    driver_print_message(DRIVER_LOG_DETAIL, "Dump Flash...");
    checkDriverStatus(kx51xx_dump_flash(&_driver, buffer),
                      "Dump Flash fail - flash data not available");
}

std::string DeviceClientKx51xx::hexDump(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes)
    {
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0F];
        hex += ' ';
    }
    return hex;
}

} // namespace Hub
