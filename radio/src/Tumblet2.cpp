#include "Tidelink/Tumblet2.h"

#include <Poco/NumberFormatter.h>
#include <Poco/NumberParser.h>
#include <Poco/String.h>

namespace Tidelink
{
namespace
{

const FieldId kStreamEnable{Tumblet2::ID, 1};
const FieldId kSamplePeriod{Tumblet2::SAMPLE_PERIOD, 0};
const FieldId kTdmaSlot{Tumblet2::ID, 0};
const FieldId kLed{Tumblet2::LOWPWR_CTRL, 1};
const FieldId kAutoPower{Tumblet2::LOWPWR_CTRL, 2};
const FieldId kTemperature{Tumblet2::VTEMP, 0};
const FieldId kBattery{Tumblet2::VBATT, 0};
const FieldId kVersionMinor{Tumblet2::VERSION, 0};
const FieldId kVersionMajor{Tumblet2::VERSION, 1};
const FieldId kRfChannel{Tumblet2::RF_CHANNEL, 0};
const FieldId kStreamEnable2{Tumblet2::ID, 2};
const FieldId kReset{Tumblet2::ID, 3};
const FieldId kTdmaDelay{Tumblet2::TDMA_DELAY, 0};
const FieldId kHardwareType{Tumblet2::VERSION, 2};

// Generation-2 pods were given serials in this range out of a prefix that
// otherwise belongs to other pod types.
const char* const kOwnRangeLow = "A00000";
const char* const kOwnRangeHigh = "A0009F";
const char* const kForeignPrefixes[] = {"A", "1", "9", "01"};

} // namespace

Tumblet2::Tumblet2(Controller* controller, unsigned address)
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
    addRegister(EEPROM_OFFSET, 2).addField(0, 0, 7).addField(1, 8, 14).addField(2, 15, 15);
    addRegister(ID, 2).addField(0, 0, 7).addField(1, 8, 8).addField(2, 9, 9).addField(3, 10, 10);
    addRegister(RF_CHANNEL, 2).addField(0, 0, 14);
    addRegister(RF_CTRL, 2).addField(0, 0, 1).addField(1, 7, 7).addField(2, 8, 9);
    addRegister(VBATT, 2).addField(0, 0, 11);
    addRegister(VTEMP, 2).addField(0, 0, 11);
    addRegister(LOWPWR_CTRL, 2).addField(0, 0, 0).addField(1, 1, 1).addField(2, 2, 3);
    initRegisters();
}

Tumblet2::~Tumblet2() = default;

void Tumblet2::initRegisters()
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
}

const FieldId& Tumblet2::streamEnableField()
{
    return kStreamEnable;
}
const FieldId& Tumblet2::samplePeriodField()
{
    return kSamplePeriod;
}
const FieldId& Tumblet2::tdmaSlotField()
{
    return kTdmaSlot;
}
const FieldId& Tumblet2::ledField()
{
    return kLed;
}
const FieldId& Tumblet2::autoPowerField()
{
    return kAutoPower;
}
const FieldId& Tumblet2::temperatureField()
{
    return kTemperature;
}
const FieldId& Tumblet2::batteryField()
{
    return kBattery;
}
const FieldId& Tumblet2::versionMinorField()
{
    return kVersionMinor;
}
const FieldId& Tumblet2::versionMajorField()
{
    return kVersionMajor;
}
const FieldId& Tumblet2::rfChannelField()
{
    return kRfChannel;
}
const FieldId& Tumblet2::streamEnable2Field()
{
    return kStreamEnable2;
}
const FieldId& Tumblet2::resetField()
{
    return kReset;
}
const FieldId& Tumblet2::tdmaDelayField()
{
    return kTdmaDelay;
}
const FieldId& Tumblet2::hardwareTypeField()
{
    return kHardwareType;
}

double Tumblet2::temperatureFromRaw(unsigned raw)
{
    return (raw * 1250.0 / 4096.0 - 1035.0) / -5.5;
}

double Tumblet2::batteryVoltageFromRaw(unsigned raw)
{
    return raw * 1.25 * 3.55 / 4096.0;
}

bool Tumblet2::checkSerialNumber(unsigned serial)
{
    const unsigned low = Poco::NumberParser::parseHex(kOwnRangeLow);
    const unsigned high = Poco::NumberParser::parseHex(kOwnRangeHigh);
    if (low < serial && serial <= high)
        return true;
    const std::string text = Poco::toUpper(Poco::NumberFormatter::formatHex(serial, 6));
    for (const char* prefix : kForeignPrefixes)
        if (text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0)
            return false;
    return true;
}

} // namespace Tidelink
