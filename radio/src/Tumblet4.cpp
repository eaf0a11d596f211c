#include "Tidelink/Tumblet4.h"

#include <cstdint>

namespace Tidelink
{
namespace
{

const FieldId kAccRange{Tumblet4::ACC_CTRL, 0};
const FieldId kGyroEnable{Tumblet4::ID, 4};
const FieldId kGyroMode{Tumblet4::ID, 5};

} // namespace

Tumblet4::Tumblet4(Controller* controller, unsigned address)
    : TumbletRF(controller, address), _eeprom(this)
{
    addRadioRegisters();
    getRegister(ID).addField(4, 11, 11).addField(5, 12, 12);
    addRegister(EEPROM_OFFSET, 2).addField(0, 0, 7).addField(1, 8, 15);
    addRegister(RF_CTRL, 2).addField(0, 0, 1).addField(1, 7, 7).addField(2, 8, 9);
    addRegister(EEPROM_CTRL, 2).addField(0, 0, 7).addField(1, 8, 8).addField(2, 9, 9);
    addRegister(ACC_CTRL, 2).addField(0, 0, 1);
    initRegisters();
}

Tumblet4::~Tumblet4() = default;

void Tumblet4::initRegisters()
{
    presetRadioRegisters();
    Register& rf = getRegister(RF_CTRL);
    rf.getField(0).setValue(3, true);
    rf.getField(1).setValue(1, true);
    rf.getField(2).setValue(3, true);
    getRegister(ACC_CTRL).getField(0).setValue(3, true);
    Register& id = getRegister(ID);
    id.getField(4).setValue(1, true);
    id.getField(5).setValue(1, true);
    _eeprom.forgetPage();
}

const FieldId& Tumblet4::accRangeField()
{
    return kAccRange;
}
const FieldId& Tumblet4::gyroEnableField()
{
    return kGyroEnable;
}
const FieldId& Tumblet4::gyroModeField()
{
    return kGyroMode;
}

double Tumblet4::temperatureFromRaw(unsigned raw)
{
    const std::uint32_t scaled = static_cast<std::uint32_t>(raw) * 3000u;
    return 25.0 - (1250.0 - scaled / 4096.0) * 0.25;
}

double Tumblet4::batteryVoltageFromRaw(unsigned raw)
{
    return raw * 3.0 * 3.55 / 4096.0;
}

bool Tumblet4::checkSerialNumber(unsigned serial)
{
    return !hasTypePrefix(serial);
}

void Tumblet4::setAccRange(int code)
{
    writeField(kAccRange, static_cast<unsigned>(code), 0);
}

void Tumblet4::setGyroEnabled(bool on)
{
    writeField(kGyroEnable, on ? 1u : 0u, 0);
}

void Tumblet4::setGyroMode(int mode)
{
    writeField(kGyroMode, static_cast<unsigned>(mode), 0);
}

} // namespace Tidelink
