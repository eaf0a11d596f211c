#include "Tidelink/Tumblet4EEPROM.h"

#include "FirmwareSteps.h"

#include "Tidelink/Controller.h"
#include "Tidelink/FirmwareImage.h"
#include "Tidelink/Tumblet4.h"

#include <Poco/Exception.h>

#include <cstring>

namespace Tidelink
{
namespace
{

constexpr int kTries = 30;
constexpr int kWordSettleMilliseconds = 2;
const char* const kNoUpgradeChannel =
    "Could not find any available channel to start upgrade process";
constexpr int kSectorImageSize = 2048;

constexpr int kHeaderBlock = 0xFC00;
constexpr unsigned kSectorSize = 512;
constexpr int kHeaderBytes = 6;
constexpr std::uint32_t kHeaderMark = 0x12000000;
constexpr int kAccBlock = 0xFC80;
constexpr int kMagBlock = 0xFCE0;
constexpr int kGyroBlock = 0xFD40;
constexpr int kOffsetAt = 72;
constexpr int kDoubleBytes = 8;

// Gains sit column-major in the sector, row-major in memory.
int gainAddress(int blockBase, int index)
{
    const int row = index / 3;
    const int column = index % 3;
    return blockBase + kDoubleBytes * (3 * column + row);
}

double doubleOf(const std::string& bytes)
{
    double value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

} // namespace

Tumblet4EEPROM::Tumblet4EEPROM(Tumblet4* pod)
    : WindowEEPROM(*pod, kWordSettleMilliseconds), _pod(pod), _image(kSectorImageSize)
{
    SectorMemoryEEPROM& sector = _image.addSector(kCalibrationSector, kHeaderBlock, kSectorSize);
    sector.allocate(kHeaderBlock, 4)
        .addUInt32(kHeaderBlock, kHeaderMark | (pod->getAddress() & 0xFFFF));
    for (int at = 0; at < kHeaderBytes; ++at)
        sector.allocate(kHeaderBlock, 1).addByte(kHeaderBlock + 4 + at, 0);
    for (int block : {kAccBlock, kMagBlock, kGyroBlock})
    {
        for (int index = 0; index < 9; ++index)
            sector.allocate(block, kDoubleBytes).addDouble(gainAddress(block, index), 0.0);
        for (int axis = 0; axis < 3; ++axis)
            sector.allocate(block, kDoubleBytes)
                .addDouble(block + kOffsetAt + kDoubleBytes * axis, 0.0);
    }
}

Tumblet4EEPROM::~Tumblet4EEPROM() = default;

void Tumblet4EEPROM::prepareWordWrite()
{
    Register& control = _pod->getRegister(Tumblet4::EEPROM_CTRL);
    control.getField(0).setValue(0, false);
    control.getField(1).setValue(1, false);
    control.getField(2).setValue(0, false);
    _pod->write(control, kTries, true);
}

void Tumblet4EEPROM::eraseSector(int number)
{
    Register& control = _pod->getRegister(Tumblet4::EEPROM_CTRL);
    control.getField(0).setValue(static_cast<unsigned>(number), false);
    control.getField(1).setValue(1, false);
    control.getField(2).setValue(1, false);
    _pod->write(control, kTries, true);
}

void Tumblet4EEPROM::readSector(int number)
{
    SectorMemoryEEPROM& sector = _image.getBlock(number);
    const int first = static_cast<int>(sector.firstAddress());
    _podWord = readUInt32(first);
    _image.setUInt32(first, first, _podWord);
    const std::vector<int>& bases = sector.blockBases();
    for (std::size_t at = 1; at < bases.size(); ++at)
    {
        const int base = bases[at];
        const std::size_t items = sector.getDataBlock(base).itemCount();
        for (std::size_t k = 0; k < items; ++k)
        {
            const int address = base + kDoubleBytes * static_cast<int>(k);
            _image.setDouble(base, address, readDouble(address));
        }
    }
}

void Tumblet4EEPROM::writeSector(int number)
{
    SectorMemoryEEPROM& sector = _image.getBlock(number);
    const int first = static_cast<int>(sector.firstAddress());
    eraseSector(number);
    const std::string& header = sector.getDataBlock(first).items().at(first);
    std::memcpy(&_podWord, header.data(), sizeof _podWord);
    writeUInt32(first, _podWord);
    const std::vector<int>& bases = sector.blockBases();
    for (std::size_t at = 1; at < bases.size(); ++at)
    {
        const int base = bases[at];
        for (const auto& item : sector.getDataBlock(base).items())
            writeDouble(item.first, doubleOf(item.second));
    }
}

void Tumblet4EEPROM::selectPod()
{
    _pod->getController()->selectPod(_pod->getAddress());
}

double Tumblet4EEPROM::imageDouble(int blockBase, int address)
{
    SectorMemoryEEPROM& sector =
        _image.getBlock(_image.findBlock(static_cast<unsigned>(blockBase)));
    return doubleOf(sector.getDataBlock(blockBase).items().at(address));
}

void Tumblet4EEPROM::getGain(int blockBase, Cache<9>& cache, Gain& out, bool refresh)
{
    selectPod();
    if (refresh || !cache.cached)
    {
        for (int index = 0; index < 9; ++index)
            cache.values[index] = imageDouble(blockBase, gainAddress(blockBase, index));
        cache.cached = true;
    }
    out = cache.values;
}

void Tumblet4EEPROM::getOffset(int blockBase, Cache<3>& cache, Offset& out, bool refresh)
{
    selectPod();
    if (refresh || !cache.cached)
    {
        for (int axis = 0; axis < 3; ++axis)
            cache.values[axis] =
                imageDouble(blockBase, blockBase + kOffsetAt + kDoubleBytes * axis);
        cache.cached = true;
    }
    out = cache.values;
}

void Tumblet4EEPROM::setGain(int blockBase, const Gain& in)
{
    selectPod();
    for (int index = 0; index < 9; ++index)
        _image.setDouble(blockBase, gainAddress(blockBase, index), in[index]);
}

void Tumblet4EEPROM::setOffset(int blockBase, const Offset& in)
{
    selectPod();
    for (int axis = 0; axis < 3; ++axis)
        _image.setDouble(blockBase, blockBase + kOffsetAt + kDoubleBytes * axis, in[axis]);
}

void Tumblet4EEPROM::getAccGain(Gain& out, bool refresh)
{
    getGain(kAccBlock, _accGain, out, refresh);
}
void Tumblet4EEPROM::getMagGain(Gain& out, bool refresh)
{
    getGain(kMagBlock, _magGain, out, refresh);
}
void Tumblet4EEPROM::getGyroGain(Gain& out, bool refresh)
{
    getGain(kGyroBlock, _gyroGain, out, refresh);
}
void Tumblet4EEPROM::getAccOffset(Offset& out, bool refresh)
{
    getOffset(kAccBlock, _accOffset, out, refresh);
}
void Tumblet4EEPROM::getMagOffset(Offset& out, bool refresh)
{
    getOffset(kMagBlock, _magOffset, out, refresh);
}
void Tumblet4EEPROM::getGyroOffset(Offset& out, bool refresh)
{
    getOffset(kGyroBlock, _gyroOffset, out, refresh);
}
void Tumblet4EEPROM::setAccGain(const Gain& in)
{
    setGain(kAccBlock, in);
}
void Tumblet4EEPROM::setMagGain(const Gain& in)
{
    setGain(kMagBlock, in);
}
void Tumblet4EEPROM::setGyroGain(const Gain& in)
{
    setGain(kGyroBlock, in);
}
void Tumblet4EEPROM::setAccOffset(const Offset& in)
{
    setOffset(kAccBlock, in);
}
void Tumblet4EEPROM::setMagOffset(const Offset& in)
{
    setOffset(kMagBlock, in);
}
void Tumblet4EEPROM::setGyroOffset(const Offset& in)
{
    setOffset(kGyroBlock, in);
}

bool Tumblet4EEPROM::verify(unsigned startChannel, const std::string& imagePath)
{
    return checkOrInstall(startChannel, imagePath, false);
}

bool Tumblet4EEPROM::upgrade(unsigned startChannel, const std::string& imagePath)
{
    return checkOrInstall(startChannel, imagePath, true);
}

bool Tumblet4EEPROM::checkOrInstall(unsigned startChannel, const std::string& imagePath,
                                    bool install)
{
    FirmwareImage image(imagePath, 0);
    const int channel = findUpgradeChannel(*_pod, startChannel, image, kNoUpgradeChannel);
    // A word that does not take its value shows in the read-back.
    const ImageWords words{[this](int address) { return readWord(address); },
                           [this](int address, int value) { tryWriteWord(address, value); }};
    if (!install)
        return checkOrInstallImage(*_pod, channel, image, words, false);
    try
    {
        return checkOrInstallImage(*_pod, channel, image, words, true);
    }
    catch (const Poco::Exception&)
    {
        throw Poco::IOException("Could not access the EEPROM");
    }
}

} // namespace Tidelink
