#include "Tidelink/Tumblet4.h"

#include <Poco/NumberFormatter.h>
#include <Poco/String.h>

#include <cstdint>

namespace Tidelink
{
namespace
{

const FieldId kStreamEnable{Tumblet4::ID, 1};
const FieldId kSamplePeriod{Tumblet4::SAMPLE_PERIOD, 0};
const FieldId kTdmaSlot{Tumblet4::ID, 0};
const FieldId kLed{Tumblet4::LOWPWR_CTRL, 1};
const FieldId kAutoPower{Tumblet4::LOWPWR_CTRL, 2};
const FieldId kTemperature{Tumblet4::VTEMP, 0};
const FieldId kBattery{Tumblet4::VBATT, 0};
const FieldId kVersionMinor{Tumblet4::VERSION, 0};
const FieldId kVersionMajor{Tumblet4::VERSION, 1};
const FieldId kRfChannel{Tumblet4::RF_CHANNEL, 0};
const FieldId kStreamEnable2{Tumblet4::ID, 2};
const FieldId kReset{Tumblet4::ID, 3};
const FieldId kTdmaDelay{Tumblet4::TDMA_DELAY, 0};
const FieldId kHardwareType{Tumblet4::VERSION, 2};
const FieldId kAccRange{Tumblet4::ACC_CTRL, 0};
const FieldId kGyroEnable{Tumblet4::ID, 4};
const FieldId kGyroMode{Tumblet4::ID, 5};

const char* const kForeignPrefixes[] = {"01", "1", "9", "A"};

} // namespace

Tumblet4::Tumblet4(Controller* controller, unsigned address)
    : TumbletRF(controller, address), _eeprom(this)
{
    addRegister(VERSION, 2).addField(0, 0, 3).addField(1, 4, 7).addField(2, 8, 11);
    addRegister(SAMPLE_PERIOD, 2).addField(0, 0, 15);
    addRegister(MAGRST_CTRL, 2)
        .addField(0, 0, 0)
        .addField(1, 1, 1)
        .addField(2, 2, 2)
        .addField(3, 8, 15);
    addRegister(TEST_CTRL, 2).addField(0, 0, 0);
    addRegister(TDMA_DELAY, 2).addField(0, 0, 15);
    addRegister(EEPROM_OFFSET, 2).addField(0, 0, 7).addField(1, 8, 15);
    addRegister(ID, 2)
        .addField(0, 0, 7)
        .addField(1, 8, 8)
        .addField(2, 9, 9)
        .addField(3, 10, 10)
        .addField(4, 11, 11)
        .addField(5, 12, 12);
    addRegister(RF_CHANNEL, 2).addField(0, 0, 14);
    addRegister(RF_CTRL, 2).addField(0, 0, 1).addField(1, 7, 7).addField(2, 8, 9);
    addRegister(VBATT, 2).addField(0, 0, 11);
    addRegister(VTEMP, 2).addField(0, 0, 11);
    addRegister(LOWPWR_CTRL, 2).addField(0, 0, 0).addField(1, 1, 1).addField(2, 2, 3);
    addRegister(EEPROM_CTRL, 2).addField(0, 0, 7).addField(1, 8, 8).addField(2, 9, 9);
    addRegister(ACC_CTRL, 2).addField(0, 0, 1);
    initRegisters();
}

Tumblet4::~Tumblet4() = default;

void Tumblet4::initRegisters()
{
    for (auto& entry : getMemory())
        entry.second.setRaw(0, true);
    Register& rf = getRegister(RF_CTRL);
    rf.getField(0).setValue(3, true);
    rf.getField(1).setValue(1, true);
    rf.getField(2).setValue(3, true);
    Register& power = getRegister(LOWPWR_CTRL);
    power.getField(1).setValue(1, true);
    power.getField(2).setValue(1, true);
    getRegister(ACC_CTRL).getField(0).setValue(3, true);
    Register& id = getRegister(ID);
    id.getField(4).setValue(1, true);
    id.getField(5).setValue(1, true);
    _eeprom.forgetPage();
}

const FieldId& Tumblet4::streamEnableField()
{
    return kStreamEnable;
}
const FieldId& Tumblet4::samplePeriodField()
{
    return kSamplePeriod;
}
const FieldId& Tumblet4::tdmaSlotField()
{
    return kTdmaSlot;
}
const FieldId& Tumblet4::ledField()
{
    return kLed;
}
const FieldId& Tumblet4::autoPowerField()
{
    return kAutoPower;
}
const FieldId& Tumblet4::temperatureField()
{
    return kTemperature;
}
const FieldId& Tumblet4::batteryField()
{
    return kBattery;
}
const FieldId& Tumblet4::versionMinorField()
{
    return kVersionMinor;
}
const FieldId& Tumblet4::versionMajorField()
{
    return kVersionMajor;
}
const FieldId& Tumblet4::rfChannelField()
{
    return kRfChannel;
}
const FieldId& Tumblet4::streamEnable2Field()
{
    return kStreamEnable2;
}
const FieldId& Tumblet4::resetField()
{
    return kReset;
}
const FieldId& Tumblet4::tdmaDelayField()
{
    return kTdmaDelay;
}
const FieldId& Tumblet4::hardwareTypeField()
{
    return kHardwareType;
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
    const std::string text = Poco::toUpper(Poco::NumberFormatter::formatHex(serial, 6));
    for (const char* prefix : kForeignPrefixes)
        if (text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0)
            return false;
    return true;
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
