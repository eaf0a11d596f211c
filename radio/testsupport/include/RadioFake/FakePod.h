// A radio pod as the controller reaches it over the air: its registers, the
// EEPROM behind its 128-byte register window and the payload of its data
// frames. Pure model without I/O; the controller model drives it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace RadioFake
{

class FakePod
{
public:
    // Generation 2, 3 or 4; rfCode is the value of its RF_CHANNEL register at
    // power-on. A hardware type of 0 takes the generation's usual one.
    FakePod(int generation, unsigned serial, int rfCode, int hardwareType = 0, int major = 1,
            int minor = 0);

    int generation() const { return _generation; }
    unsigned serial() const { return _serial; }
    int rfCode() const { return reg(0x87) & 0x7FFF; }
    int slot() const { return reg(0x86) & 0xFF; }
    bool streamEnabled() const { return (reg(0x86) & 0x100) != 0; }
    bool inProtectedArea() const { return _protectedArea; }

    // Register access as a radio command makes it; false when the pod has no
    // such register (the controller then reports a time-out).
    bool read(int number, int& value) const;
    bool write(int number, int value);

    // What the test sets up or inspects, without the device's rules.
    int reg(int number) const;
    void setReg(int number, int value) { _registers[number] = value & 0xFFFF; }
    int eepromWord(int address) const;
    void setEepromWord(int address, int value);
    // A word that never takes what is written to it.
    void pinWord(int address) { _pinned.insert(address & 0xFFFE); }

    // Generation 3: the major version its protected area reports (15 unless
    // set), and whether it stops answering once it reboots.
    void setProtectedMajor(int major) { _protectedMajor = major; }
    void goSilentOnReboot() { _silentOnReboot = true; }

    // Bytes 3.. of its data-frame payloads (zero-filled or cut to the size).
    void setSample(const std::string& bytes) { _sample = bytes; }
    void setFrameNumber(int number) { _frameNumber = number & 0xFFFF; }
    int frameNumber() const { return _frameNumber; }
    // The next payload: slot, 16-bit frame number, sample; the number moves on.
    std::string nextPayload(int size);

private:
    int windowAddress(int number) const;
    void writeWindow(int number, int value);
    void eepromCommand(int value);
    void eraseSector(int sector);
    void powerOn();
    int defaultHardwareType() const;

    int _generation;
    unsigned _serial;
    int _rfCode;
    int _hardwareType;
    int _major;
    int _minor;
    bool _protectedArea = false;
    int _protectedMajor = 15;
    bool _silentOnReboot = false;
    bool _silent = false;
    bool _writeMode = false; // generation 3: between the begin and end commands
    bool _armed = false;     // generation 4: one word write allowed
    std::map<int, int> _registers;
    std::array<std::uint8_t, 65536> _eeprom;
    std::set<int> _pinned;
    std::string _sample;
    int _frameNumber = 0;
};

} // namespace RadioFake
