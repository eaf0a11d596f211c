/*
 * Packs words into the sample bytes of a data frame: each word high byte first, then one status
 * byte with the button in bit 0 and the battery code in bits 1 to 3.
 */
#include "RadioFake/Payloads.h"

#include <Poco/Exception.h>

namespace RadioFake
{

std::string encodeSample(int generation, const std::vector<int>& words, bool button,
                         int batteryCode)
{
    const std::size_t count = generation == 2 ? 6 : 9;
    if (generation < 2 || generation > 4 || words.size() != count)
        throw Poco::InvalidArgumentException("a generation-" + std::to_string(generation) +
                                             " sample has " + std::to_string(count) + " words");
    std::string sample;
    for (int word : words)
    {
        sample += static_cast<char>((word >> 8) & 0xFF);
        sample += static_cast<char>(word & 0xFF);
    }
    // The shift binds tighter than the OR: a pressed button with code 5 gives 1 | 10 = 0x0B.
    // Higher bits of the code are cut off.
    sample += static_cast<char>((button ? 1 : 0) | (batteryCode & 0x7) << 1);
    return sample;
}

} // namespace RadioFake
