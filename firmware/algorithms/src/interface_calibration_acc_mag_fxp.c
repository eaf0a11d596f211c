/*
 * Sets every byte of a caller-owned calibration record to zero.
 */
#include "interface_calibration_acc_mag_fxp.h"

#include <string.h>

void InterfaceCalibrationAccMagFxp_Reset(InterfaceCalibrationAccMagFxp* record)
{
    memset(record, 0, sizeof(*record));
}
