#include "Tidelink/Controller.h"

#include "Tidelink/Protocol.h"
#include "Tidelink/ReadFrameCommand.h"
#include "Tidelink/ReadRawDataCommand.h"
#include "Tidelink/WriteRegisterCommand.h"

#include <Poco/Exception.h>

#include <algorithm>

namespace Tidelink
{
namespace
{

const int kChannelCodes[Controller::kNoChannel] = {
    0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x12, 0x46, 0x22, 0x32, 0x42, 0x52, 0x04, 0x14, 0x24, 0x34,
    0x44, 0x06, 0x16, 0x26, 0x36, 0x02, 0x54, 0x56, 0x60, 0x62, 0x64, 0x66, 0x70, 0x72, 0x74, 0x76};

constexpr int kTries = 10;
constexpr int kStopTries = 20;
// Writes that stop a busy controller go out blind, this many times.
constexpr int kBlindWrites = 20;
constexpr int kStartWrites = 3;
// A controller that never falls silent is drained no longer than this.
constexpr int kMaxDrainReads = 300;
constexpr std::uint8_t kLinkCheck = 0xFF;
constexpr std::uint8_t kDataFrame = 0x01;
constexpr std::uint8_t kSerialFrame = 0x06;

} // namespace

int Controller::channelCode(int index)
{
    if (index < 0 || index >= kNoChannel)
        throw Poco::InvalidArgumentException("RF channel index out of range");
    return kChannelCodes[index];
}

Controller::Controller(Protocol* protocol) : Hardware(protocol, 4, 5)
{
    addRegister(VERSION, 2).addField(0, 0, 3).addField(1, 4, 7).addField(2, 8, 11);
    addRegister(TDMA_PERIOD, 2).addField(0, 0, 7).addField(1, 8, 14).addField(2, 15, 15);
    addRegister(RF_CHANNEL, 2).addField(0, 0, 6).addField(1, 8, 9).addField(2, 10, 11);
    addRegister(SLAVE_ADDR_MSB, 2).addField(0, 0, 7).addField(1, 8, 15);
    addRegister(SLAVE_ADDR_LSB, 2).addField(0, 0, 7).addField(1, 8, 15);
    addRegister(PAIRING_CTRL, 2).addField(0, 0, 0).addField(1, 1, 1);
    addRegister(TEST, 2).addField(0, 0, 15);
    addRegister(FRAME_MODE, 2).addField(0, 0, 0);
}

Controller::~Controller() = default;

void Controller::initRegisters()
{
    for (auto& entry : getMemory())
        entry.second.setRaw(0, true);
    getRegister(RF_CHANNEL).getField(1).setValue(3, true);
    getRegister(RF_CHANNEL).getField(2).setValue(3, true);
}

void Controller::write(int number, int tries, bool expectReply)
{
    writeRegister(getRegister(number), tries, expectReply);
}

void Controller::read(int number, int tries)
{
    readRegister(getRegister(number), tries);
}

unsigned Controller::field(int number, int index, bool readBack)
{
    return getRegister(number).getField(index).getValue(readBack);
}

void Controller::setField(int number, int index, unsigned value)
{
    getRegister(number).getField(index).setValue(value, false);
}

bool Controller::verifyEEPROM(const std::string& /*path*/)
{
    return false;
}

bool Controller::upgradeEEPROM(const std::string& /*path*/)
{
    return false;
}

void Controller::getFirmwareVersion(int& major, int& minor)
{
    if (field(VERSION, 2, true) == 0)
        read(VERSION, kTries);
    major = static_cast<int>(field(VERSION, 1, true));
    minor = static_cast<int>(field(VERSION, 0, true));
}

int Controller::getHardwareType()
{
    if (field(VERSION, 2, true) == 0)
        read(VERSION, kTries);
    return static_cast<int>(field(VERSION, 2, true));
}

int Controller::compareFirmwareVersion(int major, int minor)
{
    int ownMajor = 0;
    int ownMinor = 0;
    getFirmwareVersion(ownMajor, ownMinor);
    if (ownMajor != major)
        return ownMajor < major ? -1 : 1;
    if (ownMinor != minor)
        return ownMinor < minor ? -1 : 1;
    return 0;
}

void Controller::setRfChannel(int index)
{
    setField(RF_CHANNEL, 0, static_cast<unsigned>(channelCode(index)));
    write(RF_CHANNEL, kTries, true);
}

int Controller::getRfChannel()
{
    if (_state == 0 && !getRegister(RF_CHANNEL).isInSync())
        read(RF_CHANNEL, kTries);
    const int code = static_cast<int>(field(RF_CHANNEL, 0, true));
    const int* found = std::find(std::begin(kChannelCodes), std::end(kChannelCodes), code);
    return static_cast<int>(found - std::begin(kChannelCodes));
}

void Controller::setFrameMode(int mode)
{
    if (mode == 0 || mode == 1)
    {
        _frameSize = mode == 0 ? 16 : 22;
        setField(FRAME_MODE, 0, static_cast<unsigned>(mode));
    }
    write(FRAME_MODE, kTries, true);
}

void Controller::setFrequency(unsigned hz)
{
    const double period = (1.0 / hz) / (tickNanoseconds() * 1e-9) + 0.5;
    getRegister(TDMA_PERIOD).setRaw(static_cast<std::uint32_t>(period), false);
    write(TDMA_PERIOD, kTries, true);
}

double Controller::getFrequency()
{
    if (_state == 0 && !getRegister(TDMA_PERIOD).isInSync())
        read(TDMA_PERIOD, kTries);
    const double ticks = getRegister(TDMA_PERIOD).getRaw(true) & 0x7FFF;
    return 1.0 / (tickNanoseconds() * ticks * 1e-9);
}

int Controller::getFrequencyRounded()
{
    return static_cast<int>(getFrequency() + 0.5);
}

void Controller::setState(int state)
{
    if (state == _state)
        return;
    leaveState();
    switch (state)
    {
    case 1:
        startPairing();
        break;
    case 2:
        enterState2();
        break;
    case 3:
        enterState3();
        break;
    default:
        break;
    }
}

void Controller::leaveState()
{
    switch (_state)
    {
    case 1:
        stopPairing();
        break;
    case 2:
        leaveState2();
        break;
    case 3:
        leaveState3();
        break;
    default:
        break;
    }
}

void Controller::startPairing()
{
    setField(PAIRING_CTRL, 0, 1);
    write(PAIRING_CTRL, kTries, true);
    _state = 1;
}

void Controller::stopPairing()
{
    setField(PAIRING_CTRL, 0, 0);
    write(PAIRING_CTRL, kStopTries, true);
    _state = 0;
}

void Controller::enterState2()
{
    setField(TDMA_PERIOD, 2, 1);
    for (int i = 0; i < kStartWrites; ++i)
        write(TDMA_PERIOD, 1, false);
    _state = 2;
}

void Controller::leaveState2()
{
    setField(TDMA_PERIOD, 2, 0);
    for (int i = 0; i < kBlindWrites; ++i)
        write(TDMA_PERIOD, 1, false);
    setField(PAIRING_CTRL, 1, 1);
    write(PAIRING_CTRL, 1, false);
    const bool silent = drain(1024, 1);
    setField(PAIRING_CTRL, 1, 0);
    if (silent)
        write(PAIRING_CTRL, kTries, true);
    else
        write(PAIRING_CTRL, 1, false);
    _state = 0;
}

void Controller::enterState3()
{
    setField(PAIRING_CTRL, 1, 1);
    write(PAIRING_CTRL, kTries, true);
    _state = 3;
}

void Controller::leaveState3()
{
    setField(PAIRING_CTRL, 1, 0);
    for (int i = 0; i < kBlindWrites; ++i)
        write(PAIRING_CTRL, 1, false);
    drain(1000, 2);
    _state = 0;
}

bool Controller::drain(int size, int emptyReads)
{
    int empty = 0;
    for (int run = 0; run < kMaxDrainReads; ++run)
    {
        std::string data;
        ReadRawDataCommand command(size, &data);
        getProtocol()->execute(command);
        if (data.empty() && ++empty == emptyReads)
            return true;
    }
    return false;
}

void Controller::selectPod(unsigned address)
{
    const unsigned current =
        getRegister(SLAVE_ADDR_LSB).getRaw(true) + field(SLAVE_ADDR_MSB, 0, true) * 65536;
    if (_podSelected && address == current)
        return;
    getRegister(SLAVE_ADDR_LSB).setRaw(address & 0xFFFF, false);
    write(SLAVE_ADDR_LSB, kTries, true);
    getRegister(SLAVE_ADDR_MSB).setRaw(((address >> 16) & 0xFF) | 0x1200, false);
    write(SLAVE_ADDR_MSB, kTries, true);
    _podSelected = true;
}

bool Controller::readDataFrame(std::string& out)
{
    if (_state != 2 && _state != 3)
        return false;
    ReadFrameCommand command(Protocol::prefix(), kDataFrame, _frameSize, &out);
    return getProtocol()->execute(command);
}

bool Controller::readPodSerialNumber(unsigned& out)
{
    if (_state != 1)
        return false;
    try
    {
        std::string serial;
        ReadFrameCommand command(Protocol::prefix(), kSerialFrame, 3, &serial);
        if (!getProtocol()->execute(command))
            return false;
        const auto byte = [&](int i) { return static_cast<unsigned char>(serial[i]); };
        out = byte(0) * 65536u + byte(1) * 256u + byte(2);
        return true;
    }
    catch (...)
    {
        return false;
    }
}

bool Controller::checkLink()
{
    try
    {
        WriteRegisterCommand command(Protocol::prefix(), kLinkCheck, 0, 0, false);
        getProtocol()->execute(command);
        return true;
    }
    catch (const Poco::Exception&)
    {
        return false;
    }
}

int Controller::channelTimeout()
{
    Poco::AutoPtr<Poco::DeviceIO::Channel> channel = getProtocol()->getChannel();
    if (!channel || !channel->config())
        throw Poco::NullPointerException("radio channel without configuration");
    return channel->config()->timeout();
}

bool Controller::waitPodSerialNumber(unsigned& out, int seconds)
{
    if (_state != 1)
        setState(1);
    const int timeout = channelTimeout();
    const int attempts = timeout > 0 ? seconds * 1000 / timeout : 1;
    bool found = false;
    for (int attempt = 0; attempt < attempts && !found; ++attempt)
        found = readPodSerialNumber(out);
    setState(0);
    return found;
}

} // namespace Tidelink
