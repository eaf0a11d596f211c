// What sits behind the bridge board: the registers the chip driver reads and
// writes over SPI. A fake chip implements it; BankedRegisters is the plain
// default. Pure models without I/O or locking; time comes in from the caller.
#pragma once

#include <Poco/Timestamp.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace HubFake
{

class RegisterTarget
{
public:
    virtual ~RegisterTarget() = default;

    // One transfer of length bytes from the register on; false when the
    // transfer failed (the bridge then does not answer).
    virtual bool readRegisters(std::uint8_t reg, std::uint8_t* out, std::size_t length,
                               Poco::Timestamp now) = 0;
    virtual bool writeRegisters(std::uint8_t reg, const std::uint8_t* data, std::size_t length,
                                Poco::Timestamp now) = 0;
};

// Two banks of 256 registers; writing register 127 selects the bank by bit 0
// of the value. A transfer moves on one register per byte and wraps at 256.
class BankedRegisters : public RegisterTarget
{
public:
    static constexpr std::uint8_t kBankSelect = 127;

    bool readRegisters(std::uint8_t reg, std::uint8_t* out, std::size_t length,
                       Poco::Timestamp now) override;
    bool writeRegisters(std::uint8_t reg, const std::uint8_t* data, std::size_t length,
                        Poco::Timestamp now) override;

    std::uint8_t get(int bank, std::uint8_t reg) const { return _banks[bank & 1][reg]; }
    void set(int bank, std::uint8_t reg, std::uint8_t value) { _banks[bank & 1][reg] = value; }
    int bank() const { return _bank; }

private:
    std::array<std::array<std::uint8_t, 256>, 2> _banks{};
    int _bank = 0;
};

} // namespace HubFake
