// The host adapter for the FT4222 USB bridge: its interface A as SPI master
// (mode 3) to the chip, its interface B, when there is one, as GPIO port.
// The interfaces are found and opened through the FTDI library, driven
// through the FT4222's own library.
#pragma once

#include "Hub/HostAdapter.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Hub
{

// The SPI clock divider code (0 to 9, divider 1 to 512) for the requested
// kHz (0: 4000) at the system clock of the code (0 to 3: 60, 24, 48, 80 MHz).
int ft4222ClockDivider(int requestedKHz, int systemClockCode);
// "DEVICE_OPEN" or "DEVICE_CLOSED", ", ", then "High-speed USB" or "Full-speed USB".
std::string ft4222DeviceFlagsText(std::uint32_t flags);

class Ft4222SpiAdapter : public HostAdapter
{
public:
    // The largest transfer with the register byte.
    static constexpr int kTransferBuffer = 2048;

    Ft4222SpiAdapter();
    ~Ft4222SpiAdapter() override;

    int getBusType() override { return kBusSpi; }
    // NotFoundExcept: no FTDI library or no "FT4222 A" interface; OpenExcept:
    // the interfaces cannot be opened or set up. An FT4222 library that
    // cannot be loaded passes its exception after the interfaces were opened;
    // close (or the destructor) releases them.
    void open() override;
    void close() override;
    void readReg(std::uint8_t reg, std::uint8_t* data, std::uint32_t length) override;
    void writeReg(std::uint8_t reg, const std::uint8_t* data, std::uint32_t length) override;
    int getMaxReadSize() override;
    int getMaxWriteSize() override { return getMaxReadSize(); }
    // "clock", "speed": the requested SPI clock in kHz.
    bool setConfig(const std::string& key, const std::string& value) override;

    int getClock() const { return _clock; }

    struct State;

private:
    void release();

    int _clock = 4000;
    std::unique_ptr<State> _state;
};

} // namespace Hub
