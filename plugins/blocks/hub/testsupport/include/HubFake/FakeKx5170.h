// The sensor-hub chip played at register level for the driver's tests: two
// register banks selected through register 127 as the SPI and I2C buses do
// it; the identity, the self-clearing soft reset and the M0 control; the
// memories behind the address and data registers (FLASH, SRAM, the inverted
// free-running counter, DMA channels, the mailbox to the motion sensor);
// the flash controller; four FIFOs with their codes, status bits, doorbell
// and watchdog; and the firmware behind FIFOs 0 and 1. Pure model without
// I/O or locking; time comes in from the caller.
#pragma once

#include "HubFake/FakeFirmware.h"
#include "HubFake/FakeMotionSensor.h"
#include "HubFake/Packets.h"
#include "HubFake/RegisterTarget.h"

#include <Poco/Timestamp.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace HubFake
{

class FakeKx5170 : public RegisterTarget
{
public:
    enum class Bus
    {
        I2c,
        Spi
    };

    static constexpr std::uint8_t kWhoAmI = 0;
    static constexpr std::uint8_t kM0Control = 2;
    static constexpr std::uint8_t kMailboxTrigger = 4;
    static constexpr std::uint8_t kPower = 6;
    static constexpr std::uint8_t kStatus1 = 25;
    static constexpr std::uint8_t kStatus2 = 32;
    static constexpr std::uint8_t kStatus3 = 33;
    static constexpr std::uint8_t kHostSignals = 38; // bank 1
    static constexpr std::uint8_t kMailboxData = 42;
    static constexpr std::uint8_t kMemoryAddress = 112;
    static constexpr std::uint8_t kMemoryData = 116;
    static constexpr std::uint8_t kFifoSelect = 117;
    static constexpr std::uint8_t kFifoCount = 118;
    static constexpr std::uint8_t kFifoData = 120;
    static constexpr std::uint8_t kFlashErase = 124;
    static constexpr std::uint8_t kFlashStatus = 125;
    static constexpr std::uint8_t kBankSelect = 127;
    static constexpr std::uint8_t kMailboxControl = 160;
    static constexpr std::uint8_t kMailboxAddress = 185;
    static constexpr std::uint8_t kFlashConfig = 252;
    static constexpr std::uint8_t kDebug = 253;
    static constexpr std::uint32_t kFlashSize = 64 * 1024;
    static constexpr std::uint32_t kSramStart = 0x20000000;
    static constexpr std::uint32_t kSramSize = 64 * 1024;
    static constexpr std::uint32_t kMailbox = 0x2000E800;
    static constexpr std::uint32_t kDmaChannels = 0x40002000;
    static constexpr std::uint32_t kDmaDone = 0x40002100;
    static constexpr std::uint32_t kCounter = 0x50020004;
    static constexpr std::uint32_t kCounterHz = 32768;

    // The counter and the firmware's clock start at the given time; the
    // variant sets the packets of the chip's own sensors' frames.
    explicit FakeKx5170(Bus bus = Bus::Spi, Poco::Timestamp start = Poco::Timestamp(),
                        ChipVariant variant = ChipVariant::Kx5170);

    bool readRegisters(std::uint8_t reg, std::uint8_t* out, std::size_t length,
                       Poco::Timestamp now) override;
    bool writeRegisters(std::uint8_t reg, const std::uint8_t* data, std::size_t length,
                        Poco::Timestamp now) override;

    FakeFirmware& firmware() { return _firmware; }
    FakeMotionSensor& motionSensor() { return _motion; }

    // Scripting and inspection.
    void setWhoAmI(std::uint8_t identity) { _banks[0][kWhoAmI] = identity; }
    // How many reads of register 6 still show the reset bit after a soft reset.
    void setResetReads(int reads) { _resetReads = reads; }
    int softResets() const { return _softResets; }
    std::uint8_t reg(int bank, int number) const { return _banks[bank & 1][number & 0xFF]; }
    void setReg(int bank, int number, std::uint8_t value)
    {
        _banks[bank & 1][number & 0xFF] = value;
    }
    std::uint8_t memory(std::uint32_t address, Poco::Timestamp now) const;
    void setMemory(std::uint32_t address, std::uint8_t value);
    const std::vector<std::uint8_t>& flash() const { return _flash; }
    std::vector<std::uint8_t>& flash() { return _flash; }
    // The counter reads value at the given time and advances hz per second.
    void setCounter(std::uint32_t value, std::uint32_t hz, Poco::Timestamp at);
    // Milliseconds a mass erase takes; negative: it never ends.
    void setEraseMilliseconds(long milliseconds) { _eraseMs = milliseconds; }
    int massErases() const { return _massErases; }
    int dmaTransfers() const { return _dmaTransfers; }
    // Bytes waiting in a FIFO, and bytes put there as if the firmware had.
    const std::string& fifo(int index) const { return _fifos[index & 3]; }
    void pushFifo(int index, const std::string& bytes) { _fifos[index & 3] += bytes; }
    // The FIFO's capacity in packets, from its codes.
    int fifoPackets(int index) const;

    // Faults.
    // A transfer fails (nothing of it happens) when this says so.
    using FailWhen = std::function<bool(bool write, int bank, int reg)>;
    void failWhen(FailWhen predicate) { _failWhen = std::move(predicate); }
    void setTransportFailing(bool failing);
    // FIFO counts never above this many packets (negative: no cap), so that a
    // frame is cut across drains.
    void setCountCap(int index, int packets) { _countCaps[index & 3] = packets; }
    void setCommandFifoFull(bool full) { _commandFifoFull = full; }
    // The next frame the firmware sends has a bad footer on its first packet.
    void corruptNextFooter() { _corruptFooter = true; }
    // The next frame the firmware sends comes after these bytes.
    void garbleNextFrame(const std::string& garbage) { _garbage = garbage; }
    void setDmaCompleting(bool completing) { _dmaCompleting = completing; }
    // The DMA writes the first byte of each transfer inverted.
    void setDmaCorrupting(bool corrupting) { _dmaCorrupting = corrupting; }
    void setFlashIdle(bool idle) { _flashIdle = idle; }
    // The status reads of register 32 before the watchdog bit answers;
    // negative: never.
    void setWatchdogReads(int reads) { _watchdogReads = reads; }

private:
    // The bank and register a transfer's first byte lands on.
    std::pair<int, int> target(std::uint8_t sent) const;
    static bool isDataRegister(int bank, int number);
    std::uint8_t readOne(int bank, int number, Poco::Timestamp now);
    void writeOne(int bank, int number, std::uint8_t value, Poco::Timestamp now);
    std::uint32_t address() const;
    void setAddress(std::uint32_t address);
    void writeMemory(std::uint32_t address, std::uint8_t value);
    void runDma(int channel);
    void runMailbox();
    void runFirmware(Poco::Timestamp now);
    bool toHost(const std::string& frame);
    std::uint8_t status1() const;

    Bus _bus;
    Poco::Timestamp _start;
    Poco::Timestamp _counterStart;
    std::uint32_t _counterBase = 0;
    std::uint32_t _counterHz = kCounterHz;
    std::array<std::array<std::uint8_t, 256>, 2> _banks{};
    std::uint8_t _bankByte = 0;
    int _resetReads = 1;
    int _resetReadsLeft = 0;
    int _softResets = 0;
    std::vector<std::uint8_t> _flash;
    std::vector<std::uint8_t> _sram;
    std::map<std::uint32_t, std::uint8_t> _other; // peripherals
    long _eraseMs = 50;
    bool _erasing = false;
    Poco::Timestamp _eraseEnd;
    int _massErases = 0;
    int _dmaTransfers = 0;
    bool _dmaCompleting = true;
    bool _dmaCorrupting = false;
    bool _flashIdle = true;
    std::array<std::string, 4> _fifos;
    std::array<int, 4> _countCaps{-1, -1, -1, -1};
    bool _commandFifoFull = false;
    bool _corruptFooter = false;
    std::string _garbage;
    int _watchdogReads = 0;
    bool _watchdogPending = false;
    int _watchdogReadsLeft = 0;
    std::string _mailboxOut;
    FailWhen _failWhen;
    FakeFirmware _firmware;
    FakeMotionSensor _motion;
};

} // namespace HubFake
