// The device connection of the Hubline hub: its serial line (a
// SmartUartAdapter unless a test lends another), the host driver state and
// its two buffers; starts and stops the hub firmware and turns the text
// settings of the sensor blocks into configuration commands. Built with
// HUBLINE_HBX4090 it is the HBX4090 board's client: a plain tty found by the
// hub port search when none is named, smaller buffers, every start failure
// an unspecified error, and no "report" or "fsr" settings.
#pragma once

#include "Hub/DeviceClient.h"
#include "Hub/UartHostAdapter.h"
#include "Hubline/DeviceHubline.h"

#include <Poco/Mutex.h>

#include <memory>
#include <string>
#include <vector>

namespace Hub
{

class DeviceClientHbx : public DeviceClient
{
public:
#ifdef HUBLINE_HBX4090
    static constexpr std::uint32_t kBufferSize = 16384;
#else
    static constexpr std::uint32_t kBufferSize = 131072;
#endif

    enum State
    {
        Created = 0,
        Started = 1,
        Stopped = 2
    };

    explicit DeviceClientHbx(const std::string& portName);
    // The same on a line the caller chose.
    DeviceClientHbx(const std::string& portName, std::unique_ptr<UartHostAdapter> line);
    ~DeviceClientHbx() override;

    // Opens the line (RTS/CTS when the hub asks for it) and starts the hub
    // firmware; the line's exceptions, or "HBX firmware did not start properly".
    void start() override;
    void stop() override;
    bool setSensorSetting(int sensor, const std::string& setting,
                          const std::string& value) override;
    bool getSensorConfig(int sensor, const std::string& setting, std::string& value) override;

    int getState() const
    {
        return _state;
    }
    UartHostAdapter& getLine()
    {
        return *_line;
    }

private:
    // Opens the line with the flow-control mode.
    void openLine(int flowControl);
    static std::int32_t readLine(std::uint8_t* buffer, std::uint32_t capacity, void* user);
    // Up to nine values as fixed-point words (one = 1.0) in one configuration;
    // true when the hub took them.
    bool sendFixed(int sensor, std::int32_t type, const float* values, int count, double one,
                   const char* failure);
    static void writeLine(const std::uint8_t* buffer, std::uint32_t length, void* user);

    // The client lock: serialises every call that reaches the driver.
    Poco::Mutex _lock;
    DeviceHubline _driver;
    std::string _portName;
    std::unique_ptr<UartHostAdapter> _line;
    std::vector<std::uint8_t> _rx;
    std::vector<std::uint8_t> _tx;
    int _state = Created;
};

} // namespace Hub
