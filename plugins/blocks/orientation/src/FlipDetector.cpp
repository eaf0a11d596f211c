/*
 * Decides from three-axis samples whether a device is face up or face down, in small integer
 * arithmetic. Each update saturates the sample, filters its squared norm to judge stillness over
 * the last four samples, and smooths axes 1 and 2. A still device is judged by hysteresis
 * thresholds scaled with the filtered norm, a moving one by a run of clear readings on axis 2.
 * What is remembered between updates lives in the caller's FlipDetectorState.
 */
#include "Orientation/FlipDetector.h"

#include <algorithm>

// Narrowing casts keep the low bits, as the firmware's registers do.
namespace
{

const int FlipMovingThreshold = 21;
const int FlipMovingCount = 12;

std::int8_t lowPassAxis(std::int8_t& state, std::int8_t sample)
{
    // Both terms are scaled separately: from state 0, a sample of 64 gives next = 31 and mean = 0
    // + 15 = 15.
    const auto next = static_cast<std::int8_t>(((state * 2087) >> 12) + ((sample * 2009) >> 12));
    const auto mean = static_cast<std::int8_t>((state >> 1) + (next >> 1));
    state = next;
    return mean;
}

std::int16_t signedSquare(std::int8_t v)
{
    const int square = v * v;
    return static_cast<std::int16_t>(v < 0 ? -square : square);
}

std::int16_t low16(int value)
{
    return static_cast<std::int16_t>(value);
}

// Sets a cleared state past the rising threshold, clears a set one past the
// falling threshold.
void hysteresis(bool& state, std::int16_t value, std::int16_t rise, std::int16_t fall)
{
    if (state)
    {
        if (value <= fall)
            state = false;
    }
    else if (value >= rise)
        state = true;
}

void updateStatic(FlipDetectorState& s, std::int8_t my, std::int8_t mz, int v)
{
    s.movingCounter = 0;
    const std::int16_t sy = signedSquare(my), sz = signedSquare(mz);
    // With v = 2048, yUp sets at 480 and clears at -480, so my must reach 22 or -22 to change it.
    hysteresis(s.yUp, sy, low16((15 * v) >> 6), low16(-((15 * v) >> 6)));
    if (s.yUp)
    {
        // Only the z state that belongs to the current yUp moves; the other keeps its value until
        // yUp changes.
        hysteresis(s.zUpWhileYUp, sz, low16(v >> 1), low16(-((13 * v) >> 4)));
        s.faceUp = s.zUpWhileYUp;
    }
    else
    {
        hysteresis(s.zUpWhileYDown, sz, low16(-((15 * v) >> 6)), low16(-((19 * v) >> 4)));
        s.faceUp = s.zUpWhileYDown;
    }
}

void updateMoving(FlipDetectorState& s, std::int8_t mz)
{
    // A reading beyond the threshold on the other side restarts the run at 1 or -1; readings
    // between the thresholds leave it unchanged.
    int counter = s.movingCounter;
    if (mz >= FlipMovingThreshold)
        counter = counter < 0 ? 1 : std::min(counter + 1, 127);
    else if (mz <= -FlipMovingThreshold)
        counter = counter > 0 ? -1 : std::max(counter - 1, -128);
    s.movingCounter = static_cast<std::int8_t>(counter);
    if (counter >= FlipMovingCount)
        s.faceUp = true;
    else if (counter <= -FlipMovingCount)
        s.faceUp = false;
}

} // namespace

void flipDetectionReset(FlipDetectorState& state)
{
    // faceUp and the hysteresis states are not cleared here, since needsInit makes the next update
    // seed them from its sample.
    state.needsInit = true;
    state.movingCounter = 0;
    state.s0 = state.s1 = 0;
    state.history = 0;
    state.historyIndex = 0;
    state.staticCount = 0;
    state.ly = state.lz = 0;
}

void saturateTriadToInt8(const std::int16_t* in, std::int8_t* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<std::int8_t>(std::clamp<int>(in[i], -128, 127));
}

std::uint16_t flipNormFilter(std::uint16_t x, std::int16_t& s0, std::int16_t& s1)
{
    // A steady x settles at about x / 2: a squared norm of 4096 (64 on one axis) gives about 2048,
    // inside the still range.
    const std::int32_t half = x >> 1;
    const auto w = static_cast<std::int16_t>(((half * 29595) >> 18) - ((s1 * 1845) >> 12) +
                                             ((s0 * 20065) >> 14));
    const auto y = static_cast<std::int16_t>((((w >> 1) + s0) >> 1) + (s1 >> 2));
    s1 = s0;
    s0 = w;
    return static_cast<std::uint16_t>(y > 0 ? 2 * y : 0);
}

bool flipDetectionUpdate(FlipDetectorState& s, const std::int16_t* triad)
{
    std::int8_t t[3];
    saturateTriadToInt8(triad, t);
    if (s.needsInit)
    {
        s.faceUp = t[2] > 0;
        s.yUp = t[1] > 0;
        s.zUpWhileYUp = s.zUpWhileYDown = t[2] > 0;
        s.needsInit = false;
    }
    // At most 3 * 128 * 128 = 49152, which fits 16 unsigned bits.
    const auto n = static_cast<std::uint16_t>(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    const int v = flipNormFilter(n, s.s0, s.s1);

    const bool still = v >= 1659 && v <= 2478;
    const std::uint16_t bit = static_cast<std::uint16_t>(1u << s.historyIndex);
    // staticCount stays equal to the number of set bits in history, so the outgoing bit must be
    // subtracted before it is overwritten.
    s.staticCount =
        static_cast<std::uint8_t>(s.staticCount + (still ? 1 : 0) - ((s.history & bit) ? 1 : 0));
    s.history = static_cast<std::uint16_t>(still ? (s.history | bit) : (s.history & ~bit));
    s.historyIndex = static_cast<std::uint8_t>((s.historyIndex + 1) % 4);

    const std::int8_t my = lowPassAxis(s.ly, t[1]);
    const std::int8_t mz = lowPassAxis(s.lz, t[2]);
    if (s.staticCount >= 3)
        updateStatic(s, my, mz, v);
    else
        updateMoving(s, mz);
    return !s.faceUp;
}
