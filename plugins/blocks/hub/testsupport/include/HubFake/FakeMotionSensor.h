// The 6-axis motion sensor inside the chip, reached only through the
// mailbox: its shift codes, the self-test code of a sampling run, and the
// samples it collects while collection is switched on (regular or
// self-test responses, as scripted). Pure model.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace HubFake
{

class FakeMotionSensor
{
public:
    // Accelerometer x, y, z then gyroscope x, y, z, raw counts.
    using Sample = std::array<std::int16_t, 6>;

    static constexpr int kGyroShiftCodes = 0;
    static constexpr int kAccelShiftCodes = 13;
    static constexpr int kSelfTestCode = 27;
    static constexpr int kCollect = 35;
    static constexpr int kCollected = 114;
    static constexpr int kSamples = 116;

    FakeMotionSensor();

    void write(int reg, const std::string& bytes);
    std::string read(int reg, int count);

    // Scripting: the samples of regular and of self-test runs, taken in
    // turn; how many one collection round yields.
    void setRegularSamples(std::vector<Sample> samples) { _regular = std::move(samples); }
    void setSelfTestSamples(std::vector<Sample> samples) { _selfTest = std::move(samples); }
    void setSamplesPerRound(int count) { _perRound = count; }
    void setShiftCodes(const std::array<std::uint8_t, 3>& accel,
                       const std::array<std::uint8_t, 3>& gyro);
    std::uint8_t reg(int number) const { return _registers[number & 0xFF]; }

private:
    std::array<std::uint8_t, 256> _registers{};
    std::vector<Sample> _regular;
    std::vector<Sample> _selfTest;
    std::size_t _nextRegular = 0;
    std::size_t _nextSelfTest = 0;
    int _perRound = 10;
    std::string _collected; // bytes ready at register 116
};

} // namespace HubFake
