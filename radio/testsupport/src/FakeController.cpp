/*
 * Plays a radio controller with its registers, EEPROM and pods. feed() cuts the input into 8-byte
 * commands (prefix, code, number, value high byte first), and execute() passes each to the
 * controller's own registers or to the selected pod. Those answers leave through reply(), which
 * adds the prefix and applies the faults a test asked for. tick() produces what the controller
 * sends unasked: data frames, a pairing report and noise. The two paths meet in the registers,
 * since writes to the period and pairing registers set the start times that tick() measures from.
 */
#include "RadioFake/FakeController.h"

#include <Poco/Exception.h>

#include <algorithm>

namespace RadioFake
{
namespace
{

const std::string kPrefix("\x55\xAA\x55\xAA", 4);
const std::string kTimeout("\xFF\xFF\xFF\xFF", 4);

constexpr int kWriteSlave = 2;
constexpr int kReadSlave = 3;
constexpr int kWriteController = 4;
constexpr int kReadController = 5;

constexpr int kRunningBit = 0x8000;
constexpr int kPairingBit = 0x1;
constexpr int kListeningBit = 0x2;
constexpr int kEepromSectorSize = 0x400;
// A reader that stops for long gets the frames of this many periods at most.
constexpr int kMaxFramePeriods = 64;

const int kChannelCodes[32] = {0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x12, 0x46, 0x22, 0x32, 0x42,
                               0x52, 0x04, 0x14, 0x24, 0x34, 0x44, 0x06, 0x16, 0x26, 0x36, 0x02,
                               0x54, 0x56, 0x60, 0x62, 0x64, 0x66, 0x70, 0x72, 0x74, 0x76};

std::string word(int value)
{
    return std::string{static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

std::string body(int code, int number, int value)
{
    return std::string{static_cast<char>(code), static_cast<char>(number)} + word(value);
}

} // namespace

int FakeController::channelCode(int index)
{
    if (index < 0 || index >= 32)
        throw Poco::InvalidArgumentException("no RF channel index", std::to_string(index));
    return kChannelCodes[index];
}

FakeController::FakeController(int generation, int major, int minor, unsigned serial)
    : _generation(generation)
{
    if (generation != 1 && generation != 2)
        throw Poco::InvalidArgumentException("controller generation must be 1 or 2");
    // The map's keys decide which registers exist: 0 to 9 for generation 1, 0 to 12 for generation
    // 2. Access to another number is answered with the timeout pattern.
    const int last = generation == 1 ? 9 : 12;
    for (int number = 0; number <= last; ++number)
        _registers[number] = 0;
    const int hardwareType = generation == 1 ? 2 : 5;
    // Type in the high byte, then one hex digit each for major and minor: generation 2 with
    // version 1.3 gives 0x0513.
    _registers[kVersion] = hardwareType << 8 | (major & 0xF) << 4 | (minor & 0xF);
    _registers[kRfChannel] = 0x0F00;
    _eeprom.fill(0xFF);
    if (generation == 2)
    {
        // Serial 0x123456 is stored as 0x0012 at 0x7000 and 0x3456 at 0x7002.
        setEepromWord(0x7000, serial >> 16 & 0xFF);
        setEepromWord(0x7002, serial & 0xFFFF);
    }
}

// The length of one unit of the period register. In generation 2 it depends on the version byte:
// up to 0.6 a unit is 1000 ns, from 0.7 on 2000 ns.
int FakeController::tickNanoseconds() const
{
    if (_generation == 1)
        return 32000;
    const int version = reg(kVersion) & 0xFF;
    return version < 0x07 ? 1000 : 2000;
}

// The controller keeps a copy, so later changes must go through the returned reference or pod(),
// not the argument.
FakePod& FakeController::addPod(const FakePod& pod)
{
    _pods.push_back(pod);
    return _pods.back();
}

FakePod* FakeController::pod(unsigned serial)
{
    for (FakePod& candidate : _pods)
        if (candidate.serial() == serial)
            return &candidate;
    return nullptr;
}

// Nothing is sent yet: tick() reports the serial once the pairing bit is set and the delay has
// passed since that bit went on. The serial is cut to 24 bits because the report carries three
// bytes.
void FakeController::schedulePairing(unsigned serial, long delayMilliseconds)
{
    _pairingPending = true;
    _pairingSerial = serial & 0xFFFFFF;
    _pairingDelay = delayMilliseconds;
}

int FakeController::reg(int number) const
{
    const auto found = _registers.find(number);
    return found == _registers.end() ? 0 : found->second;
}

int FakeController::eepromWord(int address) const
{
    // Words start at even addresses within 64 KB, so 0x7003 names the same word as 0x7002. The
    // mask also keeps address + 1 inside the array.
    address &= 0xFFFE;
    return _eeprom[address] << 8 | _eeprom[address + 1];
}

void FakeController::setEepromWord(int address, int value)
{
    address &= 0xFFFE;
    _eeprom[address] = static_cast<std::uint8_t>(value >> 8);
    _eeprom[address + 1] = static_cast<std::uint8_t>(value);
}

std::string FakeController::feed(const std::string& bytes, Poco::Timestamp now)
{
    _input += bytes;
    std::string out;
    for (;;)
    {
        const auto start = _input.find(kPrefix);
        if (start == std::string::npos)
        {
            // Keep what may be the start of a prefix split over two writes.
            if (_input.size() > 3)
                _input.erase(0, _input.size() - 3);
            break;
        }
        // The prefix is there but not the whole command: keep it from the prefix on until more
        // bytes arrive.
        if (_input.size() < start + 8)
        {
            _input.erase(0, start);
            break;
        }
        const auto byte = [&](std::size_t i)
        { return static_cast<unsigned char>(_input[start + i]); };
        const int code = byte(4);
        const int number = byte(5);
        const int value = byte(6) << 8 | byte(7);
        _input.erase(0, start + 8);
        // The observer hears each complete command before it takes effect, also those that get no
        // answer.
        if (_observer)
            _observer(code, number, value);
        out += execute(code, number, value, now);
    }
    return out;
}

std::string FakeController::execute(int code, int number, int value, Poco::Timestamp now)
{
    switch (code)
    {
    case kWriteController:
        return controllerWrite(number, value, now);
    case kReadController:
        return controllerRead(number);
    case kWriteSlave:
    case kReadSlave:
        return podExchange(code, number, value);
    default:
        return {}; // the link check, and codes the controller does not know
    }
}

std::string FakeController::controllerWrite(int number, int value, Poco::Timestamp now)
{
    if (_registers.find(number) == _registers.end())
        return reply(kTimeout);
    const int before = reg(number);
    switch (number)
    {
    case kVersion:
        break;
    case kTdmaPeriod:
        // Only the running bit going from 0 to 1 starts the frame clock; changing the period of a
        // running stream leaves the schedule's last due time in place.
        if ((value & kRunningBit) && !(before & kRunningBit))
            _framesDue = now;
        _registers[number] = value;
        break;
    case kPairing:
        if ((value & kPairingBit) && !(before & kPairingBit))
            _pairingStarted = now;
        _registers[number] = value;
        break;
    case kEepromData:
        // The word goes to the EEPROM at the address register, not into this register. With access
        // off or the address pinned the memory stays as it was, yet the reply still echoes the
        // value, so a driver learns the difference only by reading back.
        if (_eepromAccess && _pinned.count(reg(kEepromAddr) & 0xFFFE) == 0)
            setEepromWord(reg(kEepromAddr), value);
        break;
    case kEepromCtrl:
        _registers[number] = value;
        if ((value & 0xFF) == 1)
            _eepromAccess = true;
        else if ((value & 0xFF) == 2)
            _eepromAccess = false;
        else if ((value & 0xFF) == 4)
        {
            // The high byte is the sector: 0x1C04 erases 0x7000 to 0x73FF. The bound at 65536
            // keeps sectors from 0x40 up from running past the array.
            const int first = (value >> 8) * kEepromSectorSize;
            for (int address = first; address < first + kEepromSectorSize && address < 65536;
                 ++address)
                _eeprom[address] = 0xFF;
        }
        break;
    default:
        _registers[number] = value;
    }
    return reply(body(kWriteController, number, value));
}

std::string FakeController::controllerRead(int number)
{
    if (_registers.find(number) == _registers.end())
        return reply(kTimeout);
    // Reading the data register fetches the EEPROM word that the address register points to at
    // that moment, so the address must be written first.
    const int value = number == kEepromData ? eepromWord(reg(kEepromAddr)) : reg(number);
    return reply(body(kReadController, number, value));
}

unsigned FakeController::selectedSerial() const
{
    // The low byte of the one register goes above the 16 bits of the other: 0x0012 and 0x3456
    // select serial 0x123456.
    return static_cast<unsigned>((reg(kSlaveMsb) & 0xFF) << 16 | reg(kSlaveLsb));
}

FakePod* FakeController::selectedPod()
{
    FakePod* found = pod(selectedSerial());
    // A pod on another RF code cannot be heard, so it counts as not there even when its serial
    // matches.
    return found && found->rfCode() == rfCode() ? found : nullptr;
}

std::string FakeController::podExchange(int code, int number, int value)
{
    FakePod* target = selectedPod();
    // No pod reachable, a silent pod and a register the pod lacks look the same to the driver: the
    // timeout pattern.
    if (!target)
        return reply(kTimeout);
    if (code == kWriteSlave)
        return reply(target->write(number, value) ? body(code, number, value) : kTimeout);
    int answer = 0;
    return reply(target->read(number, answer) ? body(code, number, answer) : kTimeout);
}

// The faults apply in a fixed order. A dropped reply returns early and so leaves the other counts
// untouched. Shortening comes before garbage and duplication: with those three at 1, the driver
// gets garbage and a short frame, twice over. Frames from tick() do not pass here; of the faults
// only silent stops them.
std::string FakeController::reply(const std::string& payload)
{
    if (_faults.silent)
        return {};
    if (_faults.drop > 0)
    {
        --_faults.drop;
        return {};
    }
    std::string frame = kPrefix + payload;
    if (_faults.shorten > 0)
    {
        --_faults.shorten;
        frame.pop_back();
    }
    if (_faults.garbage > 0)
    {
        --_faults.garbage;
        frame = _faults.garbageBytes + frame;
    }
    if (_faults.duplicate > 0)
    {
        --_faults.duplicate;
        frame += frame;
    }
    return frame;
}

bool FakeController::isBusy() const
{
    // Indexes outside the table are skipped, as they have no code to compare.
    for (int index : _busy)
        if (index >= 0 && index < 32 && kChannelCodes[index] == rfCode())
            return true;
    return false;
}

std::string FakeController::tick(Poco::Timestamp now)
{
    if (_faults.silent)
        return {};
    std::string out = dataFrames(now);
    const int pairing = reg(kPairing);
    // Cleared after one report, so each schedulePairing() gives at most one. For serial 0x123456
    // the bytes after the prefix are 06 12 34 56.
    if ((pairing & kPairingBit) && _pairingPending &&
        now - _pairingStarted >= static_cast<Poco::Timestamp::TimeDiff>(_pairingDelay) * 1000)
    {
        _pairingPending = false;
        out += kPrefix + '\x06' + static_cast<char>(_pairingSerial >> 16) + word(_pairingSerial);
    }
    // Comparing with the last noise time gives at most one burst per instant, so repeated ticks at
    // an unmoved simulated time do not pile up noise.
    if ((pairing & (kPairingBit | kListeningBit)) && isBusy() && now > _lastNoise)
    {
        _lastNoise = now;
        // The explicit length is needed because the first byte is zero and would end the string.
        out += std::string("\x00\x5A\x00\x5A", 4);
    }
    return out;
}

std::string FakeController::dataFrames(Poco::Timestamp now)
{
    const int period = reg(kTdmaPeriod);
    // The low 15 bits count units: in generation 1, 0x8271 means 625 units of 32000 ns, a period
    // of 20000 microseconds. A count of 0 sends nothing, which also keeps the loop below from
    // spinning on a zero period.
    const long long periodMicroseconds =
        static_cast<long long>(period & 0x7FFF) * tickNanoseconds() / 1000;
    if (!(period & kRunningBit) || periodMicroseconds <= 0)
        return {};
    std::vector<FakePod*> streaming;
    for (FakePod& candidate : _pods)
        if (candidate.streamEnabled() && candidate.rfCode() == rfCode())
            streaming.push_back(&candidate);
    // Within a period the pods send in slot order, whatever order they were added in.
    std::sort(streaming.begin(), streaming.end(),
              [](const FakePod* a, const FakePod* b) { return a->slot() < b->slot(); });
    std::string out;
    int periods = 0;
    while (now - _framesDue >= periodMicroseconds)
    {
        if (++periods > kMaxFramePeriods)
        {
            // The backlog beyond the limit is dropped and the schedule starts afresh from now;
            // otherwise the next tick would go on sending old frames.
            _framesDue = now;
            break;
        }
        _framesDue += periodMicroseconds;
        for (FakePod* streamer : streaming)
            out += kPrefix + '\x01' + streamer->nextPayload(frameSize());
    }
    return out;
}

} // namespace RadioFake
