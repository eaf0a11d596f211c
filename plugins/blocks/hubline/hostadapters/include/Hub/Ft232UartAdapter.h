// The hub's line on an FT232R driven directly through the FTDI library:
// 2,000,000 baud 8N1, 1 ms latency, 64 KiB USB transfers in.
#pragma once

#include "Hub/FT232Adapter.h"
#include "Hub/UartHostAdapter.h"

namespace Hub
{

class Ft232UartAdapter : public UartHostAdapter
{
public:
    // The device is the one behind the port, or, with an empty port and a
    // serial number, that device.
    explicit Ft232UartAdapter(const std::string& portName, const std::string& serialNumber = {});
    ~Ft232UartAdapter() override;

    // OpenExcept when the device cannot be opened or configured, ConfigExcept
    // when its time-outs or RTS cannot be set.
    void open() override;
    void close() override;
    int read(std::uint8_t* buffer, std::uint32_t capacity) override;
    int write(const std::uint8_t* buffer, std::uint32_t length) override;
    void setBaudRate(std::uint32_t baud) override { _setting.baudRate = baud; }
    // Modes 0-3 as the library's flow-control values; others change nothing.
    void setFlowControl(int mode) override;

    Ft232PortSetting& getSetting() { return _setting; }

private:
    FT232Adapter _device;
    Ft232PortSetting _setting;
};

} // namespace Hub
