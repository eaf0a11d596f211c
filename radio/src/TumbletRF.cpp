#include "Tidelink/TumbletRF.h"

#include "Tidelink/Controller.h"

#include <Poco/Exception.h>
#include <Poco/NumberFormatter.h>
#include <Poco/String.h>

namespace Tidelink
{
namespace
{

constexpr std::uint8_t kWriteCode = 2;
constexpr std::uint8_t kReadCode = 3;
constexpr int kTriesMilliseconds = 2000;
constexpr int kFirstScanChannel = 1;
constexpr int kLastScanChannel = 21;
constexpr int kScanTries = 5;

constexpr FieldId kLed{TumbletRF::LOWPWR_CTRL, 1};
constexpr FieldId kAutoPower{TumbletRF::LOWPWR_CTRL, 2};
constexpr FieldId kTemperature{TumbletRF::VTEMP, 0};
constexpr FieldId kRfChannel{TumbletRF::RF_CHANNEL, 0};
constexpr FieldId kStreamEnable2{TumbletRF::ID, 2};
constexpr FieldId kReset{TumbletRF::ID, 3};
constexpr FieldId kTdmaDelay{TumbletRF::TDMA_DELAY, 0};
constexpr FieldId kHardwareType{TumbletRF::VERSION, 2};

const char* const kTypePrefixes[] = {"A", "1", "9", "01"};

} // namespace

TumbletRF::TumbletRF(Controller* controller, unsigned address)
    : Tumblet(controller->getProtocol(), kWriteCode, kReadCode), _address(address),
      _controller(controller)
{
}

TumbletRF::~TumbletRF() = default;

void TumbletRF::addRadioRegisters()
{
    addSharedRegisters();
    getRegister(ID).addField(3, 10, 10);
    addRegister(MAGRST_CTRL, 2)
        .addField(0, 0, 0)
        .addField(1, 1, 1)
        .addField(2, 2, 2)
        .addField(3, 8, 15);
    addRegister(TDMA_DELAY, 2).addField(0, 0, 15);
    addRegister(RF_CHANNEL, 2).addField(0, 0, 14);
    addRegister(VTEMP, 2).addField(0, 0, 11);
    addRegister(LOWPWR_CTRL, 2).addField(0, 0, 0).addField(1, 1, 1).addField(2, 2, 3);
}

void TumbletRF::presetRadioRegisters()
{
    for (auto& entry : getMemory())
        entry.second.setRaw(0, true);
    Register& power = getRegister(LOWPWR_CTRL);
    power.getField(1).setValue(1, true);
    power.getField(2).setValue(1, true);
}

bool TumbletRF::hasTypePrefix(unsigned serial)
{
    const std::string text = Poco::toUpper(Poco::NumberFormatter::formatHex(serial, 6));
    for (const char* prefix : kTypePrefixes)
        if (text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0)
            return true;
    return false;
}

const FieldId& TumbletRF::ledField()
{
    return kLed;
}
const FieldId& TumbletRF::autoPowerField()
{
    return kAutoPower;
}
const FieldId& TumbletRF::temperatureField()
{
    return kTemperature;
}
const FieldId& TumbletRF::rfChannelField()
{
    return kRfChannel;
}
const FieldId& TumbletRF::streamEnable2Field()
{
    return kStreamEnable2;
}
const FieldId& TumbletRF::resetField()
{
    return kReset;
}
const FieldId& TumbletRF::tdmaDelayField()
{
    return kTdmaDelay;
}
const FieldId& TumbletRF::hardwareTypeField()
{
    return kHardwareType;
}

void TumbletRF::refreshRegister(Register& reg)
{
    if (_controller->getState() == 0 && !reg.isInSync())
        read(reg, 0);
}

int TumbletRF::defaultTries()
{
    return kTriesMilliseconds / _controller->tryDuration();
}

void TumbletRF::beforeRead()
{
    _controller->selectPod(_address);
}

void TumbletRF::beforeWrite()
{
    _controller->selectPod(_address);
}

void TumbletRF::startStreaming()
{
    const unsigned slot = readBack(tdmaSlotField());
    fieldOf(tdmaDelayField()).setValue(slot * static_cast<unsigned>(periodFactor()) + 1, false);
    fieldOf(streamEnable2Field()).setValue(1, false);
    fieldOf(streamEnableField()).setValue(1, false);
    write(registerOf(tdmaDelayField()), 0, true);
    write(registerOf(streamEnableField()), 0, true);
    setStateValue(1);
}

void TumbletRF::stopStreaming()
{
    fieldOf(streamEnable2Field()).setValue(0, false);
    fieldOf(streamEnableField()).setValue(0, false);
    setStateValue(0);
    write(registerOf(streamEnableField()), 0, true);
}

void TumbletRF::setRfChannel(int index)
{
    writeField(rfChannelField(), static_cast<unsigned>(Controller::channelCode(index)), 0);
}

void TumbletRF::reset()
{
    writeField(resetField(), 1, 0);
    initRegisters();
}

void TumbletRF::readVersionFields(int& type, int& major, int& minor)
{
    if (readBack(hardwareTypeField()) == 0 ||
        (readBack(versionMajorField()) == 0 && readBack(versionMinorField()) == 0))
        read(registerOf(versionMinorField()), 0);
    type = static_cast<int>(readBack(hardwareTypeField()));
    major = static_cast<int>(readBack(versionMajorField()));
    minor = static_cast<int>(readBack(versionMinorField()));
}

bool TumbletRF::tryReadVersionFields(int& type, int& major, int& minor)
{
    try
    {
        readVersionFields(type, major, minor);
        return true;
    }
    catch (const Poco::Exception&)
    {
        return false;
    }
}

void TumbletRF::getFirmwareVersion(int& major, int& minor)
{
    int type = 0;
    readVersionFields(type, major, minor);
}

void TumbletRF::getHardwareType(int& type)
{
    int major = 0;
    int minor = 0;
    readVersionFields(type, major, minor);
}

bool TumbletRF::readVersionRegister(bool scan)
{
    Register& version = registerOf(versionMinorField());
    try
    {
        read(version, 0);
        return true;
    }
    catch (const Poco::IOException&)
    {
        if (!scan)
            return false;
    }
    const int saved = _controller->getRfChannel();
    for (int channel = kFirstScanChannel; channel <= kLastScanChannel; ++channel)
    {
        _controller->setRfChannel(channel);
        try
        {
            read(version, kScanTries);
        }
        catch (const Poco::IOException&)
        {
            continue; // not on this channel
        }
        setRfChannel(saved);
        _controller->setRfChannel(saved);
        return true;
    }
    _controller->setRfChannel(saved);
    return false;
}

} // namespace Tidelink
