// The sensor-hub chip's firmware as the host sees it through the FIFOs:
// command frames from FIFO 0 are carried out when the doorbell rings and
// answered into FIFO 1, and enabled sensors stream their data frames into
// FIFO 1 at their period, time-stamped in ticks of the firmware's clock.
// Pure model; time comes in from the caller.
#pragma once

#include "HubFake/Packets.h"

#include <Poco/Timestamp.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace HubFake
{

class FakeFirmware
{
public:
    // Takes a whole frame for FIFO 1; false when it does not fit.
    using Output = std::function<bool(const std::string& frame)>;

    explicit FakeFirmware(Poco::Timestamp start = Poco::Timestamp(),
                          ChipVariant variant = ChipVariant::Kx5170);

    // Carries out the complete command frames at the front of the bytes
    // and removes them; an incomplete frame stays for the next doorbell.
    void onDoorbell(std::string& commands, Poco::Timestamp now, const Output& out);
    // Data frames of the enabled sensors due by now.
    void tick(Poco::Timestamp now, const Output& out);

    // Scripting.
    // The 15 bytes of command 11: major, minor, patch, suffix (8), infoWord (LE).
    void setVersion(int major, int minor, int patch, const std::string& suffix,
                    std::uint32_t infoWord = 0);
    int major() const { return static_cast<std::uint8_t>(_info[0]); }
    void setNanosecondsPerTick(std::uint32_t ns) { _clock = ns; }
    std::uint32_t nanosecondsPerTick() const { return _clock; }
    // The ping answer of a chip id; ids without one answer 0.
    void setPing(int chipId, std::uint8_t answer) { _ping[chipId] = answer; }
    // The payload of a sensor's data frames (and of command 12's answer).
    void setSample(int chipId, const std::string& payload) { _samples[chipId] = payload; }
    // Command 16: the allocate answer per memory and the integrity value.
    void setLoadAddress(int memory, std::uint32_t address) { _loadAddress[memory] = address; }
    void setIntegrity(std::uint32_t value) { _integrity = value; }
    // What command 18 answers for a setting byte of a chip id (address 0).
    void setSetting(int chipId, int setting, const std::string& bytes)
    {
        _settings[{chipId & 0x3F, setting, 0}] = bytes;
    }

    // Faults.
    void setSilent(int command, bool silent);
    // The next answer names this chip id and command instead.
    void redirectNextAnswer(int chipId, int command);
    // The next answer to command 16 echoes this memory.
    void setLoadEcho(int memory) { _loadEcho = memory; }

    // What the host asked for.
    bool isEnabled(int chipId) const { return _enabled.count(chipId & 0x3F) != 0; }
    // In microseconds as the firmware took it (milliseconds before version 5).
    std::uint32_t periodMicroseconds(int chipId) const;
    std::array<std::int32_t, 3> bias(int chipId) const;
    std::uint32_t timeout(int chipId) const;
    int systemFlag() const { return _systemFlag; }
    // Each command frame carried out: chip id byte, command, payload.
    struct Command
    {
        std::uint8_t chipId;
        int command;
        std::string payload;
    };
    const std::vector<Command>& commands() const { return _commands; }
    int rejectedFrames() const { return _rejected; }

private:
    struct Stream
    {
        std::uint32_t periodUs = 0;
        Poco::Timestamp next;
    };
    void execute(const Command& command, Poco::Timestamp now, const Output& out);
    void answer(std::uint8_t chipId, int command, const std::string& payload, const Output& out);
    std::uint32_t ticks(Poco::Timestamp now) const;
    std::string sample(int chipId) const;

    Poco::Timestamp _start;
    ChipVariant _variant;
    std::string _info;
    std::uint32_t _clock = 1000;
    std::map<int, std::uint8_t> _ping;
    std::map<int, std::string> _samples;
    std::map<int, std::uint32_t> _loadAddress;
    std::uint32_t _integrity = 0;
    std::set<int> _silent;
    bool _redirect = false;
    int _redirectChip = 0;
    int _redirectCommand = 0;
    int _loadEcho = -1;
    std::set<int> _enabled;
    std::map<int, Stream> _streams;
    std::map<int, std::array<std::int32_t, 3>> _bias;
    std::map<int, std::uint32_t> _timeouts;
    std::map<std::tuple<int, int, int>, std::string> _settings; // chip id, setting, address
    int _systemFlag = 0;
    std::vector<Command> _commands;
    int _rejected = 0;
};

} // namespace HubFake
