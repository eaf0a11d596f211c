// The radio controller on a USB virtual COM port (generation 2), with its own
// EEPROM that holds its serial number and its firmware.
#pragma once

#include "Tidelink/Controller.h"

#include <string>

namespace Tidelink
{

class FirmwareImage;

class ControllerV2 : public Controller
{
public:
    // Reads the serial number from the EEPROM; a controller whose EEPROM
    // does not answer is still made, with serial number 0.
    explicit ControllerV2(Protocol* protocol);
    ~ControllerV2() override;

    void setSyncMode(int mode) override;
    int getSyncMode() override;
    unsigned getSerialNumber() override { return _serialNumber; }
    // Raise Poco::FileException "Invalid firmware file" before any traffic
    // for an image that does not load or holds no word.
    bool verifyEEPROM(const std::string& path) override;
    bool upgradeEEPROM(const std::string& path) override;
    int tryDuration() override { return 20; }
    int tickNanoseconds() override;

    int readEEPROMWord(int address);
    // False when the word never read back as written.
    bool writeEEPROMWord(int address, int value);
    void eraseEEPROM();
    void endEEPROMAccess();
    void readAllRegisters();
    void writeAllRegisters();

private:
    void beginEEPROMAccess();
    void readImage(FirmwareImage& image);

    int _syncMode = 1;
    unsigned _serialNumber = 0;
};

} // namespace Tidelink
