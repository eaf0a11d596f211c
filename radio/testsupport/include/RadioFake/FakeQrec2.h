// The QREC2 data logger as its serial port shows it: it only sends, one
// 27-byte frame per sample period (header 55 AA 55 AA 01 FF, a 16-bit
// counter and nine 16-bit samples little-endian, a status byte), and hears
// nothing. Hooks make garbage, corrupted headers and lost frames. Pure model
// without I/O; wrap it in a PtyPeer.
#pragma once

#include "RadioFake/DeviceModel.h"

#include <array>
#include <cstdint>
#include <string>

namespace RadioFake
{

class FakeQrec2 : public DeviceModel
{
public:
    static constexpr std::size_t kFrameSize = 27;

    // rate: 50, 100 or 200 frames a second; 0 sends only what is injected.
    explicit FakeQrec2(int rate = 200);

    // The frame the logger sends for the counter and values.
    static std::string frame(int counter, const std::array<std::int16_t, 9>& values,
                             int status = 0);

    void setRate(int rate) { _rate = rate; }
    void setCounter(int counter) { _counter = counter & 0xFFFF; }
    int counter() const { return _counter; }
    void setValues(const std::array<std::int16_t, 9>& values) { _values = values; }
    void setStatus(int status) { _status = status & 0xFF; }
    // The next frames are not sent, their counters skipped.
    void loseFrames(int count) { _lose += count; }
    // The next frame goes out with its header's last byte changed.
    void corruptNextHeader() { _corrupt = true; }
    // Bytes sent at the next tick, before any frame due.
    void inject(const std::string& bytes) { _outbox += bytes; }
    long long framesSent() const { return _sent; }

    std::string feed(const std::string& bytes, Poco::Timestamp now) override;
    std::string tick(Poco::Timestamp now) override;

private:
    std::string nextFrame();

    int _rate;
    int _counter = 0;
    std::array<std::int16_t, 9> _values{};
    int _status = 0;
    int _lose = 0;
    bool _corrupt = false;
    bool _started = false;
    std::string _outbox;
    long long _sent = 0;
    Poco::Timestamp _due{0};
};

} // namespace RadioFake
