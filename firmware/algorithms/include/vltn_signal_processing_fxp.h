/* Signal-processing primitives, logarithms and recursive least-squares cores. */
#ifndef VLTN_SIGNAL_PROCESSING_FXP_H
#define VLTN_SIGNAL_PROCESSING_FXP_H

#include <stdint.h>

#endif
