/*
 * Plays the chip as two banks of 256 register bytes plus the memories behind them. A transfer is
 * first mapped to a bank and register by the last bank byte written, then handled byte by byte,
 * where the power and data registers have side effects and the others are plain storage. The
 * memory address lives in four ordinary registers of bank 0, so each byte through the data
 * register reads it, moves it on and then reaches the memory. The caller's time matters only to
 * the counter, which is computed on reading and not stored.
 */
#include "HubFake/FakeKx5170.h"

namespace HubFake
{
namespace
{

// Bit of the power register that starts a reset and clears itself.
constexpr std::uint8_t kSoftReset = 0x80;
// Bit of the flash configuration register without which FLASH reads as 0.
constexpr std::uint8_t kFlashMapped = 0x10;

} // namespace

// FLASH starts erased, all 0xFF, and SRAM as zeros.
FakeKx5170::FakeKx5170(Bus bus, Poco::Timestamp start)
    : _bus(bus), _start(start), _flash(kFlashSize, 0xFF), _sram(kSramSize, 0)
{
    _banks[0][kWhoAmI] = 0x91;
}

std::pair<int, int> FakeKx5170::target(std::uint8_t sent) const
{
    // On SPI, bit 0 of the bank byte picks the bank and bit 1 adds 128: with bank byte 2, register
    // 124 becomes 252, the flash configuration.
    if (_bus == Bus::Spi)
        return {_bankByte & 1, sent + ((_bankByte & 2) ? 128 : 0)};
    // On I2C the register number arrives whole, so bit 1 has no effect.
    return {_bankByte & 1, sent};
}

bool FakeKx5170::readRegisters(std::uint8_t reg, std::uint8_t* out, std::size_t length,
                               Poco::Timestamp now)
{
    // Fails before any side effect: the output, the memory address and a running reset stay as
    // they were.
    if (_failing)
        return false;
    auto [bank, number] = target(reg);
    for (std::size_t i = 0; i < length; ++i)
    {
        out[i] = readOne(bank, number, now);
        // The data register stays put: the chip moves its address on instead.
        if (!(bank == 0 && number == kMemoryData))
            number = (number + 1) & 0xFF;
    }
    return true;
}

bool FakeKx5170::writeRegisters(std::uint8_t reg, const std::uint8_t* data, std::size_t length,
                                Poco::Timestamp)
{
    if (_failing)
        return false;
    // The bank select register is reached in every bank, as sent.
    if (reg == kBankSelect)
    {
        // Of several bytes the last one counts, as if they were written one after the other.
        if (length > 0)
            _bankByte = data[length - 1];
        return true;
    }
    // The bank is fixed for the whole transfer. A run past register 255 goes on at 0 of the same
    // bank.
    auto [bank, number] = target(reg);
    for (std::size_t i = 0; i < length; ++i)
    {
        writeOne(bank, number, data[i]);
        if (!(bank == 0 && number == kMemoryData))
            number = (number + 1) & 0xFF;
    }
    return true;
}

std::uint8_t FakeKx5170::readOne(int bank, int number, Poco::Timestamp now)
{
    // The count drops before the value is returned, so the read that brings it to 0 already shows
    // the bit cleared. With 3 scripted reads, two show the bit and the third does not.
    if (bank == 0 && number == kPower && _resetReadsLeft > 0 && --_resetReadsLeft == 0)
        _banks[0][kPower] &= static_cast<std::uint8_t>(~kSoftReset);
    if (bank == 0 && number == kMemoryData)
    {
        // The address is advanced before the access, but the byte comes from the old one.
        const std::uint32_t at = address();
        setAddress(at + 1);
        return memory(at, now);
    }
    return _banks[bank][number];
}

void FakeKx5170::writeOne(int bank, int number, std::uint8_t value)
{
    if (bank == 0 && number == kMemoryData)
    {
        // The address moves on even when the byte is dropped, as it is for FLASH.
        const std::uint32_t at = address();
        setAddress(at + 1);
        // FLASH is programmed through its controller only, never written directly.
        if (at >= kFlashSize)
            setMemory(at, value);
        return;
    }
    if (bank == 0 && number == kPower && (value & kSoftReset))
    {
        // A reset already running is not restarted by the driver's second write.
        if (_resetReadsLeft == 0)
            ++_softResets;
        // With 0 scripted reads no read would ever clear the bit, so it is removed before the
        // value is stored.
        _resetReadsLeft = _resetReads;
        if (_resetReads == 0)
            value &= static_cast<std::uint8_t>(~kSoftReset);
    }
    _banks[bank][number] = value;
}

std::uint32_t FakeKx5170::address() const
{
    // The highest byte comes first: 0x50, 0x02, 0x00, 0x04 in registers 112 to 115 give
    // 0x50020004.
    const auto& r = _banks[0];
    return std::uint32_t(r[kMemoryAddress]) << 24 | std::uint32_t(r[kMemoryAddress + 1]) << 16 |
           std::uint32_t(r[kMemoryAddress + 2]) << 8 | r[kMemoryAddress + 3];
}

void FakeKx5170::setAddress(std::uint32_t address)
{
    for (int i = 0; i < 4; ++i)
        _banks[0][kMemoryAddress + i] = static_cast<std::uint8_t>(address >> (24 - 8 * i));
}

std::uint8_t FakeKx5170::memory(std::uint32_t address, Poco::Timestamp now) const
{
    // Looks without side effects: unlike a read through the data register, this does not move the
    // address.
    if (address < kFlashSize)
        return (_banks[0][kFlashConfig] & kFlashMapped) ? _flash[address] : 0;
    if (address >= kSramStart && address - kSramStart < kSramSize)
        return _sram[address - kSramStart];
    if (address >= kCounter && address < kCounter + 4)
    {
        // Microseconds since the start, or 0 for a time before it. The product needs 64 bits, as
        // it passes 32 bits after about 0.13 seconds.
        const auto elapsed = static_cast<std::uint64_t>(now > _start ? now - _start : 0);
        const auto ticks = static_cast<std::uint32_t>(elapsed * kCounterHz / 1000000);
        // Inverted, low byte first: after one second 32768 ticks are stored as 0xFFFF7FFF, so the
        // second byte reads 0x7F.
        return static_cast<std::uint8_t>(~ticks >> (8 * (address - kCounter)));
    }
    const auto found = _other.find(address);
    return found == _other.end() ? 0 : found->second;
}

void FakeKx5170::setMemory(std::uint32_t address, std::uint8_t value)
{
    // Tests may fill FLASH directly here, mapped or not. The data register path in writeOne keeps
    // FLASH addresses away from this function.
    if (address < kFlashSize)
        _flash[address] = value;
    else if (address >= kSramStart && address - kSramStart < kSramSize)
        _sram[address - kSramStart] = value;
    else
        _other[address] = value;
}

} // namespace HubFake
