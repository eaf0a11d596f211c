#include "Tidelink/Tumblet3EEPROM.h"

#include "FirmwareSteps.h"
#include "Tumblet3Firmware.h"

#include "Tidelink/Tumblet3.h"

#include "Poco/DeviceIO/Timing.h"

#include <Poco/Exception.h>

#include <cstring>

namespace Tidelink
{
namespace
{

using Poco::DeviceIO::Sleeper;

constexpr int kTries = 30;
constexpr int kWordSettleMilliseconds = 5;
constexpr int kEraseMilliseconds = 30;
constexpr int kSectorSize = 2048;

constexpr int kIdentity = 0xFA00;
constexpr int kUserFirst = 0xFA00;
constexpr int kUserSecond = 0xFB00;
constexpr int kManufacturer = 0xFC00;
constexpr int kManufacturerGyro = 0xFD00;
constexpr int kAccBlock = 0xFA0C;
constexpr int kMagBlock = 0xFA7C;
constexpr int kGyroBlock = 0xFB00;
constexpr int kHeaderBytes = 8;
constexpr int kDoubles = 13;
constexpr int kIdentityMarker = 0x0300;
constexpr std::uint32_t kIdentityTag = 0x12000000;

int blockOf(int sensor)
{
    switch (sensor)
    {
    case Tumblet3EEPROM::ACCELEROMETER:
        return kAccBlock;
    case Tumblet3EEPROM::MAGNETOMETER:
        return kMagBlock;
    case Tumblet3EEPROM::GYROSCOPE:
        return kGyroBlock;
    default:
        throw Poco::InvalidArgumentException("no such pod sensor", std::to_string(sensor));
    }
}

int baseOf(int area)
{
    switch (area)
    {
    case Tumblet3EEPROM::USER_FIRST:
        return kUserFirst;
    case Tumblet3EEPROM::USER_SECOND:
        return kUserSecond;
    case Tumblet3EEPROM::MANUFACTURER:
        return kManufacturer;
    default:
        throw Poco::InvalidArgumentException("no such EEPROM area", std::to_string(area));
    }
}

// Gain element k (row-major) lies column by column in the block.
int gainItem(int block, int k)
{
    return block + 16 + 24 * (k % 3) + 8 * (k / 3);
}

int offsetItem(int block, int i)
{
    return block + 88 + 8 * i;
}

std::uint8_t bcd(int value)
{
    return static_cast<std::uint8_t>((value / 10) * 16 + value % 10);
}

template <class T> T fromItem(const std::string& bytes)
{
    T value;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

} // namespace

Tumblet3EEPROM::Tumblet3EEPROM(Tumblet3* pod)
    : WindowEEPROM(*pod, kWordSettleMilliseconds), _pod(pod), _image(kSectorSize)
{
    SectorMemoryEEPROM& first = _image.addSector(USER_FIRST, kUserFirst, 256);
    _image.addSector(USER_SECOND, kUserSecond, 256);
    first.allocate(kIdentity, 4).addUInt32(kIdentity, kIdentityTag | (pod->getAddress() & 0xFFFF));
    for (int a = kIdentity + 4; a < kIdentity + 12; ++a)
        first.allocate(kIdentity, 1).addByte(a, 0);
    const int gainOrder[] = {16, 40, 64, 24, 48, 72, 32, 56, 80};
    for (int block : {kAccBlock, kMagBlock, kGyroBlock})
    {
        SectorMemoryEEPROM& sector = _image.getBlock(_image.findBlock(block));
        for (int a = block; a < block + kHeaderBytes; ++a)
            sector.allocate(block, 1).addByte(a, 0);
        sector.allocate(block, 8).addDouble(block + 8, 0.0);
        for (int at : gainOrder)
            sector.allocate(block, 8).addDouble(block + at, 0.0);
        for (int i = 0; i < 3; ++i)
            sector.allocate(block, 8).addDouble(offsetItem(block, i), 0.0);
    }
}

Tumblet3EEPROM::~Tumblet3EEPROM() = default;

void Tumblet3EEPROM::eepromCommand(int code, int flag1, int flag2)
{
    Register& control = _pod->getRegister(Tumblet3::EEPROM_CTRL);
    control.getField(0).setValue(static_cast<unsigned>(code), false);
    control.getField(1).setValue(static_cast<unsigned>(flag1), false);
    control.getField(2).setValue(static_cast<unsigned>(flag2), false);
    _pod->write(control, kTries, true);
}

void Tumblet3EEPROM::beginWrite()
{
    eepromCommand(0, 1, 0);
}

void Tumblet3EEPROM::endWrite()
{
    eepromCommand(0, 0, 0);
}

void Tumblet3EEPROM::eraseSector(int code)
{
    eepromCommand(code, 1, 1);
    Sleeper::sleep(kEraseMilliseconds);
}

const std::string& Tumblet3EEPROM::item(int blockBase, int address) const
{
    const SectorMemoryEEPROM& sector =
        _image.sectors().at(_image.findBlock(static_cast<unsigned>(blockBase)));
    return sector.blocks().at(blockBase).items().at(address);
}

std::uint8_t Tumblet3EEPROM::byteAt(int blockBase, int address) const
{
    return static_cast<std::uint8_t>(item(blockBase, address)[0]);
}

void Tumblet3EEPROM::readIdBlock()
{
    _image.setUInt32(kIdentity, kIdentity, readUInt32(kManufacturer));
    const int toManufacturer = kManufacturer - kIdentity;
    for (int a = kIdentity + 4; a <= kIdentity + 10; a += 2)
    {
        const int word = readWord(a + toManufacturer);
        _image.setByte(kIdentity, a, static_cast<std::uint8_t>(word >> 8));
        _image.setByte(kIdentity, a + 1, static_cast<std::uint8_t>(word & 0xFF));
    }
}

void Tumblet3EEPROM::readBlockInto(int block, int source)
{
    for (int k = 0; k < kHeaderBytes / 2; ++k)
    {
        const int word = readWord(source + 2 * k);
        _image.setByte(block, block + 2 * k, static_cast<std::uint8_t>(word >> 8));
        _image.setByte(block, block + 2 * k + 1, static_cast<std::uint8_t>(word & 0xFF));
    }
    for (int j = 0; j < kDoubles; ++j)
        _image.setDouble(block, block + 8 + 8 * j, readDouble(source + 8 + 8 * j));
}

void Tumblet3EEPROM::readBlock(int sensor, int area)
{
    const int base = baseOf(area);
    const int block = blockOf(sensor);
    int source = base + (block - kUserFirst);
    if (sensor == GYROSCOPE)
        source = area == MANUFACTURER ? kManufacturerGyro : base;
    readBlockInto(block, source);
}

void Tumblet3EEPROM::writeBlockFrom(int block, int target)
{
    for (int k = 0; k < kHeaderBytes / 2; ++k)
        writeWord(target + 2 * k,
                  byteAt(block, block + 2 * k) * 256 + byteAt(block, block + 2 * k + 1));
    for (int j = 0; j < kDoubles; ++j)
        writeDouble(target + 8 + 8 * j, fromItem<double>(item(block, block + 8 + 8 * j)));
}

void Tumblet3EEPROM::writeArea(int area)
{
    const int base = baseOf(area);
    beginWrite();
    if (area != USER_SECOND)
    {
        writeUInt32(base, fromItem<std::uint32_t>(item(kIdentity, kIdentity)));
        for (int i = 0; i < 3; ++i)
            writeWord(base + 4 + 2 * i, byteAt(kIdentity, kIdentity + 4 + 2 * i) * 256 +
                                            byteAt(kIdentity, kIdentity + 5 + 2 * i));
        writeWord(base + 10, kIdentityMarker);
        writeBlockFrom(kAccBlock, base + (kAccBlock - kUserFirst));
        writeBlockFrom(kMagBlock, base + (kMagBlock - kUserFirst));
    }
    if (area != USER_FIRST)
        writeBlockFrom(kGyroBlock, area == MANUFACTURER ? kManufacturerGyro : kUserSecond);
    endWrite();
}

// One sector at a time, each written word read back as it goes: a failure
// while the first is rewritten leaves the second as it was, and a failure in
// the second leaves the first complete. The two sectors hold different
// blocks, so the one being rewritten is incomplete until it is done; the
// error reaches the caller, and the manufacturer area stays untouched.
void Tumblet3EEPROM::writeUserAreas()
{
    eraseSector(USER_FIRST);
    writeArea(USER_FIRST);
    eraseSector(USER_SECOND);
    writeArea(USER_SECOND);
}

void Tumblet3EEPROM::readCalibration()
{
    readIdBlock();
    readBlock(ACCELEROMETER, USER_FIRST);
    readBlock(MAGNETOMETER, USER_FIRST);
    readBlock(GYROSCOPE, USER_SECOND);
}

void Tumblet3EEPROM::writeCalibration()
{
    writeUserAreas();
}

void Tumblet3EEPROM::restoreFromManufacturer(bool acc, bool mag, bool gyro)
{
    readIdBlock();
    readBlock(ACCELEROMETER, acc ? MANUFACTURER : USER_FIRST);
    readBlock(MAGNETOMETER, mag ? MANUFACTURER : USER_FIRST);
    readBlock(GYROSCOPE, gyro ? MANUFACTURER : USER_SECOND);
    writeUserAreas();
}

void Tumblet3EEPROM::copyToManufacturer(bool acc, bool mag, bool gyro)
{
    readIdBlock();
    readBlock(ACCELEROMETER, acc ? USER_FIRST : MANUFACTURER);
    readBlock(MAGNETOMETER, mag ? USER_FIRST : MANUFACTURER);
    readBlock(GYROSCOPE, gyro ? USER_SECOND : MANUFACTURER);
    eraseSector(MANUFACTURER);
    writeArea(MANUFACTURER);
}

void Tumblet3EEPROM::getMatrix(int sensor, Matrix& matrix) const
{
    const int block = blockOf(sensor);
    for (int k = 0; k < 9; ++k)
        matrix[k] = fromItem<double>(item(block, gainItem(block, k)));
}

void Tumblet3EEPROM::getVector(int sensor, Vector& vector) const
{
    const int block = blockOf(sensor);
    for (int i = 0; i < 3; ++i)
        vector[i] = fromItem<double>(item(block, offsetItem(block, i)));
}

void Tumblet3EEPROM::setMatrix(int sensor, const Matrix& matrix)
{
    const int block = blockOf(sensor);
    for (int k = 0; k < 9; ++k)
        _image.setDouble(block, gainItem(block, k), matrix[k]);
}

void Tumblet3EEPROM::setVector(int sensor, const Vector& vector)
{
    const int block = blockOf(sensor);
    for (int i = 0; i < 3; ++i)
        _image.setDouble(block, offsetItem(block, i), vector[i]);
}

void Tumblet3EEPROM::setStamp(int sensor, double temperature)
{
    const int block = blockOf(sensor);
    const Poco::DateTime now = Poco::DeviceIO::Clock::utcNow();
    const int values[] = {now.day(),  now.month(),  (now.year() + 48) % 256,
                          now.hour(), now.minute(), now.second()};
    for (int i = 0; i < 6; ++i)
        _image.setByte(block, block + i, bcd(values[i]));
    _image.setByte(block, block + 6, 0x00);
    _image.setByte(block, block + 7, 0x03);
    _image.setDouble(block, block + 8, temperature);
}

void Tumblet3EEPROM::switchToProtectedArea()
{
    Tumblet3Firmware(*_pod, *this).switchToProtectedArea();
}

bool Tumblet3EEPROM::upgrade(unsigned startChannel, const std::string& imagePath)
{
    return Tumblet3Firmware(*_pod, *this).upgrade(startChannel, imagePath);
}

bool Tumblet3EEPROM::verify(unsigned startChannel, const std::string& imagePath)
{
    return Tumblet3Firmware(*_pod, *this).verify(startChannel, imagePath);
}

} // namespace Tidelink
