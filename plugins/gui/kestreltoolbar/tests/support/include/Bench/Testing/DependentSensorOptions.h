// A kit's sensor options that require one another, and the option values a
// build of a project with one gyroscope (sensor type 4) must get, whether the
// build configuration dialog or makepilot switches them: the gyroscope's
// option requires fusion, which requires the hidden base; mag, on by
// default, requires calib; acc and spare are required by nothing.
#pragma once

#include <cctype>
#include <map>
#include <string>

namespace Bench
{
namespace Testing
{

inline const char* dependentSensorOptionFile()
{
    return "version = 1\n"
           "sensor.acc.type.definition = CFG_ACC\n"
           "sensor.acc.values = OFF;ON\n"
           "sensor.acc.type.vsensor = VSENSOR_ID_ACCELEROMETER\n"
           "sensor.acc.visible = true\n"
           "sensor.base.type.definition = CFG_BASE\n"
           "sensor.base.values = OFF;ON\n"
           "sensor.calib.type.definition = CFG_CALIB\n"
           "sensor.calib.values = OFF;ON\n"
           "sensor.calib.visible = true\n"
           "sensor.fusion.type.definition = CFG_FUSION\n"
           "sensor.fusion.values = OFF;ON\n"
           "sensor.fusion.depends = base\n"
           "sensor.fusion.visible = true\n"
           "sensor.gyro.type.definition = CFG_GYRO\n"
           "sensor.gyro.values = OFF;ON\n"
           "sensor.gyro.type.vsensor = VSENSOR_ID_GYROSCOPE\n"
           "sensor.gyro.depends = fusion\n"
           "sensor.gyro.visible = true\n"
           "sensor.mag.type.definition = CFG_MAG\n"
           "sensor.mag.values = ON;OFF\n"
           "sensor.mag.depends = calib\n"
           "sensor.mag.visible = true\n"
           "sensor.spare.type.definition = CFG_SPARE\n"
           "sensor.spare.values = OFF;ON\n"
           "sensor.spare.visible = true\n";
}

inline const std::map<std::string, std::string>& dependentSensorOptionsOfAGyroscope()
{
    static const std::map<std::string, std::string> values{
        {"acc", "OFF"}, {"base", "ON"}, {"calib", "ON"},  {"fusion", "ON"},
        {"gyro", "ON"}, {"mag", "ON"},  {"spare", "OFF"},
    };
    return values;
}

// "acc=<value> base=<value> ...\n" in name order; with placeholders = true
// the sensor header template that writes it, "acc=@CFG_ACC@ ...".
inline std::string dependentSensorConfigLine(const std::map<std::string, std::string>& values,
                                             bool placeholders = false)
{
    std::string line;
    for (const auto& [name, value] : values)
    {
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        line +=
            (line.empty() ? "" : " ") + name + "=" + (placeholders ? "@CFG_" + upper + "@" : value);
    }
    return line + "\n";
}

} // namespace Testing
} // namespace Bench
