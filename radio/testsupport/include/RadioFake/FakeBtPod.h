// A pod paired over Bluetooth, played from the bytes on its serial port: it
// answers register commands itself (writes echoed, reads answered) and,
// while ID bit 8 is set, sends data frames of 29 (VKTNRPLz) or 16
// (generation 2) payload bytes at its sample period. Pure model without I/O;
// wrap it in a FakeChannel or a PtyPeer.
#pragma once

#include "RadioFake/DeviceModel.h"

#include <map>
#include <string>
#include <vector>

namespace RadioFake
{

class FakeBtPod : public DeviceModel
{
public:
    enum class Kind
    {
        VKTNRPLz,
        Tumblet2
    };

    // VERSION reads major << 4 | minor.
    explicit FakeBtPod(Kind kind, int major = 1, int minor = 0);

    // "vktnrplz" or "t2"; Poco::InvalidArgumentException otherwise.
    static Kind kindFromName(const std::string& name);
    // Prefix, id byte and payload, as the pod sends a frame.
    static std::string dataFrame(const std::string& payload, int id = 1);

    Kind kind() const { return _kind; }
    int payloadSize() const { return _kind == Kind::VKTNRPLz ? 29 : 16; }
    // Sample-period units in microseconds of real time.
    double periodUnitMicroseconds() const { return _kind == Kind::VKTNRPLz ? 1.0 : 0.75; }
    bool isStreaming() const { return (reg(0x86) & 0x100) != 0; }

    int reg(int number) const;
    void setReg(int number, int value) { _registers[number] = value & 0xFFFF; }
    // The 4-byte bodies of the commands heard, in order; taking them empties the record.
    std::vector<std::string> takeRequests();

    // A silent pod hears and sends nothing, as one out of reach.
    void setSilent(bool silent) { _silent = silent; }
    // Streaming sends frames on its own (the default); off, only what is injected goes out.
    void setAutoFrames(bool on) { _autoFrames = on; }
    // Bytes sent at the next tick whatever the state (stray bytes, frames of other ids).
    void inject(const std::string& bytes) { _outbox += bytes; }
    // Payload byte 0, and bytes 3.. of the payloads (zero-filled or cut to the size).
    void setFrameKind(int kind) { _frameKind = kind & 0xFF; }
    void setSample(const std::string& bytes) { _sample = bytes; }
    void setFrameNumber(int number) { _frameNumber = number & 0xFFFF; }
    int frameNumber() const { return _frameNumber; }
    // The next payload: kind, 16-bit frame number, sample; the number moves on.
    std::string nextPayload();

    std::string feed(const std::string& bytes, Poco::Timestamp now) override;
    std::string tick(Poco::Timestamp now) override;

private:
    std::string execute(int code, int number, int value, Poco::Timestamp now);
    std::string frames(Poco::Timestamp now);

    Kind _kind;
    std::map<int, int> _registers;
    std::vector<std::string> _requests;
    std::string _input;
    std::string _outbox;
    std::string _sample;
    int _frameKind = 0;
    int _frameNumber = 0;
    bool _silent = false;
    bool _autoFrames = true;
    Poco::Timestamp _framesDue{0};
};

} // namespace RadioFake
