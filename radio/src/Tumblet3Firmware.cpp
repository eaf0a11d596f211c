#include "Tumblet3Firmware.h"

#include "FirmwareSteps.h"

#include "Tidelink/Controller.h"
#include "Tidelink/FirmwareImage.h"
#include "Tidelink/Tumblet3.h"

#include "Poco/DeviceIO/Timing.h"

#include <Poco/Exception.h>

namespace Tidelink
{
namespace
{

using Poco::DeviceIO::Sleeper;

constexpr int kFirmwareSectors = 16;
constexpr int kFinishCode = 0x23;
constexpr int kRestingChannel = 0;
// Writing this word there makes the pod restart into its protected area,
// which reports this major version.
constexpr int kProtectedRequest = 0xFFFE;
constexpr int kProtectedMajor = 15;
constexpr int kVersionAttempts = 2;

} // namespace

Tumblet3Firmware::Tumblet3Firmware(Tumblet3& pod, Tumblet3EEPROM& eeprom)
    : _pod(pod), _eeprom(eeprom)
{
}

void Tumblet3Firmware::switchToProtectedArea()
{
    int major = 0;
    int minor = 0;
    _pod.getFirmwareVersion(major, minor);
    if (major == kProtectedMajor)
        return;
    _eeprom.beginWrite();
    _eeprom.writeWord(kProtectedRequest, kProtectedRequest);
    _eeprom.endWrite();
    Sleeper::sleep(1000);
    _pod.reboot();
    Sleeper::sleep(100);
    bool answered = false;
    for (int attempt = 0; attempt < kVersionAttempts && !answered; ++attempt)
    {
        answered = _pod.readVersionRegister(false);
        if (!answered)
            Sleeper::sleep(1000);
    }
    if (!answered)
        throw Poco::NoPermissionException(
            "Auto reboot failed, re-start manually your TMBL and try again.");
    _pod.getFirmwareVersion(major, minor);
    if (major == kProtectedMajor)
        return;
    _pod.reset();
    throw Poco::IOException("Firmware Upgrade failed, impossible to switch to protected area");
}

void Tumblet3Firmware::writeFirmware(FirmwareImage& image)
{
    for (auto& entry : image)
    {
        FirmwareImage::Word& word = entry.second;
        if (word.singleByte)
            word.fileWord.getField(1).setValue(0xFF, true);
        const int value = static_cast<int>(word.fileWord.getRaw(true));
        if (!_eeprom.tryWriteWord(entry.first, value))
            warnWordNotTaken(*_pod.getProtocol(), entry.first, value);
    }
}

bool Tumblet3Firmware::upgrade(unsigned startChannel, const std::string& imagePath)
{
    FirmwareImage image(imagePath, 0);
    const int channel =
        findUpgradeChannel(_pod, startChannel, image,
                           "Could not find any available channel to start upgrading process");
    Controller* controller = _pod.getController();
    try
    {
        switchToProtectedArea();
        _pod.setRfChannel(channel);
        controller->setRfChannel(channel);
        for (int sector = 0; sector < kFirmwareSectors; ++sector)
            _eeprom.eraseSector(sector);
        _eeprom.beginWrite();
        writeFirmware(image);
        readImageWords(image, [this](int address) { return _eeprom.readWord(address); });
        _eeprom.endWrite();
        const bool result = image.isInstalled();
        if (result)
        {
            _eeprom.eraseSector(kFinishCode);
            _pod.reset();
        }
        else
            _pod.setRfChannel(kRestingChannel);
        controller->setRfChannel(kRestingChannel);
        return result;
    }
    catch (const std::exception&)
    {
        sendToRestingChannel(_pod);
        throw Poco::IOException("Could not access sensor EEPROM");
    }
}

bool Tumblet3Firmware::verify(unsigned startChannel, const std::string& imagePath)
{
    FirmwareImage image(imagePath, 0);
    const int channel = findUpgradeChannel(
        _pod, startChannel, image, "Could not find any available channel to start upgrade process");
    Controller* controller = _pod.getController();
    try
    {
        switchToProtectedArea();
        _pod.setRfChannel(channel);
        controller->setRfChannel(channel);
        readImageWords(image, [this](int address) { return _eeprom.readWord(address); });
        const bool result = image.isInstalled();
        if (!result)
            writeDiffFile(image, _pod.getProtocol());
        _eeprom.eraseSector(kFinishCode);
        _pod.reset();
        controller->setRfChannel(kRestingChannel);
        return result;
    }
    catch (...)
    {
        try
        {
            _eeprom.eraseSector(kFinishCode);
        }
        catch (const std::exception&)
        {
            // The first error is the one the caller sees.
        }
        sendToRestingChannel(_pod);
        throw;
    }
}

} // namespace Tidelink
