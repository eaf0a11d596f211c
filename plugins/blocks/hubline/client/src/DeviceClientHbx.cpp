#include "Hub/DeviceClientHbx.h"

#include "Hub/byte_order.h"
#ifdef HUBLINE_HBX4090
#include "Hub/HubPortSearch.h"
#include "Hub/SerialImplHbx.h"
#else
#include "Hub/SmartUartAdapter.h"
#endif

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

namespace Hub
{
namespace
{

constexpr std::int32_t kConfigMatrix = DYNPRO_CONFIG_MATRIX;
constexpr std::int32_t kConfigBias = DYNPRO_CONFIG_BIAS;
constexpr std::int32_t kConfigCustom = DYNPRO_CONFIG_CUSTOM;
constexpr std::int32_t kConfigFsr = DYNPRO_CONFIG_FSR;
constexpr std::int32_t kConfigReport = DYNPRO_CONFIG_REPORT;
constexpr std::size_t kCustomSize = DYNPRO_CONFIG_DATA_SIZE;

#ifdef HUBLINE_HBX4090
using Line = SerialImplHbx;
// Every start failure of this build reads as an unspecified error.
constexpr bool kPlainStartFailures = true;
#else
using Line = SmartUartAdapter;
constexpr bool kPlainStartFailures = false;
#endif

bool isMatrixName(const std::string& name)
{
    return name == "matrix" || name == "mmatrix" || name == "mounting-matrix" ||
           name == "mounting_matrix";
}

bool isBiasName(const std::string& name)
{
    return name == "offset" || name == "offsets" || name == "bias";
}

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

template <class T> std::string joined(const T* values, int count, double scale)
{
    std::ostringstream out;
    for (int i = 0; i < count; ++i)
        out << (i ? " " : "") << static_cast<float>(values[i] * scale);
    return out.str();
}

} // namespace

DeviceClientHbx::DeviceClientHbx(const std::string& portName)
    : DeviceClientHbx(portName, std::make_unique<Line>(portName))
{
}

DeviceClientHbx::DeviceClientHbx(const std::string& portName, std::unique_ptr<UartHostAdapter> line)
    : DeviceClient(nullptr, &_driver.header), _portName(portName), _line(std::move(line)),
      _rx(kBufferSize), _tx(kBufferSize)
{
    setLock(&_lock);
    const DeviceHubline_link link{&DeviceClientHbx::readLine,  _rx.data(), kBufferSize,
                                  &DeviceClientHbx::writeLine, _tx.data(), kBufferSize};
    DeviceHubline_init(&_driver, getCallback(), &link, this);
}

DeviceClientHbx::~DeviceClientHbx()
{
    try
    {
        stop();
    }
    catch (const std::exception& e)
    {
        driver_print_message(DRIVER_LOG_ERROR, "DeviceClientHbx: stopping failed: %s", e.what());
    }
}

std::int32_t DeviceClientHbx::readLine(std::uint8_t* buffer, std::uint32_t capacity, void* user)
{
    return static_cast<DeviceClientHbx*>(user)->_line->read(buffer, capacity);
}

void DeviceClientHbx::writeLine(const std::uint8_t* buffer, std::uint32_t length, void* user)
{
    static_cast<DeviceClientHbx*>(user)->_line->write(buffer, length);
}

void DeviceClientHbx::openLine(int flowControl)
{
    _line->setFlowControl(flowControl);
    if (!kPlainStartFailures)
    {
        _line->open();
        return;
    }
    try
    {
        _line->open();
    }
    catch (const HostAdapter::Except&)
    {
        checkDriverStatus(DRIVER_ERROR_UNSPECIFIED, "Cannot open COM port");
    }
}

void DeviceClientHbx::start()
{
#ifdef HUBLINE_HBX4090
    if (_portName.empty())
    {
        const std::string found = findHubAcmPort();
        if (found.empty())
            checkDriverStatus(DRIVER_ERROR_UNSPECIFIED, "Cannot find COM port");
        if (auto* serial = dynamic_cast<WinUartAdapter*>(_line.get()))
            serial->setPortName(found);
    }
#endif
    openLine(UartHostAdapter::kFlowNone);
    if (DeviceHubline_queryFlowControl(&_driver) == 1)
    {
        _line->close();
        openLine(UartHostAdapter::kFlowRtsCts);
    }
    const std::int32_t status = DeviceHubline_setup(&_driver);
    if (status != 0)
    {
        _line->close();
        // A positive answer is a refusal too: the line is closed.
        checkDriverStatus(status < 0 && !kPlainStartFailures ? status : DRIVER_ERROR_UNSPECIFIED,
                          "HBX firmware did not start properly");
    }
    _state = Started;
}

void DeviceClientHbx::stop()
{
    if (_state == Started)
    {
        _state = Stopped;
        try
        {
            DeviceHubline_cleanup(&_driver);
        }
        catch (const HostAdapter::Except&)
        {
            _line->close();
            throw;
        }
    }
    _line->close();
}

bool DeviceClientHbx::sendFixed(int sensor, std::int32_t type, const float* values, int count,
                                double one, const char* failure)
{
    std::int32_t fixed[9];
    for (int i = 0; i < count; ++i)
        fixed[i] = hub_fixed_from_real(values[i], one, 1);
    const int status =
        setConfig(sensor, type, fixed, static_cast<std::uint16_t>(count * sizeof fixed[0]));
    checkDriverStatus(status, failure);
    return status == 0;
}

bool DeviceClientHbx::setSensorSetting(int sensor, const std::string& setting,
                                       const std::string& value)
{
    const std::string name = lowerCase(setting);
    if (name == "custom" && value.size() < kCustomSize)
    {
        checkDriverStatus(setConfig(sensor, kConfigCustom, value.data(),
                                    static_cast<std::uint16_t>(value.size())),
                          "Fail to set sensor configuration");
        return true;
    }
    if (isMatrixName(name))
    {
        float m[9];
        if (std::sscanf(value.c_str(), "%f %f %f %f %f %f %f %f %f", &m[0], &m[1], &m[2], &m[3],
                        &m[4], &m[5], &m[6], &m[7], &m[8]) != 9)
            checkDriverStatus(DRIVER_ERROR_BAD_ARGUMENT, "Invalid argument for 'mmatrix' setting");
        return sendFixed(sensor, kConfigMatrix, m, 9, HUB_Q30_ONE, "Fail to set mounting matrix");
    }
    if (isBiasName(name))
    {
        float b[3];
        if (std::sscanf(value.c_str(), "%f %f %f", &b[0], &b[1], &b[2]) != 3)
            checkDriverStatus(DRIVER_ERROR_BAD_ARGUMENT, "Invalid argument for 'bias' setting");
        return sendFixed(sensor, kConfigBias, b, 3, HUB_Q16_ONE, "Fail to set bias");
    }
#ifndef HUBLINE_HBX4090
    if (name == "report_event" || name == "report")
    {
        int number = 0;
        // An unreadable value is accepted and changes nothing.
        if (std::sscanf(value.c_str(), "%d", &number) == 1)
        {
            const std::uint32_t on = number != 0 ? 1 : 0;
            checkDriverStatus(setConfig(sensor, kConfigReport, &on, sizeof on),
                              "Fail to set reporting parameter");
        }
        return true;
    }
#endif
    return setSensorConfig(sensor, setting, value);
}

bool DeviceClientHbx::getSensorConfig(int sensor, const std::string& setting, std::string& value)
{
    const std::uint32_t id = static_cast<std::uint32_t>(sensor);
    if (setting == "custom")
    {
        char buffer[kCustomSize];
        const int count = callDevice(&device_ops::get_sensor_config, id, kConfigCustom, buffer,
                                     static_cast<std::uint16_t>(sizeof buffer));
        checkDriverStatus(count, "Fail to get sensor configuration 'custom'");
        value.assign(buffer, std::min<std::size_t>(static_cast<std::size_t>(count), sizeof buffer));
        return true;
    }
    if (isMatrixName(setting))
    {
        float m[9] = {};
        checkDriverStatus(callDevice(&device_ops::get_sensor_config, id, kConfigMatrix, m,
                                     static_cast<std::uint16_t>(sizeof m)),
                          "Fail to get sensor configuration 'matrix'");
        value = joined(m, 9, 1.0);
        return true;
    }
    if (isBiasName(setting))
    {
        std::int32_t b[3] = {};
        checkDriverStatus(callDevice(&device_ops::get_sensor_config, id, kConfigBias, b,
                                     static_cast<std::uint16_t>(sizeof b)),
                          "Fail to get sensor configuration 'offset'");
        value = joined(b, 3, 1.0 / HUB_Q16_ONE);
        return true;
    }
#ifndef HUBLINE_HBX4090
    if (setting == "fsr")
    {
        const std::uint32_t type = id & SENSOR_ID_MASK;
        if (type != 1 && type != 4 && type != 16 && type != 32 && type != 33)
            return false;
        std::uint8_t bytes[4] = {};
        if (callDevice(&device_ops::get_sensor_config, id, kConfigFsr, bytes,
                       static_cast<std::uint16_t>(sizeof bytes)) < 0)
            return false;
        char text[16];
        std::snprintf(text, sizeof text, "%d ", static_cast<int>(hub_get_u32_le(bytes)));
        value = text;
        return true;
    }
#endif
    return false;
}

} // namespace Hub
