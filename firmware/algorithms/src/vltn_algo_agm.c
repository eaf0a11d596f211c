#include "vltn_algo_agm.h"
