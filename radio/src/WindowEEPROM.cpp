#include "Tidelink/WindowEEPROM.h"

#include "FirmwareSteps.h"

#include "Tidelink/TumbletRF.h"

#include "Poco/DeviceIO/Timing.h"

#include <Poco/Exception.h>
#include <Poco/NumberFormatter.h>

#include <cstring>

namespace Tidelink
{
namespace
{

constexpr int kTries = 30;
constexpr int kWordAttempts = 50;
constexpr int kPageMask = 0xFF80;

} // namespace

WindowEEPROM::WindowEEPROM(TumbletRF& pod, int settleMilliseconds)
    : _windowPod(pod), _settleMilliseconds(settleMilliseconds)
{
}

WindowEEPROM::~WindowEEPROM() = default;

void WindowEEPROM::selectPage(int address)
{
    const int page = address & kPageMask;
    if (page == _currentPage)
        return;
    Register& offset = _windowPod.getRegister(TumbletRF::EEPROM_OFFSET);
    offset.setRaw(static_cast<std::uint32_t>(page), false);
    _windowPod.write(offset, kTries, true);
    _currentPage = page;
}

int WindowEEPROM::readWord(int address)
{
    selectPage(address);
    Register word = windowRegister(address);
    _windowPod.read(word, kTries);
    return static_cast<int>(word.getRaw(true));
}

bool WindowEEPROM::tryWriteWord(int address, int value)
{
    for (int attempt = 0; attempt < kWordAttempts; ++attempt)
    {
        selectPage(address);
        prepareWordWrite();
        Register word = windowRegister(address);
        word.setRaw(static_cast<std::uint32_t>(value), false);
        _windowPod.write(word, kTries, true);
        Poco::DeviceIO::Sleeper::sleep(_settleMilliseconds);
        if (readWord(address) == value)
            return true;
    }
    return false;
}

void WindowEEPROM::writeWord(int address, int value)
{
    if (!tryWriteWord(address, value & 0xFFFF))
        throw Poco::IOException("Could not write EEPROM word: " +
                                Poco::NumberFormatter::formatHex(address));
}

std::uint32_t WindowEEPROM::readUInt32(int address)
{
    const std::uint32_t high = static_cast<std::uint32_t>(readWord(address));
    return (high << 16) | static_cast<std::uint32_t>(readWord(address + 2));
}

void WindowEEPROM::writeUInt32(int address, std::uint32_t value)
{
    writeWord(address, static_cast<int>(value >> 16));
    writeWord(address + 2, static_cast<int>(value & 0xFFFF));
}

double WindowEEPROM::readDouble(int address)
{
    std::uint64_t bits = 0;
    for (int word = 0; word < 4; ++word)
        bits = (bits << 16) | static_cast<std::uint64_t>(readWord(address + 2 * word));
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void WindowEEPROM::writeDouble(int address, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int word = 0; word < 4; ++word)
        writeWord(address + 2 * word, static_cast<int>((bits >> (48 - 16 * word)) & 0xFFFF));
}

} // namespace Tidelink
