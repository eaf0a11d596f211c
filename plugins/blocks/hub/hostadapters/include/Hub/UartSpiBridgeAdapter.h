// The host adapter for the UART-to-SPI bridge board on a serial port: finds
// the port, opens it at 2,000,000 or else 921,600 baud, reads the board's
// information block (firmware version, transfer limits) and carries each
// register transfer as one request frame and one answer frame.
#pragma once

#include "Hub/HostAdapter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Hub
{

class UartSpiBridgeAdapterImpl;

class UartSpiBridgeAdapter : public HostAdapter
{
public:
    UartSpiBridgeAdapter();
    ~UartSpiBridgeAdapter() override;

    int getBusType() override { return kBusSpi; }
    // NotFoundExcept when no port is set and none is found; OpenExcept when the
    // port cannot be opened; TransportExcept when the board does not answer.
    void open() override;
    void close() override;
    void readReg(std::uint8_t reg, std::uint8_t* data, std::uint32_t length) override;
    void writeReg(std::uint8_t reg, const std::uint8_t* data, std::uint32_t length) override;
    int getMaxReadSize() override { return _maxReadSize; }
    int getMaxWriteSize() override { return _maxWriteSize; }
    // "port": the serial port's name or path; other keys are not taken.
    bool setConfig(const std::string& key, const std::string& value) override;

    // A bare name is a device under /dev; a path is used as it is.
    void setPort(const std::string& port);
    const std::string& getPort() const { return _port; }
    // Major, minor, patch, build; zeros until the board was read.
    const std::array<std::uint8_t, 4>& getFirmwareVersion() const { return _firmwareVersion; }

private:
    std::string _port;
    std::array<std::uint8_t, 4> _firmwareVersion{};
    int _maxReadSize = 0;
    int _maxWriteSize = 0;
    std::unique_ptr<UartSpiBridgeAdapterImpl> _impl;
};

} // namespace Hub
