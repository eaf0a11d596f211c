// The single-precision real forward transform and amplitude spectrum of the
// embeddable FFT block: the sensor hub's own C (firmware/blocks), which
// generated flows call too. Same algorithm, table layout and half-complex
// output as FFTPack, every intermediate value held in single precision.
#pragma once

#include "vltn_blocks_fft.h"
