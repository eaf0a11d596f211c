/*
 * Plays a data logger that streams frames at a fixed rate and ignores what it is sent. tick()
 * hands out _outbox first, then a frame from nextFrame() for each period that has passed.
 */
#include "RadioFake/FakeQrec2.h"

namespace RadioFake
{
namespace
{

const std::string kQrec2Header("\x55\xAA\x55\xAA\x01\xFF", 6);
// A reader that stops for long gets the frames of this many periods at most.
constexpr int kMaxQrec2Periods = 64;

void putWord(std::string& out, int value)
{
    // Low byte first, unlike the pods: 0x1234 goes out as 34 12.
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

} // namespace

FakeQrec2::FakeQrec2(int rate) : _rate(rate) {}

std::string FakeQrec2::frame(int counter, const std::array<std::int16_t, 9>& values, int status)
{
    std::string out = kQrec2Header;
    putWord(out, counter);
    for (std::int16_t value : values)
        putWord(out, static_cast<std::uint16_t>(value));
    out += static_cast<char>(status);
    return out;
}

std::string FakeQrec2::nextFrame()
{
    // A lost frame uses up its counter value without being sent: losing 2 at counter 5 makes the
    // next frame carry 7.
    while (_lose > 0)
    {
        --_lose;
        _counter = (_counter + 1) & 0xFFFF;
    }
    std::string out = frame(_counter, _values, _status);
    _counter = (_counter + 1) & 0xFFFF;
    if (_corrupt)
    {
        // Spoils the last header byte of this one frame; its length and counter stay right.
        out[5] = '\x00';
        _corrupt = false;
    }
    ++_sent;
    return out;
}

std::string FakeQrec2::feed(const std::string& /*bytes*/, Poco::Timestamp /*now*/)
{
    return {};
}

std::string FakeQrec2::tick(Poco::Timestamp now)
{
    std::string out;
    out.swap(_outbox);
    if (_rate <= 0)
        return out;
    // The first tick only starts the clock. At rate 100 the first frame is due 10000 microseconds
    // later.
    if (!_started)
    {
        _started = true;
        _due = now;
    }
    const Poco::Timestamp::TimeDiff period = 1000000 / _rate;
    int periods = 0;
    while (now - _due >= period)
    {
        if (++periods > kMaxQrec2Periods)
        {
            _due = now;
            break;
        }
        _due += period;
        out += nextFrame();
    }
    return out;
}

} // namespace RadioFake
