#include "vltn_signal_processing_fxp.h"
