#include "HubFake/FakeKx5170.h"

#include "HubFake/Packets.h"

#include <algorithm>

namespace HubFake
{
namespace
{

constexpr std::uint8_t kSoftReset = 0x80;
constexpr std::uint8_t kM0Run = 0x08;
constexpr std::uint8_t kFlashMapped = 0x10;
constexpr std::uint8_t kEraseMass = 0x80;
constexpr std::uint8_t kDoorbell = 0x80;
constexpr std::uint8_t kWatchdog = 0x40;

// FIFO codes: packet size 14; FIFO 0 takes 16 packets, FIFO 1 and 3 256,
// FIFO 2 32; watermarks of 4 packets.
constexpr std::uint8_t kPacketSizeCode = 13;
constexpr std::uint8_t kSizeCodes[] = {15, 0x7F, 31, 0x7F};
constexpr std::uint8_t kWatermarkCode = 3;

std::uint32_t packetsOf(std::uint8_t code)
{
    return (1u << (code / 32)) * (code % 32 + 1u);
}

} // namespace

FakeKx5170::FakeKx5170(Bus bus, Poco::Timestamp start, ChipVariant variant)
    : _bus(bus), _start(start), _counterStart(start), _flash(kFlashSize, 0xFF), _sram(kSramSize, 0),
      _firmware(start, variant)
{
    _banks[0][kWhoAmI] = 0x91;
    _banks[0][kFlashStatus] = 1;
    for (int f = 0; f < 4; ++f)
    {
        _banks[0][231 - f] = kPacketSizeCode;
        _banks[0][215 - f] = kSizeCodes[f];
        _banks[0][223 - f] = kWatermarkCode;
    }
}

void FakeKx5170::setCounter(std::uint32_t value, std::uint32_t hz, Poco::Timestamp at)
{
    // The firmware's clock keeps its own start; only the counter moves.
    _counterBase = value;
    _counterHz = hz;
    _counterStart = at;
}

int FakeKx5170::fifoPackets(int index) const
{
    return static_cast<int>(packetsOf(_banks[0][215 - (index & 3)]));
}

void FakeKx5170::setTransportFailing(bool failing)
{
    if (failing)
        failWhen([](bool, int, int) { return true; });
    else
        failWhen(nullptr);
}

std::pair<int, int> FakeKx5170::target(std::uint8_t sent) const
{
    if (_bus == Bus::Spi)
        return {_bankByte & 1, sent + ((_bankByte & 2) ? 128 : 0)};
    return {_bankByte & 1, sent};
}

bool FakeKx5170::isDataRegister(int bank, int number)
{
    return bank == 0 && (number == kMemoryData || number == kFifoData || number == kMailboxData);
}

bool FakeKx5170::readRegisters(std::uint8_t reg, std::uint8_t* out, std::size_t length,
                               Poco::Timestamp now)
{
    auto [bank, number] = target(reg);
    if (_failWhen && _failWhen(false, bank, number))
        return false;
    runFirmware(now);
    for (std::size_t i = 0; i < length; ++i)
    {
        out[i] = readOne(bank, number, now);
        if (!isDataRegister(bank, number))
            number = (number + 1) & 0xFF;
    }
    return true;
}

bool FakeKx5170::writeRegisters(std::uint8_t reg, const std::uint8_t* data, std::size_t length,
                                Poco::Timestamp now)
{
    // The bank select register is reached in every bank, as sent.
    if (reg == kBankSelect)
    {
        if (_failWhen && _failWhen(true, _bankByte & 1, kBankSelect))
            return false;
        if (length > 0)
            _bankByte = data[length - 1];
        return true;
    }
    auto [bank, number] = target(reg);
    if (_failWhen && _failWhen(true, bank, number))
        return false;
    runFirmware(now);
    for (std::size_t i = 0; i < length; ++i)
    {
        writeOne(bank, number, data[i], now);
        if (!isDataRegister(bank, number))
            number = (number + 1) & 0xFF;
    }
    runFirmware(now);
    return true;
}

std::uint8_t FakeKx5170::status1() const
{
    return static_cast<std::uint8_t>((_fifos[1].empty() ? 0 : 0x02) |
                                     (_fifos[3].empty() ? 0 : 0x08));
}

std::uint8_t FakeKx5170::readOne(int bank, int number, Poco::Timestamp now)
{
    if (bank == 1)
        return _banks[1][number];
    switch (number)
    {
    case kPower:
        if (_resetReadsLeft > 0 && --_resetReadsLeft == 0)
            _banks[0][kPower] &= static_cast<std::uint8_t>(~kSoftReset);
        break;
    case kStatus1:
        return status1();
    case kStatus2:
        if (_watchdogPending && _watchdogReadsLeft-- == 0)
        {
            _watchdogPending = false;
            _banks[1][kHostSignals] &= static_cast<std::uint8_t>(~kWatchdog);
            return kWatchdog;
        }
        return 0;
    case kMailboxData:
    {
        const std::uint8_t value =
            _mailboxOut.empty() ? 0 : static_cast<std::uint8_t>(_mailboxOut[0]);
        if (!_mailboxOut.empty())
            _mailboxOut.erase(0, 1);
        return value;
    }
    case kMemoryData:
    {
        const std::uint32_t at = address();
        setAddress(at + 1);
        return memory(at, now);
    }
    case kFifoCount:
    case kFifoCount + 1:
    {
        const int f = _banks[0][kFifoSelect] & 3;
        int packets = static_cast<int>(_fifos[f].size() / kPacketSize);
        if (f == 0 && _commandFifoFull)
            packets = fifoPackets(0);
        if (_countCaps[f] >= 0)
            packets = std::min(packets, _countCaps[f]);
        return static_cast<std::uint8_t>(number == kFifoCount ? packets >> 8 : packets & 0xFF);
    }
    case kFifoData:
    {
        std::string& fifo = _fifos[_banks[0][kFifoSelect] & 3];
        const std::uint8_t value = fifo.empty() ? 0 : static_cast<std::uint8_t>(fifo[0]);
        if (!fifo.empty())
            fifo.erase(0, 1);
        return value;
    }
    case kFlashErase:
        if (_erasing && (_eraseMs >= 0 && now >= _eraseEnd))
        {
            _erasing = false;
            std::fill(_flash.begin(), _flash.end(), 0xFF);
            _banks[0][kFlashErase] &= static_cast<std::uint8_t>(~kEraseMass);
        }
        break;
    case kFlashStatus:
        return _flashIdle ? 1 : 0;
    default:
        break;
    }
    return _banks[0][number];
}

void FakeKx5170::writeOne(int bank, int number, std::uint8_t value, Poco::Timestamp now)
{
    if (bank == 1)
    {
        if (number == kHostSignals && (value & kWatchdog))
        {
            _watchdogPending = _watchdogReads >= 0;
            _watchdogReadsLeft = _watchdogReads;
        }
        if (number == kHostSignals && (value & kDoorbell))
        {
            if ((_banks[0][kM0Control] & kM0Run) && !_commandFifoFull)
                _firmware.onDoorbell(_fifos[0], now,
                                     [this](const std::string& f) { return toHost(f); });
            value &= static_cast<std::uint8_t>(~kDoorbell);
        }
        _banks[1][number] = value;
        return;
    }
    switch (number)
    {
    case kMemoryData:
    {
        const std::uint32_t at = address();
        setAddress(at + 1);
        writeMemory(at, value);
        return;
    }
    case kFifoData:
        _fifos[_banks[0][kFifoSelect] & 3] += static_cast<char>(value);
        return;
    case kPower:
        if (value & kSoftReset)
        {
            // A reset already running is not restarted by the driver's second write.
            if (_resetReadsLeft == 0)
                ++_softResets;
            _resetReadsLeft = _resetReads;
            if (_resetReads == 0)
                value &= static_cast<std::uint8_t>(~kSoftReset);
        }
        break;
    case kFlashErase:
        if ((value & kEraseMass) && !_erasing)
        {
            _erasing = true;
            ++_massErases;
            _eraseEnd = now + _eraseMs * 1000;
        }
        break;
    case kMailboxTrigger:
        if (value == 1 && (_banks[0][kMailboxControl] & 0x80))
            runMailbox();
        break;
    default:
        break;
    }
    _banks[0][number] = value;
}

std::uint32_t FakeKx5170::address() const
{
    const auto& r = _banks[0];
    return std::uint32_t(r[kMemoryAddress]) << 24 | std::uint32_t(r[kMemoryAddress + 1]) << 16 |
           std::uint32_t(r[kMemoryAddress + 2]) << 8 | r[kMemoryAddress + 3];
}

void FakeKx5170::setAddress(std::uint32_t address)
{
    for (int i = 0; i < 4; ++i)
        _banks[0][kMemoryAddress + i] = static_cast<std::uint8_t>(address >> (24 - 8 * i));
}

std::uint8_t FakeKx5170::memory(std::uint32_t address, Poco::Timestamp now) const
{
    if (address < kFlashSize)
        return (_banks[0][kFlashConfig] & kFlashMapped) ? _flash[address] : 0;
    if (address >= kSramStart && address - kSramStart < kSramSize)
        return _sram[address - kSramStart];
    if (address >= kCounter && address < kCounter + 4)
    {
        const auto elapsed =
            static_cast<std::uint64_t>(now > _counterStart ? now - _counterStart : 0);
        const auto ticks =
            static_cast<std::uint32_t>(_counterBase + elapsed * _counterHz / 1000000);
        return static_cast<std::uint8_t>(~ticks >> (8 * (address - kCounter)));
    }
    const auto found = _other.find(address);
    return found == _other.end() ? 0 : found->second;
}

void FakeKx5170::setMemory(std::uint32_t address, std::uint8_t value)
{
    if (address < kFlashSize)
        _flash[address] = value;
    else if (address >= kSramStart && address - kSramStart < kSramSize)
        _sram[address - kSramStart] = value;
    else
        _other[address] = value;
}

void FakeKx5170::writeMemory(std::uint32_t address, std::uint8_t value)
{
    // FLASH is programmed through the DMA only, never written directly.
    if (address < kFlashSize)
        return;
    setMemory(address, value);
    // The control byte at offset 10, written last, starts the channel.
    if (address >= kDmaChannels && address < kDmaDone && (address - kDmaChannels) % 32 == 10)
        runDma(static_cast<int>((address - kDmaChannels) / 32));
}

void FakeKx5170::runDma(int channel)
{
    const std::uint32_t base = kDmaChannels + 32u * static_cast<std::uint32_t>(channel);
    const auto word = [this](std::uint32_t at)
    {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | memory(at + static_cast<std::uint32_t>(i), _start);
        return value;
    };
    const std::uint32_t source = word(base);
    const std::uint32_t destination = word(base + 4);
    const std::uint32_t size = std::min<std::uint32_t>(word(base + 12), kSramSize);
    for (std::uint32_t i = 0; i < size; ++i)
    {
        const std::uint32_t from = source + i;
        std::uint8_t value = from < kFlashSize ? _flash[from] : memory(from, _start);
        if (_dmaCorrupting && i == 0)
            value = static_cast<std::uint8_t>(~value);
        setMemory(destination + i, value);
    }
    ++_dmaTransfers;
    if (_dmaCompleting)
        _other[kDmaDone] = static_cast<std::uint8_t>(_other[kDmaDone] | (1u << channel));
}

void FakeKx5170::runMailbox()
{
    std::string request;
    for (std::uint32_t i = 0; i < 32; ++i)
        request += static_cast<char>(memory(kMailbox + i, _start));
    const auto kind = static_cast<std::uint8_t>(request[1]);
    const int count = (kind & 0x0F) + 1;
    const int reg = static_cast<std::uint8_t>(request[2]);
    if (static_cast<std::uint8_t>(request[0]) != 0x30)
        return;
    if (kind & 0x10)
        _motion.write(reg, request.substr(3, static_cast<std::size_t>(count)));
    else if (kind & 0x20)
        _mailboxOut = _motion.read(reg, count);
}

void FakeKx5170::runFirmware(Poco::Timestamp now)
{
    if (_banks[0][kM0Control] & kM0Run)
        _firmware.tick(now, [this](const std::string& f) { return toHost(f); });
}

bool FakeKx5170::toHost(const std::string& frame)
{
    std::string& fifo = _fifos[1];
    if ((fifo.size() + _garbage.size() + frame.size()) / kPacketSize >
        static_cast<std::size_t>(fifoPackets(1)))
        return false;
    fifo += _garbage;
    _garbage.clear();
    fifo += frame;
    if (_corruptFooter)
    {
        _corruptFooter = false;
        fifo[fifo.size() - frame.size() + kPacketSize - 1] = 0;
    }
    return true;
}

} // namespace HubFake
