#include "Tidelink/TumbletRF.h"

#include "Tidelink/Controller.h"

#include <Poco/Exception.h>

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

} // namespace

TumbletRF::TumbletRF(Controller* controller, unsigned address)
    : Tumblet(controller->getProtocol(), kWriteCode, kReadCode), _address(address),
      _controller(controller)
{
}

TumbletRF::~TumbletRF() = default;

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
