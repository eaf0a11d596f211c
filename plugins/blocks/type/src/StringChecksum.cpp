/*
 * Turns text into a hexadecimal checksum, and hexadecimal property text into raw bytes. The
 * checksum block reads a string, runs the chosen algorithm over it and sends the result with the
 * input's time. The generator reads only its property, so it flushes without a time.
 */
#include "Weft/Blocks/StringChecksum.h"

#include "Weft/Blocks/ByteText.h"

#include <Poco/Checksum.h>

#include <cstdio>

namespace Weft
{
namespace Blocks
{

namespace
{

void checkHexMessage(const std::string& text)
{
    checkHexText(text, "Invalid format.", "[0-9A-F]");
}

} // namespace

std::uint32_t xorByteChecksum(const std::string& bytes)
{
    std::uint32_t sum = 0;
    for (const char c : bytes)
    {
        // The sum ends at the first zero byte, while the Poco checksums are given the whole
        // string.
        if (c == 0)
            break;
        // Sign extension fills the upper 24 bits for a byte of 0x80 or more: 0x80 alone gives
        // FFFFFF80, but 0x80 and 0x81 together give 01.
        sum ^= static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    }
    return sum;
}

FilterStringChecksum::FilterStringChecksum(const std::string& name)
    : Filter(name, true), _input("Input", this), _checksum("Checksum", this),
      _choice("CheckSumChoice", &properties())
{
    _choice.addChoice("1Byte");
    _choice.addChoice("CRC32");
    _choice.addChoice("ADLER32");
    _choice.set(OneByte);
}

void FilterStringChecksum::processData()
{
    if (!_input.updateData())
        return;
    const double when = _input.getWhen();
    const std::string& bytes = _input.data(true);
    std::uint32_t value = 0;
    const unsigned int choice = _choice.get();
    if (choice == OneByte)
        value = xorByteChecksum(bytes);
    else
    {
        Poco::Checksum sum(choice == Crc32 ? Poco::Checksum::TYPE_CRC32
                                           : Poco::Checksum::TYPE_ADLER32);
        sum.update(bytes);
        value = sum.checksum();
    }
    char text[16];
    // Two digits is a minimum width: 5 becomes 05, and larger values take up to eight digits
    // without leading zeros.
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned int>(value));
    _checksum.data() = text;
    _checksum.flush(when);
}

FilterHexStringGenerator::FilterHexStringGenerator(const std::string& name)
    : Filter(name, true), _hexMessage("hexMessage", &properties()), _hexString("hexString", this)
{
    _hexMessage.set("ABCD");
    _hexMessage.setValidator(Core::ValueProperty<std::string>::Validator(&checkHexMessage));
}

void FilterHexStringGenerator::processData()
{
    _hexString.data() = bytesFromHex(_hexMessage.get());
    _hexString.flush();
}

} // namespace Blocks
} // namespace Weft
