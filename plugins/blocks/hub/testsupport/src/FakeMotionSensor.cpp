#include "HubFake/FakeMotionSensor.h"

#include <algorithm>

namespace HubFake
{

FakeMotionSensor::FakeMotionSensor()
    : _regular{Sample{0, 0, 0, 0, 0, 0}}, _selfTest{Sample{0, 0, 0, 0, 0, 0}}
{
    setShiftCodes({1, 1, 1}, {1, 1, 1});
}

void FakeMotionSensor::setShiftCodes(const std::array<std::uint8_t, 3>& accel,
                                     const std::array<std::uint8_t, 3>& gyro)
{
    for (int i = 0; i < 3; ++i)
    {
        _registers[kAccelShiftCodes + i] = accel[i];
        _registers[kGyroShiftCodes + i] = gyro[i];
    }
}

void FakeMotionSensor::write(int reg, const std::string& bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        const int number = (reg + static_cast<int>(i)) & 0xFF;
        const auto value = static_cast<std::uint8_t>(bytes[i]);
        // Switching collection off makes a round's samples readable.
        if (number == kCollect && value == 0 && _registers[kCollect] == 0x78)
        {
            const bool selfTest = _registers[kSelfTestCode] != 0;
            auto& samples = selfTest ? _selfTest : _regular;
            auto& next = selfTest ? _nextSelfTest : _nextRegular;
            for (int n = 0; n < _perRound && !samples.empty(); ++n)
            {
                const Sample& s = samples[next++ % samples.size()];
                for (std::int16_t v : s)
                {
                    _collected += static_cast<char>(static_cast<std::uint16_t>(v) >> 8);
                    _collected += static_cast<char>(v & 0xFF);
                }
            }
        }
        _registers[number] = value;
    }
}

std::string FakeMotionSensor::read(int reg, int count)
{
    std::string out;
    if (reg == kCollected)
    {
        const auto size =
            static_cast<std::uint16_t>(std::min<std::size_t>(_collected.size(), 0x7FFF));
        out = {static_cast<char>(size >> 8), static_cast<char>(size & 0xFF)};
    }
    else if (reg == kSamples)
    {
        out = _collected.substr(0, static_cast<std::size_t>(count));
        _collected.erase(0, out.size());
    }
    else
    {
        for (int i = 0; i < count; ++i)
            out += static_cast<char>(_registers[(reg + i) & 0xFF]);
    }
    out.resize(static_cast<std::size_t>(count), '\0');
    return out;
}

} // namespace HubFake
