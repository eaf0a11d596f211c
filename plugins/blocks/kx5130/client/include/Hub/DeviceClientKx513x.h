// The device client of a KX5130: the KX51xx client of this plug-in's build
// (six image kinds, no retries) on the KX5130 driver, with the chip's raw
// "CUSTOM" sensor settings.
#pragma once

#include "Hub/DeviceClientKx51xx.h"

namespace Hub
{

class DeviceClientKx513x : public DeviceClientKx51xx
{
public:
    // No SRAM or audio DSP image until setFirmwareImagePath names one.
    DeviceClientKx513x(HostAdapterClient& adapter, const std::string& flashPath,
                       const std::string& kpx3Path, const std::string& kpx4Path, bool debug);

    // "CUSTOM" values of up to 63 bytes go to the chip as they are; any
    // other setting, and a longer value, to setSensorConfig.
    bool setSensorSetting(int sensor, const std::string& setting,
                          const std::string& value) override;
    // Only "CUSTOM": the bytes the chip answers. False without touching the
    // chip for any other setting.
    bool getSensorConfig(int sensor, const std::string& setting, std::string& value) override;
};

} // namespace Hub
