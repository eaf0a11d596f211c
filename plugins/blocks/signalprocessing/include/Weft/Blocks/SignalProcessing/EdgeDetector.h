// Threshold crossings: the edge rule of both edge detectors and the
// single-precision detector of the embeddable one, the sensor hub's own C
// (firmware/blocks), which generated flows call too.
#pragma once

#include "vltn_blocks_edge.h"
