// Tells from integer accelerometer triads (about 64 counts per g) whether a
// device lies upside down, in the 8- and 16-bit fixed-point arithmetic of the
// firmware it mirrors. Each owner keeps its own state, so blocks of different
// flows never share one.
#pragma once

#include <cstdint>

struct FlipDetectorState
{
    bool needsInit = false;
    bool faceUp = false;
    bool yUp = false;
    bool zUpWhileYUp = false;
    bool zUpWhileYDown = false;
    // Norm filter: s0 the newest.
    std::int16_t s0 = 0;
    std::int16_t s1 = 0;
    // Static flags of the last four samples in bits 0-3.
    std::uint16_t history = 0;
    std::uint8_t historyIndex = 0;
    std::uint8_t staticCount = 0;
    // Low-passed y and z.
    std::int8_t ly = 0;
    std::int8_t lz = 0;
    std::int8_t movingCounter = 0;
};

// The next update takes its orientation from the sample it gets.
void flipDetectionReset(FlipDetectorState& state);
// True when the device is not face up.
bool flipDetectionUpdate(FlipDetectorState& state, const std::int16_t* triad);
// Each value clamped to [-128, 127].
void saturateTriadToInt8(const std::int16_t* in, std::int8_t* out);
// Second-order low-pass of a squared norm; about half of x at rest.
std::uint16_t flipNormFilter(std::uint16_t x, std::int16_t& s0, std::int16_t& s1);
