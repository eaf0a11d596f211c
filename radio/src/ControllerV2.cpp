#include "Tidelink/ControllerV2.h"

#include "FirmwareSteps.h"

#include "Tidelink/FirmwareImage.h"
#include "Tidelink/Protocol.h"

#include "Poco/DeviceIO/Timing.h"

#include <Poco/Exception.h>
#include <Poco/Logger.h>
#include <Poco/NumberFormatter.h>

namespace Tidelink
{
namespace
{

constexpr int kTries = 10;
constexpr int kEepromTries = 20;
constexpr int kDataTries = 30;
constexpr int kWordAttempts = 50;
constexpr int kWordSettleMilliseconds = 2;
constexpr int kFirstFirmwareSector = 24;
constexpr int kLastFirmwareSector = 54;
constexpr int kSerialHigh = 0x7000;
constexpr int kSerialLow = 0x7002;
constexpr int kBeginAccess = 1;
constexpr int kEndAccess = 2;
constexpr int kEraseSector = 4;
const int kRegisterOrder[] = {0, 1, 2, 3, 4, 5, 6, 9, 7, 8, 10, 11, 12};

Register dataRegister()
{
    Register data(Controller::EEPROM_DATA, 2);
    data.addField(0, 0, 15);
    return data;
}

void loadImage(FirmwareImage& image)
{
    if (!image.isValid() || image.size() == 0)
        throw Poco::FileException("Invalid firmware file");
}

} // namespace

ControllerV2::ControllerV2(Protocol* protocol) : Controller(protocol)
{
    addRegister(EEPROM_DATA, 2).addField(0, 0, 7).addField(1, 8, 15);
    addRegister(EEPTROM_CTRL, 2).addField(0, 0, 7).addField(1, 8, 15);
    addRegister(EEPROM_ADDR, 2).addField(0, 0, 7).addField(1, 8, 15);
    addRegister(SYNC_CTRL, 2).addField(0, 0, 0).addField(1, 1, 1);
    addRegister(FWU_VERSION, 2).addField(0, 0, 3).addField(1, 4, 7);
    initRegisters();
    try
    {
        beginEEPROMAccess();
        try
        {
            const unsigned high = static_cast<unsigned>(readEEPROMWord(kSerialHigh)) & 0xFF;
            _serialNumber = high * 65536 + static_cast<unsigned>(readEEPROMWord(kSerialLow));
        }
        catch (const Poco::Exception&)
        {
            // Made without a serial number: the controller still works.
        }
        endEEPROMAccess();
    }
    catch (const Poco::Exception&)
    {
        // An EEPROM that does not answer does not keep the controller from working.
    }
}

ControllerV2::~ControllerV2() = default;

void ControllerV2::setSyncMode(int mode)
{
    if (mode == getSyncMode())
        return;
    setField(SYNC_CTRL, 0, 0);
    setField(SYNC_CTRL, 1, 0);
    write(SYNC_CTRL, kTries, true);
    _syncMode = mode;
}

int ControllerV2::getSyncMode()
{
    read(SYNC_CTRL, kTries);
    _syncMode = field(SYNC_CTRL, 0, true) ? 1 : 0;
    return _syncMode;
}

int ControllerV2::tickNanoseconds()
{
    return compareFirmwareVersion(0, 7) < 0 ? 1000 : 2000;
}

void ControllerV2::beginEEPROMAccess()
{
    setField(EEPTROM_CTRL, 0, kBeginAccess);
    write(EEPTROM_CTRL, kEepromTries, true);
}

void ControllerV2::endEEPROMAccess()
{
    setField(EEPTROM_CTRL, 0, kEndAccess);
    write(EEPTROM_CTRL, kEepromTries, true);
}

int ControllerV2::readEEPROMWord(int address)
{
    getRegister(EEPROM_ADDR).setRaw(static_cast<std::uint32_t>(address), false);
    write(EEPROM_ADDR, kEepromTries, true);
    Register data = dataRegister();
    readRegister(data, kDataTries);
    return static_cast<int>(data.getRaw(true));
}

bool ControllerV2::writeEEPROMWord(int address, int value)
{
    for (int attempt = 0; attempt < kWordAttempts; ++attempt)
    {
        getRegister(EEPROM_ADDR).setRaw(static_cast<std::uint32_t>(address), false);
        write(EEPROM_ADDR, kEepromTries, true);
        Register data = dataRegister();
        data.setRaw(static_cast<std::uint32_t>(value), false);
        writeRegister(data, kDataTries, true);
        Poco::DeviceIO::Sleeper::sleep(kWordSettleMilliseconds);
        if (readEEPROMWord(address) == value)
            return true;
    }
    return false;
}

void ControllerV2::eraseEEPROM()
{
    for (int sector = kFirstFirmwareSector; sector <= kLastFirmwareSector; ++sector)
    {
        setField(EEPTROM_CTRL, 0, kEraseSector);
        setField(EEPTROM_CTRL, 1, static_cast<unsigned>(sector));
        write(EEPTROM_CTRL, kEepromTries, true);
    }
    setState(0);
}

void ControllerV2::readAllRegisters()
{
    for (int number : kRegisterOrder)
        read(number, kTries);
}

void ControllerV2::writeAllRegisters()
{
    for (int number : kRegisterOrder)
        write(number, kTries, true);
}

void ControllerV2::readImage(FirmwareImage& image)
{
    for (auto& entry : image)
        entry.second.deviceWord.setRaw(static_cast<std::uint32_t>(readEEPROMWord(entry.first)),
                                       true);
}

bool ControllerV2::upgradeEEPROM(const std::string& path)
{
    FirmwareImage image(path, 0);
    loadImage(image);
    try
    {
        readAllRegisters();
        getRegister(VERSION).setRaw(0, true);
        beginEEPROMAccess();
        eraseEEPROM();
        for (auto& entry : image)
        {
            const FirmwareImage::Word& word = entry.second;
            const int value =
                static_cast<int>(word.fileWord.getRaw(true)) | (word.singleByte ? 0xFF : 0);
            if (!writeEEPROMWord(entry.first, value))
            {
                if (Poco::Logger* logger = getProtocol()->getLogger())
                    logger->warning("Controller EEPROM word " +
                                    Poco::NumberFormatter::formatHex(entry.first, 4) +
                                    " did not take " + Poco::NumberFormatter::formatHex(value, 4));
            }
        }
        readImage(image);
        endEEPROMAccess();
        const bool installed = image.isInstalled();
        writeAllRegisters();
        return installed;
    }
    catch (const std::exception&)
    {
        throw Poco::IOException("Could not upgrade ctrl EEPROM");
    }
}

bool ControllerV2::verifyEEPROM(const std::string& path)
{
    FirmwareImage image(path, 0);
    loadImage(image);
    try
    {
        beginEEPROMAccess();
        readImage(image);
        const bool installed = image.isInstalled();
        if (!installed)
        {
            writeDiffFile(image, getProtocol());
        }
        endEEPROMAccess();
        return installed;
    }
    catch (const std::exception&)
    {
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            try
            {
                endEEPROMAccess();
            }
            catch (const std::exception&)
            {
                // Reported below as the verification's failure.
            }
        }
        throw Poco::IOException("Could not verify ctrl EEPROM");
    }
}

} // namespace Tidelink
