// The UART-to-SPI bridge board played from its frames: requests of the
// program (write chip registers, read chip registers, read a bridge
// register) are carried out on a RegisterTarget and answered. The board hears
// only at the line rate it was given; at any other rate it stays silent, as a
// real UART would only see noise. A RadioFake::DeviceModel, so the radio
// fakes' pseudo-terminal peer serves it.
#pragma once

#include "HubFake/RegisterTarget.h"
#include "RadioFake/DeviceModel.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace HubFake
{

class BridgePeer : public RadioFake::DeviceModel
{
public:
    static constexpr std::uint32_t kDefaultRate = 2000000;

    // 15 bytes: version 1.0.0-0, a read limit of 4096.
    static std::string defaultInfo();

    explicit BridgePeer(
        std::shared_ptr<RegisterTarget> target = std::make_shared<BankedRegisters>(),
        std::string info = defaultInfo(), std::uint32_t rate = kDefaultRate);

    RegisterTarget& target() { return *_target; }
    // The information block, bridge register 0 on.
    void setInfo(const std::string& info) { _info = info; }
    void setRate(std::uint32_t rate) { _rate = rate; }

    // Every byte the program sent, at any rate, in order.
    const std::string& received() const { return _received; }
    void clearReceived() { _received.clear(); }
    // Every answer sent so far.
    int answers() const { return _answers; }

    // Faults: the next count answers are kept back until released (then sent
    // by the next tick); the next answer is replaced by these bytes.
    void holdAnswers(int count) { _hold = count; }
    void releaseHeld() { _release = true; }
    void replaceNextAnswer(const std::string& bytes)
    {
        _replacement = bytes;
        _replace = true;
    }

    std::string feed(const std::string& bytes, Poco::Timestamp now) override;
    std::string tick(Poco::Timestamp now) override;
    void setLineRate(std::uint32_t bitsPerSecond) override { _lineRate = bitsPerSecond; }

private:
    // Takes one request from the front of _pending; false when it is incomplete.
    bool serveOne(Poco::Timestamp now, std::string& out);
    void answer(std::string frame, std::string& out);

    std::shared_ptr<RegisterTarget> _target;
    std::string _info;
    std::uint32_t _rate;
    std::uint32_t _lineRate;
    std::string _pending;
    std::string _received;
    int _answers = 0;
    int _hold = 0;
    bool _release = false;
    std::deque<std::string> _held;
    bool _replace = false;
    std::string _replacement;
};

} // namespace HubFake
