/*
 * Plays one pod as the controller reaches it by radio: registers from 0x80 up, and below them a
 * 128-number window onto its EEPROM. read() and write() return false where the pod gives no
 * answer, and the controller turns that into a timeout. The offset register places the window, and
 * each generation has its own way of permitting writes through it. powerOn() rebuilds the
 * registers for construction, reset and reboot but leaves the EEPROM alone, so stored data
 * outlives them.
 */
#include "RadioFake/FakePod.h"

#include <Poco/Exception.h>

namespace RadioFake
{
namespace
{

constexpr int kVersion = 0x80;
constexpr int kEepromOffset = 0x85;
constexpr int kId = 0x86;
constexpr int kRfChannel = 0x87;
constexpr int kRfCtrl = 0x88;
constexpr int kBattery = 0x89;
constexpr int kTemperature = 0x8A;
constexpr int kLowPower = 0x8B;
constexpr int kEepromCtrl = 0x8C;

constexpr int kResetBit = 0x0400;
constexpr int kRebootBit = 0x0800;
constexpr int kWriteEnableBit = 0x8000;
constexpr int kBeginWrite = 0x0100;
constexpr int kEraseFlags = 0x0300;

bool isReadOnly(int number)
{
    return number == kVersion || number == kBattery || number == kTemperature;
}

// Where the erase codes land: the firmware sectors first, then the user and
// manufacturer calibration areas.
void sectorRange(int sector, int& first, int& size)
{
    // An unknown sector keeps size 0, so eraseSector() then erases nothing.
    first = 0;
    size = 0;
    if (sector >= 0 && sector <= 15)
    {
        // Sector 15, the last of these, covers 0xE100 to 0xEFFF.
        first = sector * 0x0F00;
        size = 0x0F00;
    }
    else if (sector == 32 || sector == 33)
    {
        first = 0xFA00 + (sector - 32) * 0x100;
        size = 0x100;
    }
    else if (sector == 34)
    {
        first = 0xFC00;
        size = 0x200;
    }
}

} // namespace

FakePod::FakePod(int generation, unsigned serial, int rfCode, int hardwareType, int major,
                 int minor)
    : _generation(generation), _serial(serial & 0xFFFFFF), _rfCode(rfCode),
      _hardwareType(hardwareType), _major(major), _minor(minor)
{
    if (generation < 2 || generation > 4)
        throw Poco::InvalidArgumentException("pod generation must be 2, 3 or 4");
    // A type of 0 asks for the generation's default, which needs _generation to be set already.
    if (_hardwareType == 0)
        _hardwareType = defaultHardwareType();
    _eeprom.fill(0xFF);
    powerOn();
}

int FakePod::defaultHardwareType() const
{
    return _generation == 2 ? 1 : 3;
}

void FakePod::powerOn()
{
    // The registers present differ by generation, and a number missing from the map gets no
    // answer. Generation 3 also lacks 0x88, which is why it is erased again below.
    const int last = _generation == 2 ? 0x8B : (_generation == 3 ? 0x8F : 0x8D);
    _registers.clear();
    for (int number = kVersion; number <= last; ++number)
        _registers[number] = 0;
    if (_generation == 3)
        _registers.erase(kRfCtrl);
    else
        _registers[kRfCtrl] = 0x0383;
    // After a reboot into the protected area the pod reports that area's major version, so a
    // driver can tell where it runs.
    const int major = _protectedArea ? _protectedMajor : _major;
    _registers[kVersion] = (_hardwareType & 0xF) << 8 | (major & 0xF) << 4 | (_minor & 0xF);
    _registers[kRfChannel] = _rfCode;
    _registers[kBattery] = 3000;
    _registers[kTemperature] = 2000;
    _registers[kLowPower] = 0x0006;
    // Permission to write the EEPROM does not survive a power-on; the driver must ask for it
    // again.
    _writeMode = false;
    _armed = false;
}

int FakePod::reg(int number) const
{
    const auto found = _registers.find(number);
    return found == _registers.end() ? 0 : found->second;
}

bool FakePod::read(int number, int& value) const
{
    if (_silent)
        return false;
    if (number < 0x80)
    {
        value = eepromWord(windowAddress(number));
        return true;
    }
    const auto found = _registers.find(number);
    if (found == _registers.end())
        return false;
    value = found->second;
    return true;
}

bool FakePod::write(int number, int value)
{
    if (_silent)
        return false;
    value &= 0xFFFF;
    if (number < 0x80)
    {
        writeWindow(number, value);
        return true;
    }
    if (_registers.find(number) == _registers.end())
        return false;
    // Writes to read-only registers are acknowledged but change nothing.
    if (isReadOnly(number))
        return true;
    // The reset bit is tested before the reboot bit, so a value with both resets. The value itself
    // is not stored, since powerOn() has just rebuilt the registers.
    if (number == kId && (value & kResetBit))
    {
        _protectedArea = false;
        powerOn();
        return true;
    }
    if (number == kId && _generation == 3 && (value & kRebootBit))
    {
        // The word at 0xFFFE decides where the pod comes up: exactly 0xFFFE selects the protected
        // area, while an erased word, 0xFFFF, does not.
        _protectedArea = eepromWord(0xFFFE) == 0xFFFE;
        powerOn();
        // Set after powerOn(), and this write still returns true: the reboot command is answered,
        // and silence begins with the next access.
        _silent = _silentOnReboot;
        return true;
    }
    _registers[number] = value;
    if (number == kEepromCtrl)
        eepromCommand(value);
    return true;
}

int FakePod::windowAddress(int number) const
{
    // Generation 2 keeps its write-enable flag in bit 15 of the offset, so the mask removes it.
    // With offset 0xF000, number 0x12 means 0x7012 there and 0xF012 in the other generations.
    const int mask = _generation == 2 ? 0x7F80 : 0xFF80;
    return (reg(kEepromOffset) & mask) + (number & 0x7F);
}

// Generation 2 looks at the flag in the offset register, generation 3 at a mode that lasts until
// it is ended, and generation 4 at a permission good for one word. That permission is used up even
// when the address is pinned. The caller reports success in every case, so a refused write shows
// only on reading back.
void FakePod::writeWindow(int number, int value)
{
    bool allowed = false;
    if (_generation == 2)
        allowed = (reg(kEepromOffset) & kWriteEnableBit) != 0;
    else if (_generation == 3)
        allowed = _writeMode;
    else
    {
        allowed = _armed;
        _armed = false;
    }
    const int address = windowAddress(number);
    if (allowed && _pinned.count(address & 0xFFFE) == 0)
        setEepromWord(address, value);
}

void FakePod::eepromCommand(int value)
{
    // The low byte names the sector: 0x0322 erases sector 34, which is 0xFC00 to 0xFDFF.
    if ((value & kEraseFlags) == kEraseFlags)
        eraseSector(value & 0xFF);
    else if (value == kBeginWrite)
    {
        _writeMode = true;
        _armed = true;
    }
    else if (value == 0)
        _writeMode = false;
}

void FakePod::eraseSector(int sector)
{
    int first = 0;
    int size = 0;
    sectorRange(sector, first, size);
    for (int address = first; address < first + size; ++address)
        _eeprom[address] = 0xFF;
}

int FakePod::eepromWord(int address) const
{
    address &= 0xFFFE;
    return _eeprom[address] << 8 | _eeprom[address + 1];
}

void FakePod::setEepromWord(int address, int value)
{
    address &= 0xFFFE;
    _eeprom[address] = static_cast<std::uint8_t>(value >> 8);
    _eeprom[address + 1] = static_cast<std::uint8_t>(value);
}

std::string FakePod::nextPayload(int size)
{
    std::string payload;
    payload += static_cast<char>(slot());
    payload += static_cast<char>(_frameNumber >> 8);
    payload += static_cast<char>(_frameNumber & 0xFF);
    payload += _sample;
    // Pads with zeros or cuts, so the payload fits the size the controller asks for.
    payload.resize(size, '\0');
    _frameNumber = (_frameNumber + 1) & 0xFFFF;
    return payload;
}

} // namespace RadioFake
