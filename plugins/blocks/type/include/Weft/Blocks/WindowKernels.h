// Single-precision window kernels of the embeddable window blocks: the
// sensor hub's own C (firmware/blocks), which generated flows call too.
#pragma once

#include "vltn_blocks_window.h"
