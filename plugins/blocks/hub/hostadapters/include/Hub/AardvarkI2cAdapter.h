// The host adapter for the Aardvark USB I2C dongle, through its vendor
// library: the chip as an I2C slave at 0x6B, or the dongle itself as a
// slave (slave mode) answering a master on the bus.
#pragma once

#include "Hub/HostAdapter.h"

#include <array>
#include <cstdint>

namespace Hub
{

class AardvarkI2cAdapter : public HostAdapter
{
public:
    static constexpr int kMaxTransfer = 4096;

    AardvarkI2cAdapter() = default;
    ~AardvarkI2cAdapter() override;

    int getBusType() override { return kBusI2c; }
    // NotFoundExcept: no single free device; OpenExcept: in use or not
    // opened; Except: not configured. A handle opened stays held until close.
    void open() override;
    void close() override;
    void readReg(std::uint8_t reg, std::uint8_t* data, std::uint32_t length) override;
    void writeReg(std::uint8_t reg, const std::uint8_t* data, std::uint32_t length) override;
    int getMaxReadSize() override { return kMaxTransfer; }
    int getMaxWriteSize() override { return kMaxTransfer; }
    // Applies "clock", "speed", "clock_speed" (kHz), "addr" and "slavemode"
    // (decimal, 0x hexadecimal or 0 octal), yet reports false for every key.
    bool setConfig(const std::string& key, const std::string& value) override;

    int getBitRate() const { return _bitRate; }
    int getSlaveAddress() const { return _slaveAddress; }
    bool isSlaveMode() const { return _slaveMode != 0; }

private:
    // One I2C request to the slave address; false after the failure lines.
    bool transfer(const std::uint8_t* out, std::uint16_t outCount, std::uint8_t* in,
                  std::uint16_t inCount);
    void configure();

    int _handle = 0;
    int _bitRate = 400;
    int _slaveAddress = 0x6B;
    int _slaveMode = 0;
    std::array<std::uint8_t, 1 + kMaxTransfer> _request{};
};

} // namespace Hub
