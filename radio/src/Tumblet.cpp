#include "Tidelink/Tumblet.h"

#include <Poco/Util/OptionException.h>

#include <limits>

namespace Tidelink
{
namespace
{

constexpr FieldId kStreamEnable{Tumblet::ID, 1};
constexpr FieldId kSamplePeriod{Tumblet::SAMPLE_PERIOD, 0};
constexpr FieldId kTdmaSlot{Tumblet::ID, 0};
constexpr FieldId kBattery{Tumblet::VBATT, 0};
constexpr FieldId kVersionMinor{Tumblet::VERSION, 0};
constexpr FieldId kVersionMajor{Tumblet::VERSION, 1};

} // namespace

Tumblet::Tumblet(Protocol* protocol, std::uint8_t writeCode, std::uint8_t readCode)
    : Hardware(protocol, writeCode, readCode)
{
}

Tumblet::~Tumblet() = default;

void Tumblet::addSharedRegisters()
{
    addRegister(VERSION, 2).addField(0, 0, 3).addField(1, 4, 7).addField(2, 8, 11);
    addRegister(SAMPLE_PERIOD, 2).addField(0, 0, 15);
    addRegister(TEST_CTRL, 2).addField(0, 0, 0);
    addRegister(ID, 2).addField(0, 0, 7).addField(1, 8, 8).addField(2, 9, 9);
    addRegister(VBATT, 2).addField(0, 0, 11);
}

const FieldId& Tumblet::streamEnableField()
{
    return kStreamEnable;
}
const FieldId& Tumblet::samplePeriodField()
{
    return kSamplePeriod;
}
const FieldId& Tumblet::tdmaSlotField()
{
    return kTdmaSlot;
}
const FieldId& Tumblet::batteryField()
{
    return kBattery;
}
const FieldId& Tumblet::versionMinorField()
{
    return kVersionMinor;
}
const FieldId& Tumblet::versionMajorField()
{
    return kVersionMajor;
}

RegisterField& Tumblet::fieldOf(const FieldId& id)
{
    return registerOf(id).getField(id.index);
}

void Tumblet::read(Register& reg, int tries)
{
    beforeRead();
    readRegister(reg, triesOrDefault(tries));
}

void Tumblet::write(Register& reg, int tries, bool expectReply)
{
    beforeWrite();
    writeRegister(reg, triesOrDefault(tries), expectReply);
}

void Tumblet::writeField(const FieldId& id, unsigned value, int tries)
{
    fieldOf(id).setValue(value, false);
    write(registerOf(id), tries, true);
}

void Tumblet::setFrequency(unsigned hz)
{
    const double period = 1.0 / (periodUnit() * hz) + 0.5;
    writeField(samplePeriodField(), static_cast<unsigned>(period), 0);
}

double Tumblet::getFrequency()
{
    refreshRegister(registerOf(samplePeriodField()));
    const unsigned period = fieldOf(samplePeriodField()).getValue(true);
    if (period == 0)
        return std::numeric_limits<double>::infinity();
    return 1.0 / (periodUnit() * period);
}

void Tumblet::setState(int state)
{
    if (state == _state)
        return;
    if (_state == 1)
        stopStreaming();
    if (state == 1)
        startStreaming();
}

void Tumblet::setTdmaSlot(int slot)
{
    writeField(tdmaSlotField(), static_cast<unsigned>(slot), 0);
}

void Tumblet::setAutoPower(int mode)
{
    if (!supportsAutoPower())
        throw Poco::Util::IncompatibleOptionsException(
            "Option, AutoPower, is unreachable with current tumblet firmware, upgrade to latest "
            "firmware");
    writeField(autoPowerField(), static_cast<unsigned>(mode), 0);
}

void Tumblet::setLedEnabled(bool on)
{
    if (!supportsLed())
        throw Poco::Util::IncompatibleOptionsException(
            "Option, Enable Led, is unreachable with current tumblet firmware, upgrade to latest "
            "firmware");
    writeField(ledField(), on ? 1u : 0u, 0);
}

double Tumblet::readTemperature()
{
    read(registerOf(temperatureField()), 0);
    return temperatureFromRaw(fieldOf(temperatureField()).getValue(true));
}

} // namespace Tidelink
