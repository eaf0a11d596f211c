// The host adapter for the Cheetah USB SPI dongle, through its vendor
// library: SPI mode 3, most significant bit first, slave select active low;
// every register transfer is one shifted batch.
#pragma once

#include "Hub/HostAdapter.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Hub
{

class CheetahAdapter : public HostAdapter
{
public:
    static constexpr int kMaxTransfer = 65536;

    CheetahAdapter();
    ~CheetahAdapter() override;

    int getBusType() override { return kBusSpi; }
    // NotFoundExcept: no device (with the wanted unique id); OpenExcept: in
    // use, not opened or not configured. A handle opened stays held until close.
    void open() override;
    void close() override;
    void readReg(std::uint8_t reg, std::uint8_t* data, std::uint32_t length) override;
    void writeReg(std::uint8_t reg, const std::uint8_t* data, std::uint32_t length) override;
    int getMaxReadSize() override { return kMaxTransfer; }
    int getMaxWriteSize() override { return kMaxTransfer; }
    // "clock", "speed", "clock_speed" (kHz) and "uid" (0: any device).
    bool setConfig(const std::string& key, const std::string& value) override;

    int getBitRate() const { return _bitRate; }
    std::uint32_t getUniqueId() const { return _uniqueId; }

private:
    // Shifts the first n bytes of the buffer out and what comes in over them;
    // false after the failure line.
    bool shift(int n);

    int _handle = 0;
    int _bitRate = 4000;
    std::uint32_t _uniqueId = 0;
    // The register byte and the largest transfer; on the heap, being large.
    std::vector<std::uint8_t> _buffer;
};

} // namespace Hub
