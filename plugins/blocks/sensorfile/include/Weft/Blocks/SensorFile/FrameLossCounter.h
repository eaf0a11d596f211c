// The share of frames lost in a replayed recording, from its wrapping frame
// counter: the counter steps that did not arrive over a window of at least
// 200 steps.
#pragma once

#include <cstdint>

namespace Weft
{
namespace Blocks
{

class FrameLossCounter
{
public:
    // modulus: the counter's last value before it wraps to 0.
    explicit FrameLossCounter(std::uint32_t modulus = 65535) { init(modulus); }

    void init(std::uint32_t modulus);
    // Back to no counter seen, the modulus kept.
    void reset();
    // The first counter after a reset only starts the count; a repeated
    // counter changes nothing.
    void update(std::uint32_t counter);
    // The ratio of the last complete window; 0 before the first.
    double getLossRatio() const { return _lossRatio; }

private:
    bool _first = true;
    std::uint32_t _previous = 0;
    std::uint32_t _modulus = 0;
    double _lossRatio = 0.0;
    std::int32_t _lost = 0;
    std::int32_t _total = 0;
};

} // namespace Blocks
} // namespace Weft
