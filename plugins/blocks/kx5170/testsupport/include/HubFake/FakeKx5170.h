// The sensor-hub chip played at register level for the driver's tests: two
// register banks selected through register 127 as the SPI and I2C buses do
// it, the identity, the self-clearing soft reset, and the memories behind
// the address and data registers (FLASH, SRAM, the free-running counter).
// Pure model without I/O or locking; time comes in from the caller.
#pragma once

#include "HubFake/RegisterTarget.h"

#include <Poco/Timestamp.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace HubFake
{

class FakeKx5170 : public RegisterTarget
{
public:
    enum class Bus
    {
        I2c,
        Spi
    };

    static constexpr std::uint8_t kWhoAmI = 0;
    static constexpr std::uint8_t kPower = 6;
    static constexpr std::uint8_t kMemoryAddress = 112;
    static constexpr std::uint8_t kMemoryData = 116;
    static constexpr std::uint8_t kBankSelect = 127;
    static constexpr std::uint8_t kFlashConfig = 252;
    static constexpr std::uint32_t kFlashSize = 64 * 1024;
    static constexpr std::uint32_t kSramStart = 0x20000000;
    static constexpr std::uint32_t kSramSize = 64 * 1024;
    static constexpr std::uint32_t kCounter = 0x50020004;
    static constexpr std::uint32_t kCounterHz = 32768;

    // The counter starts at 0 at the given time.
    explicit FakeKx5170(Bus bus = Bus::Spi, Poco::Timestamp start = Poco::Timestamp());

    bool readRegisters(std::uint8_t reg, std::uint8_t* out, std::size_t length,
                       Poco::Timestamp now) override;
    bool writeRegisters(std::uint8_t reg, const std::uint8_t* data, std::size_t length,
                        Poco::Timestamp now) override;

    // Scripting and inspection.
    void setWhoAmI(std::uint8_t identity) { _banks[0][kWhoAmI] = identity; }
    // How many reads of register 6 still show the reset bit after a soft reset.
    void setResetReads(int reads) { _resetReads = reads; }
    int softResets() const { return _softResets; }
    std::uint8_t reg(int bank, int number) const { return _banks[bank & 1][number & 0xFF]; }
    void setReg(int bank, int number, std::uint8_t value)
    {
        _banks[bank & 1][number & 0xFF] = value;
    }
    // Fault hook: every transfer fails while set.
    void setTransportFailing(bool failing) { _failing = failing; }

    std::uint8_t memory(std::uint32_t address, Poco::Timestamp now) const;
    void setMemory(std::uint32_t address, std::uint8_t value);
    const std::vector<std::uint8_t>& flash() const { return _flash; }

private:
    // The bank and register a transfer's first byte lands on.
    std::pair<int, int> target(std::uint8_t sent) const;
    std::uint8_t readOne(int bank, int number, Poco::Timestamp now);
    void writeOne(int bank, int number, std::uint8_t value);
    std::uint32_t address() const;
    void setAddress(std::uint32_t address);

    Bus _bus;
    Poco::Timestamp _start;
    std::array<std::array<std::uint8_t, 256>, 2> _banks{};
    std::uint8_t _bankByte = 0;
    int _resetReads = 1;
    int _resetReadsLeft = 0;
    int _softResets = 0;
    bool _failing = false;
    std::vector<std::uint8_t> _flash;
    std::vector<std::uint8_t> _sram;
    std::map<std::uint32_t, std::uint8_t> _other; // peripherals: DMA, flash controller
};

} // namespace HubFake
