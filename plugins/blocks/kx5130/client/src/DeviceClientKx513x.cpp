#include "Hub/DeviceClientKx513x.h"

#include "Hub/HostAdapterClient.h"
#include "Hub/kx5130.h"
#include "Hub/sensor_types.h"

namespace Hub
{

namespace
{

const char* const kCustom = "CUSTOM";
const std::size_t kLargestCustom = 63;
// The setting number of the raw bytes.
const std::int32_t kSettingCustom = 0;

} // namespace

DeviceClientKx513x::DeviceClientKx513x(HostAdapterClient& adapter, const std::string& flashPath,
                                       const std::string& kpx3Path, const std::string& kpx4Path,
                                       bool debug)
    : DeviceClientKx51xx(adapter, {flashPath, "", kpx3Path, kpx4Path, "", ""})
{
    kx51xx_init_kx5130(&getDriver(), &adapter.getHostSerif(), getCallback(), getBuffer(),
                       kBufferSize, debug ? 1 : 0);
}

bool DeviceClientKx513x::setSensorSetting(int sensor, const std::string& setting,
                                          const std::string& value)
{
    if (setting != kCustom || value.size() > kLargestCustom)
        return setSensorConfig(sensor, setting, value);
    driver_print_message(DRIVER_LOG_DEBUG,
                         "Updating KX51xx sensor %s configuration (CUSTOM=%s [%d])",
                         sensor_type_enum_name(static_cast<std::uint32_t>(sensor)),
                         hexDump(value).c_str(), static_cast<int>(value.size()));
    checkDriverStatus(
        setConfig(sensor, kSettingCustom, value.data(), static_cast<std::uint16_t>(value.size())),
        "Fail to set sensor configuration");
    return true;
}

bool DeviceClientKx513x::getSensorConfig(int sensor, const std::string& setting, std::string& value)
{
    if (setting != kCustom)
        return false;
    char answer[64] = {};
    const int status =
        callDevice(&device_ops::get_sensor_config, static_cast<std::uint32_t>(sensor),
                   kSettingCustom, static_cast<void*>(answer), std::uint16_t(sizeof answer));
    checkDriverStatus(status, "Fail to get sensor configuration");
    value.assign(answer, static_cast<std::size_t>(status));
    return true;
}

} // namespace Hub
