// A USB radio controller with its pods, played from the bytes it exchanges:
// feed() takes what the program sent and gives the reply, tick() gives what
// the controller sends on its own by then (data frames, pairing frames,
// noise of a busy channel). Pure model without I/O or locking; time comes in
// from the caller.
#pragma once

#include "RadioFake/DeviceModel.h"
#include "RadioFake/FakePod.h"

#include <Poco/Timestamp.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace RadioFake
{

// Ways the controller misbehaves, each for the next count replies.
struct Faults
{
    int drop = 0;      // the reply is not sent
    int duplicate = 0; // the reply is sent twice
    int garbage = 0;   // garbageBytes come before the reply's prefix
    std::string garbageBytes = std::string(1, '\0');
    int shorten = 0;     // the reply loses its last byte
    bool silent = false; // no reply at all until cleared
};

class FakeController : public DeviceModel
{
public:
    // Generation 1 (hardware type 2) or 2 (type 5); the serial lives in the
    // EEPROM at 0x7000 (low byte) and 0x7002 of a generation-2 controller.
    FakeController(int generation, int major, int minor, unsigned serial = 0);

    static int channelCode(int index);

    int generation() const { return _generation; }
    int tickNanoseconds() const;
    int frameSize() const { return (reg(kFrameMode) & 1) ? 22 : 16; }
    int rfCode() const { return reg(kRfChannel) & 0x7F; }

    FakePod& addPod(const FakePod& pod);
    // Null when no pod has the serial.
    FakePod* pod(unsigned serial);

    // Channel indices on which listening and pairing hear other traffic.
    void setBusyChannels(const std::set<int>& indices) { _busy = indices; }
    // The next pairing started sends this serial once delay has passed.
    void schedulePairing(unsigned serial, long delayMilliseconds);

    // Called with every request fed, before the controller acts on it.
    using RequestObserver = std::function<void(int code, int number, int value)>;
    void observeRequests(RequestObserver observer) { _observer = std::move(observer); }
    // The serial the slave address registers name now.
    unsigned selectedSerial() const;

    std::string feed(const std::string& bytes, Poco::Timestamp now) override;
    std::string tick(Poco::Timestamp now) override;

    Faults& faults() { return _faults; }
    int reg(int number) const;
    void setReg(int number, int value) { _registers[number] = value & 0xFFFF; }
    int eepromWord(int address) const;
    void setEepromWord(int address, int value);
    void pinWord(int address) { _pinned.insert(address & 0xFFFE); }

    static constexpr int kVersion = 0;
    static constexpr int kTdmaPeriod = 1;
    static constexpr int kRfChannel = 2;
    static constexpr int kSlaveMsb = 3;
    static constexpr int kSlaveLsb = 4;
    static constexpr int kPairing = 5;
    static constexpr int kEepromData = 7;
    static constexpr int kEepromCtrl = 8;
    static constexpr int kFrameMode = 9;
    static constexpr int kEepromAddr = 10;

private:
    std::string execute(int code, int number, int value, Poco::Timestamp now);
    std::string controllerWrite(int number, int value, Poco::Timestamp now);
    std::string controllerRead(int number);
    std::string podExchange(int code, int number, int value);
    FakePod* selectedPod();
    std::string reply(const std::string& body);
    std::string dataFrames(Poco::Timestamp now);
    bool isBusy() const;

    int _generation;
    std::map<int, int> _registers;
    std::array<std::uint8_t, 65536> _eeprom;
    std::set<int> _pinned;
    bool _eepromAccess = false;
    std::vector<FakePod> _pods;
    std::set<int> _busy;
    Faults _faults;
    std::string _input;
    RequestObserver _observer;

    Poco::Timestamp _framesDue{0};
    Poco::Timestamp _pairingStarted{0};
    Poco::Timestamp _lastNoise{0};
    bool _pairingPending = false;
    unsigned _pairingSerial = 0;
    long _pairingDelay = 0;
};

} // namespace RadioFake
