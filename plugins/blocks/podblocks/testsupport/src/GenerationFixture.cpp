#include "PodBlockTest/GenerationFixture.h"

#include "Weft/Blocks/PodBlocks/PodSerials.h"

#include <cstdint>
#include <cstring>

namespace PodBlockTest
{

std::string podPin(const std::string& base, unsigned serial)
{
    return base + "#0x" + Weft::Blocks::PodBlocks::podSerialText(serial);
}

std::string serialText(const std::vector<unsigned>& serials)
{
    std::string text;
    for (unsigned serial : serials)
        text += (text.empty() ? "" : " ") + Weft::Blocks::PodBlocks::podSerialText(serial);
    return text;
}

void storeEepromDouble(RadioFake::FakePod& pod, int address, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int word = 0; word < 4; ++word)
        pod.setEepromWord(address + 2 * word, static_cast<int>(bits >> (48 - 16 * word) & 0xFFFF));
}

double storedEepromDouble(RadioFake::FakePod& pod, int address)
{
    std::uint64_t bits = 0;
    for (int word = 0; word < 4; ++word)
        bits = bits << 16 | static_cast<std::uint64_t>(pod.eepromWord(address + 2 * word));
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace PodBlockTest
