#include "Hub/DeviceClientKx51xx.h"

#include "Hub/HostAdapterClient.h"
#include "Hub/serial_routines.h"

#include <Poco/File.h>
#include <Poco/Path.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

namespace Hub
{

namespace
{

struct FreeBytes
{
    void operator()(std::uint8_t* bytes) const { std::free(bytes); }
};

bool isTextImage(const std::string& path)
{
    const std::string name = Poco::Path(path).getFileName();
    const std::string::size_type dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string extension = name.substr(dot);
    for (const char* text : {".txt", ".inc", ".cpp", ".c", ".h"})
        if (extension == text)
            return true;
    return false;
}

bool isRefusedIdentity(std::uint8_t identity)
{
    return identity == 0x00 || identity == 0x90 || identity == 0xFF;
}

} // namespace

DeviceClientKx51xx::DeviceClientKx51xx(HostAdapterClient& adapter, const std::string& flashPath,
                                       const std::string& sramPath, const std::string& kpx3Path,
                                       const std::string& kpx4Path)
    : DeviceClient(&adapter, &_driver.device), _driver{},
      _buffer(kBufferSize), _imagePaths{flashPath, sramPath, kpx3Path, kpx4Path}
{
}

DeviceClientKx51xx::~DeviceClientKx51xx()
{
    // The status is of no use any more; the driver calls never throw.
    callDevice(&device_ops::cleanup);
}

void DeviceClientKx51xx::start()
{
    if (!startAttempt(false))
        startAttempt(true);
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
    loadImage(kLoadSram, 1, 0);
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
    if (!Poco::File(path).exists())
        checkDriverStatus(DRIVER_ERROR_FILE_PATH, "File does not exist");
    std::size_t size = 0;
    std::unique_ptr<std::uint8_t, FreeBytes> bytes(isTextImage(path)
                                                       ? read_hex_image_file(path.c_str(), &size)
                                                       : read_file_bytes(path.c_str(), &size));
    if (!bytes || size == 0 || size > UINT32_MAX)
        checkDriverStatus(DRIVER_ERROR_FILE_FORMAT, "Cannot read image file from disk");
    const auto length = static_cast<std::uint32_t>(size);
    int status = callDevice(&device_ops::load, std::int32_t(kind),
                            static_cast<const std::uint8_t*>(bytes.get()), length,
                            std::int32_t(verify), std::int32_t(force));
    if (status != DRIVER_SUCCESS)
    {
        status = callDevice(&device_ops::load, std::int32_t(kind),
                            static_cast<const std::uint8_t*>(bytes.get()), length,
                            std::int32_t(verify), std::int32_t(force));
        checkDriverStatus(status, "Device loading fail");
    }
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
        break;
    case kImagePathKpx4:
        _imagePaths[kLoadKpx4] = path;
        break;
    case kImagePathFlash:
        _imagePaths[kLoadFlash] = path;
        break;
    default:
        checkDriverStatus(DRIVER_ERROR_IMAGE_TYPE, "Device instance fail");
    }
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

} // namespace Hub
