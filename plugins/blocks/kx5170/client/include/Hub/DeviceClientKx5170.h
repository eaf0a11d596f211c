// The device client of a KX5170: the KX51xx client on the KX5170 driver,
// with the chip's watchdog, its self-test and its own text settings (ranges
// and bandwidths of the motion sensors, custom sensor buffers, the XTIMU's
// temperature and PID parameters).
#pragma once

#include "Hub/DeviceClientKx51xx.h"

namespace Hub
{

class DeviceClientKx5170 : public DeviceClientKx51xx
{
public:
    DeviceClientKx5170(HostAdapterClient& adapter, const std::string& flashPath,
                       const std::string& sramPath, const std::string& kpx4Path, bool debug);

    // Throws "Watchdog error: Watchdog polling fail" when the chip does not answer.
    void poll() override;
    // The accelerometer and gyroscope tests restart the chip afterwards.
    bool selfTest(int sensor) override;
    // False for an unknown sensor or value, without touching the chip. The
    // numbers of "temp" and the PID keys throw std::invalid_argument or
    // std::out_of_range when they cannot be read or sent.
    bool setSensorSetting(int sensor, const std::string& key, const std::string& value) override;
    bool getSensorConfig(int sensor, const std::string& key, std::string& value) override;

private:
    bool setTableSetting(int sensor, const std::string& key, const std::string& value);
    bool setCustom(int sensor, const std::string& value);
    void setTemperature(const std::string& value);
    void setPidParameter(const std::string& key, const std::string& value);
};

} // namespace Hub
