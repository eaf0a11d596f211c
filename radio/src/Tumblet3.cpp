#include "Tidelink/Tumblet3.h"

#include <Poco/Exception.h>

#include <cstdint>

namespace Tidelink
{
namespace
{

const FieldId kReboot{Tumblet3::ID, 4};
const FieldId kAccRange{Tumblet3::ACC_CTRL, 0};
const FieldId kGyroCtrl2{Tumblet3::GYR_CTRL, 2};
const FieldId kGyroMode{Tumblet3::GYR_CTRL, 1};
const FieldId kGyroEnable{Tumblet3::GYR_CTRL, 0};
const FieldId kMagRange{Tumblet3::MAG_CTRL, 0};

// The protected area reports this major version.
constexpr int kProtectedMajor = 15;

} // namespace

Tumblet3::Tumblet3(Controller* controller, unsigned address)
    : TumbletRF(controller, address), _eeprom(this)
{
    addRadioRegisters();
    getRegister(ID).addField(4, 11, 11);
    addRegister(EEPROM_OFFSET, 2).addField(0, 0, 7).addField(1, 8, 15);
    addRegister(EEPROM_CTRL, 2).addField(0, 0, 7).addField(1, 8, 8).addField(2, 9, 9);
    addRegister(ACC_CTRL, 2).addField(0, 0, 1);
    addRegister(MAG_CTRL, 2).addField(0, 0, 2);
    addRegister(GYR_CTRL, 2).addField(0, 0, 0).addField(1, 1, 1).addField(2, 2, 2);
    initRegisters();
}

Tumblet3::~Tumblet3() = default;

void Tumblet3::initRegisters()
{
    presetRadioRegisters();
    getRegister(ACC_CTRL).getField(0).setValue(3, true);
    getRegister(MAG_CTRL).getField(0).setValue(4, true);
    Register& gyro = getRegister(GYR_CTRL);
    gyro.getField(0).setValue(1, true);
    gyro.getField(1).setValue(0, true);
    // The pod's EEPROM_OFFSET is back at its power-on value.
    _eeprom.forgetPage();
}

bool Tumblet3::supportsAutoPower()
{
    int major = 0;
    int minor = 0;
    getFirmwareVersion(major, minor);
    return !(major == 1 && (minor == 11 || minor == 12));
}

const FieldId& Tumblet3::rebootField()
{
    return kReboot;
}
const FieldId& Tumblet3::accRangeField()
{
    return kAccRange;
}
const FieldId& Tumblet3::gyroCtrl2Field()
{
    return kGyroCtrl2;
}
const FieldId& Tumblet3::gyroModeField()
{
    return kGyroMode;
}
const FieldId& Tumblet3::gyroEnableField()
{
    return kGyroEnable;
}
const FieldId& Tumblet3::magRangeField()
{
    return kMagRange;
}

double Tumblet3::temperatureFromRaw(unsigned raw)
{
    // The pod's own arithmetic wraps at 32 bits.
    const std::uint32_t scaled = static_cast<std::uint32_t>(raw) * 2800u;
    return (1864.1 - scaled / 4096.0) / 11.71;
}

double Tumblet3::batteryVoltageFromRaw(unsigned raw)
{
    int major = 0;
    int minor = 0;
    try
    {
        getFirmwareVersion(major, minor);
    }
    catch (const std::exception&)
    {
        throw Poco::IOException("Error while accessing the tmbl");
    }
    const bool early = (major <= 1 && minor <= 13) || (major == kProtectedMajor && minor <= 1);
    if (early)
        return raw * 2.8 * 3.55 / 4096.0;
    return raw * 1.2 * 3.5325 / 4096.0;
}

bool Tumblet3::checkSerialNumber(unsigned serial)
{
    return hasTypePrefix(serial);
}

void Tumblet3::setAccRange(unsigned code)
{
    writeField(accRangeField(), code, 0);
}

void Tumblet3::setMagRange(unsigned code)
{
    writeField(magRangeField(), code, 0);
}

void Tumblet3::setGyroEnabled(bool on)
{
    writeField(gyroEnableField(), on ? 1 : 0, 0);
}

void Tumblet3::setGyroMode(unsigned mode)
{
    writeField(gyroModeField(), mode, 0);
}

void Tumblet3::readAllRegisters()
{
    for (auto& entry : getMemory())
        read(entry.second, 0);
}

void Tumblet3::reboot()
{
    writeField(rebootField(), 1, 0);
    initRegisters();
}

} // namespace Tidelink
