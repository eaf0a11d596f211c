#include "Tidelink/Tumblet2EEPROM.h"

#include "FirmwareSteps.h"

#include "Tidelink/Controller.h"
#include "Tidelink/FirmwareImage.h"
#include "Tidelink/Protocol.h"
#include "Tidelink/Tumblet2.h"

#include "Poco/DeviceIO/Timing.h"

#include <Poco/Exception.h>
#include <Poco/NumberFormatter.h>

namespace Tidelink
{
namespace
{

constexpr int kTries = 30;
constexpr int kWordAttempts = 50;
constexpr int kWordSettleMilliseconds = 2;
constexpr int kPageMask = 0xFF80;
constexpr int kBlockBytes = 8;
// Pod images land 3 bytes further in the EEPROM than their records say.
constexpr int kImageOffset = 3;

constexpr int kAccelerometerGain = 0x2100;
constexpr int kAccelerometerOffset = 0x2148;
constexpr int kMagnetometerGain = 0x2160;
constexpr int kMagnetometerOffset = 0x21A8;

} // namespace

Tumblet2EEPROM::Tumblet2EEPROM(Tumblet2* pod) : _pod(pod) {}

Tumblet2EEPROM::~Tumblet2EEPROM() = default;

void Tumblet2EEPROM::selectPage(int address, bool writeEnable)
{
    Register& offset = _pod->getRegister(Tumblet2::EEPROM_OFFSET);
    offset.setRaw(static_cast<std::uint32_t>(address & kPageMask), false);
    if (writeEnable)
        offset.getField(2).setValue(1, false);
    _pod->write(offset, kTries, true);
}

int Tumblet2EEPROM::readWord(int address)
{
    selectPage(address, false);
    Register word = windowRegister(address);
    _pod->read(word, kTries);
    return static_cast<int>(word.getRaw(true));
}

bool Tumblet2EEPROM::writeWord(int address, int value)
{
    for (int attempt = 0; attempt < kWordAttempts; ++attempt)
    {
        selectPage(address, true);
        Register word = windowRegister(address);
        word.setRaw(static_cast<std::uint32_t>(value), false);
        _pod->write(word, kTries, true);
        Poco::DeviceIO::Sleeper::sleep(kWordSettleMilliseconds);
        if (readWord(address) == value)
            return true;
    }
    return false;
}

void Tumblet2EEPROM::readBlocks(int address, int blocks, Bytes& buffer)
{
    if (blocks < 0)
        throw Poco::InvalidArgumentException("negative EEPROM block count");
    buffer.assign(static_cast<std::size_t>(blocks) * kBlockBytes, 0);
    for (std::size_t at = 0; at < buffer.size(); at += 2)
    {
        const int word = readWord(address + static_cast<int>(at));
        buffer[at] = static_cast<std::uint8_t>(word >> 8);
        buffer[at + 1] = static_cast<std::uint8_t>(word);
    }
}

void Tumblet2EEPROM::writeBlocks(int address, int blocks, const Bytes& buffer)
{
    const std::size_t size = static_cast<std::size_t>(blocks) * kBlockBytes;
    if (buffer.size() < size)
        throw Poco::InvalidArgumentException("EEPROM buffer smaller than its blocks");
    for (std::size_t at = 0; at < size; at += 2)
    {
        const int wordAddress = address + static_cast<int>(at);
        if (!writeWord(wordAddress, buffer[at] * 256 + buffer[at + 1]))
            throw Poco::IOException("Could not write EEPROM word: " +
                                    Poco::NumberFormatter::formatHex(wordAddress));
    }
}

void Tumblet2EEPROM::readArea(int address, int bytes, Bytes& buffer)
{
    _pod->getController()->selectPod(_pod->getAddress());
    readBlocks(address, bytes / kBlockBytes, buffer);
}

void Tumblet2EEPROM::writeArea(int address, int bytes, const Bytes& buffer)
{
    if (buffer.size() != static_cast<std::size_t>(bytes))
        throw Poco::InvalidArgumentException("calibration needs " + std::to_string(bytes) +
                                             " bytes");
    _pod->getController()->selectPod(_pod->getAddress());
    writeBlocks(address, bytes / kBlockBytes, buffer);
}

void Tumblet2EEPROM::readAccelerometerGain(Bytes& buffer)
{
    readArea(kAccelerometerGain, kGainBytes, buffer);
}

void Tumblet2EEPROM::writeAccelerometerGain(const Bytes& buffer)
{
    writeArea(kAccelerometerGain, kGainBytes, buffer);
}

void Tumblet2EEPROM::readAccelerometerOffset(Bytes& buffer)
{
    readArea(kAccelerometerOffset, kOffsetBytes, buffer);
}

void Tumblet2EEPROM::writeAccelerometerOffset(const Bytes& buffer)
{
    writeArea(kAccelerometerOffset, kOffsetBytes, buffer);
}

void Tumblet2EEPROM::readMagnetometerGain(Bytes& buffer)
{
    readArea(kMagnetometerGain, kGainBytes, buffer);
}

void Tumblet2EEPROM::writeMagnetometerGain(const Bytes& buffer)
{
    writeArea(kMagnetometerGain, kGainBytes, buffer);
}

void Tumblet2EEPROM::readMagnetometerOffset(Bytes& buffer)
{
    readArea(kMagnetometerOffset, kOffsetBytes, buffer);
}

void Tumblet2EEPROM::writeMagnetometerOffset(const Bytes& buffer)
{
    writeArea(kMagnetometerOffset, kOffsetBytes, buffer);
}

bool Tumblet2EEPROM::verify(unsigned startChannel, const std::string& imagePath)
{
    return checkOrInstall(startChannel, imagePath, false);
}

bool Tumblet2EEPROM::upgrade(unsigned startChannel, const std::string& imagePath)
{
    return checkOrInstall(startChannel, imagePath, true);
}

bool Tumblet2EEPROM::checkOrInstall(unsigned startChannel, const std::string& imagePath,
                                    bool install)
{
    FirmwareImage image(imagePath, kImageOffset);
    const int channel = findUpgradeChannel(
        *_pod, startChannel, image,
        install ? "Could not find any available channel to start upgrading process"
                : "Could not find any available channel to start upgrade process");
    const ImageWords words{[this](int address) { return readWord(address); },
                           [this](int address, int value)
                           {
                               if (!writeWord(address, value))
                                   warnWordNotTaken(*_pod->getProtocol(), address, value);
                           }};
    return checkOrInstallImage(*_pod, channel, image, words, install);
}

} // namespace Tidelink
