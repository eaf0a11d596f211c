/*
 * Scales calibrated rates into rotation increments and integrates them into the record's
 * quaternion. After a reset the scale is 0 and so are the increments, until
 * InterfaceCalibrationGyrFxp_SetParam has run.
 */
#include "interface_calibration_gyr_fxp.h"

#include "fxp_wrap.h"
#include "orientation_utils_fxp.h"

#include <string.h>

void InterfaceCalibrationGyrFxp_Reset(InterfaceCalibrationGyrFxp* record)
{
    memset(record, 0, sizeof(*record));
}

void InterfaceCalibrationGyrFxp_SetParam(InterfaceCalibrationGyrFxp* record, int32_t period)
{
    /* 1560460961 / 2^30 + 16 = 1000 * pi / 180 */
    record->scale =
        fxp_add32(fxp_low32(((int64_t)period * 1560460961) >> 30), fxp_low32((int64_t)period * 16));
}

void InterfaceCalibrationGyrFxp_UpdateQuaternion(InterfaceCalibrationGyrFxp* record)
{
    int i;
    for (i = 0; i < 3; ++i)
        record->increment[i] = fxp_low32(((int64_t)record->scale * record->calibrated[i]) >> 30);
    vltn_integrate_gyro_fast_trigo_fxp(record->increment, record->quaternion);
}

void InterfaceCalibrationGyrFxp_ResetQuaternion(InterfaceCalibrationGyrFxp* record)
{
    vltn_reset_quat_q30(record->quaternion);
}
