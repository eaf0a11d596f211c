// One sample of a three-axis sensor, as device blocks send it on pins. Pins
// link only to pins of the same type name, so every plug-in that carries
// these records includes this one declaration.
#pragma once

#include <cstdint>

// A calibrated sample.
struct Calibrated3DSensor
{
    double value[3] = {0.0, 0.0, 0.0}; // x, y, z
    std::uint32_t period = 0;          // microseconds
    std::uint32_t lostSamples = 0;     // since the previous sample
    double noise = 0.0;
};

// A raw sample with the calibration that belongs to it.
struct Raw3DSensor
{
    double value[3] = {0.0, 0.0, 0.0}; // x, y, z
    std::uint32_t period = 0;          // microseconds
    std::uint32_t lostSamples = 0;     // since the previous sample
    double noise = 0.0;
    double offset[3] = {0.0, 0.0, 0.0};
    double gain[9] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}; // 3 x 3, row by row
};
