/*
 * Brings an orientation record to its start state, with three outputs enabled, four identity
 * quaternions and both accuracies at pi.
 */
#include "interface_orientation_fxp.h"

#include <string.h>

#define ONE_Q30 0x40000000
#define PI_Q27 0x1921FB54

void InterfaceOrientation_Reset(InterfaceOrientation* output)
{
    memset(output, 0, sizeof(*output));
    /* Has to follow the memset, which would clear it. */
    output->enableMask =
        INTERFACE_ORIENTATION_GEOMAGNETIC | INTERFACE_ORIENTATION_GAME | INTERFACE_ORIENTATION_FULL;
    output->base[0] = ONE_Q30;
    output->geomagnetic[0] = ONE_Q30;
    output->game[0] = ONE_Q30;
    output->full[0] = ONE_Q30;
    output->geomagneticAccuracy = PI_Q27;
    output->fullAccuracy = PI_Q27;
}
