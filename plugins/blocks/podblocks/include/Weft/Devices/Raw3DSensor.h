// One sample of a three-axis sensor with what a consumer needs to use it:
// raw counts, sample period, frames lost before it, a noise figure and the
// sensor's calibration. A pin value type that blocks of several plug-ins
// read field by field, so its fields, their order and widths are fixed.
// Pins compare the readable name of this type: it stays one named,
// non-template struct, defined here only, with its type information visible.
#pragma once

#include <cstddef>
#include <cstdint>

struct __attribute__((visibility("default"))) Raw3DSensor
{
    double value[3];           // raw counts x, y, z
    std::uint32_t period;      // microseconds between samples
    std::uint32_t lostSamples; // frames lost since the previous sample of the pod
    double noise;              // noise figure of the sensor kind
    double offset[3];          // calibration offset vector
    double gain[9];            // calibration gain matrix, row by row
};

static_assert(sizeof(Raw3DSensor) == 136, "Raw3DSensor's layout is shared between plug-ins");
static_assert(offsetof(Raw3DSensor, value) == 0, "Raw3DSensor::value moved");
static_assert(offsetof(Raw3DSensor, period) == 24, "Raw3DSensor::period moved");
static_assert(offsetof(Raw3DSensor, lostSamples) == 28, "Raw3DSensor::lostSamples moved");
static_assert(offsetof(Raw3DSensor, noise) == 32, "Raw3DSensor::noise moved");
static_assert(offsetof(Raw3DSensor, offset) == 40, "Raw3DSensor::offset moved");
static_assert(offsetof(Raw3DSensor, gain) == 64, "Raw3DSensor::gain moved");
