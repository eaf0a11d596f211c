// The EEPROM of a generation-2 pod, reached word by word through its 128-byte
// register window: firmware images and the four calibration areas. Runs on
// the caller's thread and uses the pod's controller meanwhile.
#pragma once

#include "Tidelink/TumbletEEPROM.h"

#include <cstdint>
#include <vector>

namespace Tidelink
{

class Tumblet2;

class Tumblet2EEPROM : public TumbletEEPROM
{
public:
    using Bytes = std::vector<std::uint8_t>;

    // Bytes of each calibration area: 9 or 3 values of 8 bytes.
    static constexpr int kGainBytes = 72;
    static constexpr int kOffsetBytes = 24;

    // The pod contains this object and outlives it.
    explicit Tumblet2EEPROM(Tumblet2* pod);
    ~Tumblet2EEPROM() override;

    // Raise Poco::FileException "Invalid firmware file" before any traffic for
    // an image that does not load or holds no word, and
    // Poco::NoPermissionException when no channel is quiet. Pod and
    // controller end on channel 0, also after register errors.
    bool verify(unsigned startChannel, const std::string& imagePath) override;
    bool upgrade(unsigned startChannel, const std::string& imagePath) override;

    int readWord(int address);
    // False when the word never read back as written.
    bool writeWord(int address, int value);
    // Blocks of 4 words from address on, each word high byte first.
    void readBlocks(int address, int blocks, Bytes& buffer);
    // Raises Poco::IOException "Could not write EEPROM word: <hex address>"
    // for a word that did not take its value.
    void writeBlocks(int address, int blocks, const Bytes& buffer);

    // The buffers hold kGainBytes or kOffsetBytes; see CalibrationValues.h.
    void readAccelerometerGain(Bytes& buffer);
    void writeAccelerometerGain(const Bytes& buffer);
    void readAccelerometerOffset(Bytes& buffer);
    void writeAccelerometerOffset(const Bytes& buffer);
    void readMagnetometerGain(Bytes& buffer);
    void writeMagnetometerGain(const Bytes& buffer);
    void readMagnetometerOffset(Bytes& buffer);
    void writeMagnetometerOffset(const Bytes& buffer);

private:
    void readArea(int address, int bytes, Bytes& buffer);
    void writeArea(int address, int bytes, const Bytes& buffer);
    void selectPage(int address, bool writeEnable);
    bool checkOrInstall(unsigned startChannel, const std::string& imagePath, bool install);

    Tumblet2* _pod;
};

} // namespace Tidelink
