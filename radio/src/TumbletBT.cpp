#include "Tidelink/TumbletBT.h"

#include "Tidelink/Protocol.h"
#include "Tidelink/ReadFrameCommand.h"

namespace Tidelink
{
namespace
{

constexpr std::uint8_t kWriteSlaveRegister = 2;
constexpr std::uint8_t kReadSlaveRegister = 3;

const FieldId kLed{TumbletBT::LOWPWR_CTRL, 0};
const FieldId kAutoPower{TumbletBT::LOWPWR_CTRL, 1};
const FieldId kTemperature{TumbletBT::VTEMP, 0};

} // namespace

TumbletBT::TumbletBT(Protocol& protocol, double periodUnit, int framePayloadSize)
    : Tumblet(&protocol, kWriteSlaveRegister, kReadSlaveRegister), _periodUnit(periodUnit),
      _framePayloadSize(framePayloadSize)
{
    addSharedRegisters();
    addRegister(VTEMP, 2).addField(0, 0, 7).addField(1, 8, 11);
    addRegister(LOWPWR_CTRL, 2).addField(0, 1, 1).addField(1, 2, 3).addField(2, 4, 4);
}

TumbletBT::~TumbletBT() = default;

void TumbletBT::refreshRegister(Register& reg)
{
    if (getState() == 0 && !reg.isInSync())
        read(reg, 0);
}

const FieldId& TumbletBT::ledField()
{
    return kLed;
}
const FieldId& TumbletBT::autoPowerField()
{
    return kAutoPower;
}
const FieldId& TumbletBT::temperatureField()
{
    return kTemperature;
}

double TumbletBT::temperatureFromRaw(unsigned raw)
{
    return (1.43 - raw * 3.0 / 4096.0) / 0.0043 + 25.0;
}

double TumbletBT::batteryVoltageFromRaw(unsigned raw)
{
    return raw * 1.25 * 3.55 / 4096.0;
}

void TumbletBT::writeBlind(int times)
{
    Register& reg = registerOf(streamEnableField());
    for (int i = 0; i < times; ++i)
        write(reg, 1, false);
}

void TumbletBT::startStreaming()
{
    fieldOf(streamEnableField()).setValue(1, false);
    writeBlind(kStartWrites);
    setStateValue(1);
}

void TumbletBT::stopStreaming()
{
    fieldOf(streamEnableField()).setValue(0, false);
    setStateValue(0);
    writeBlind(kStopWrites);
}

void TumbletBT::getFirmwareVersion(int& major, int& minor)
{
    RegisterField& minorField = fieldOf(versionMinorField());
    RegisterField& majorField = fieldOf(versionMajorField());
    if (minorField.getValue(true) == 0 && majorField.getValue(true) == 0)
        read(registerOf(versionMinorField()), 0);
    major = static_cast<int>(majorField.getValue(true));
    minor = static_cast<int>(minorField.getValue(true));
}

bool TumbletBT::readFrame(std::string& payload)
{
    if (getState() != 1)
        return false;
    try
    {
        ReadFrameCommand command(Protocol::prefix(), kDataFrameId, _framePayloadSize, &payload);
        return getProtocol()->execute(command);
    }
    catch (...)
    {
        // A lost link shows as frames that stop coming.
        return false;
    }
}

} // namespace Tidelink
