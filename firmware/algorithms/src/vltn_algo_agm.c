/*
 * Turns raw accelerometer, gyroscope and magnetometer samples into calibrated values, orientation,
 * gravity and linear acceleration. Each sample is scaled to fixed point, passed through its
 * sensor's calibration, freed of the bias found there and handed to the fusion, whose result is
 * published with gyroscope input. Init_r prepares the calibrations and the fusion and ends by
 * applying the configuration; until one is applied, Process_r only clears the output mask. The
 * functions ending in _r work on the caller's state, the others share one global state.
 */
#include "vltn_algo_agm.h"

#include "fxp_wrap.h"
#include "orientation_utils_fxp.h"
#include "vltn_quaternion_fxp.h"

#include <string.h>

/* Fusion tuning of the entry points. */
#define AGM_GYR_MEAN_WEIGHT 1073742
#define AGM_MEAN_WEIGHT 6710886
#define AGM_PROCESS_NOISE 20
#define AGM_ACC_NOISE_FLOOR 32768
#define AGM_ACC_STILL_BOUND 944
#define AGM_FIELD_STRENGTH 0x2F0000 /* 47 uT */
/* A gap from this on breaks the timestamps' sequence. */
#define AGM_LONGEST_GAP 500000

AlgoAgmState vltn_fusion_agm_state;

/* A raw value of 8192 at range 4 gives 32768 << 6 = 2097152; process_acc publishes it shifted
   right by 9, as 4096. */
int32_t vltn_agm_acc_input(int32_t raw, int32_t range)
{
    return fxp_shl32(fxp_low32((int64_t)raw * range), 6);
}

/* Each doubling of the range adds one to the shift, so equal rates give equal values: 1000 at
   range 250 and 500 at range 500 both become 128000. Unlisted ranges are treated like 2000. */
int32_t vltn_agm_gyr_shift(int32_t range)
{
    switch (range)
    {
    case 250:
        return 7;
    case 500:
        return 8;
    case 1000:
        return 9;
    case 4000:
        return 11;
    default:
        return 10;
    }
}

/* Doubles the fusion's unit into the calibration's and saturates at one in Q30; 0x20000000 itself
   still doubles exactly to that limit. */
int32_t vltn_agm_gyr_calibration_input(int32_t rate)
{
    if (rate > 0x20000000)
        return FXP_ONE_Q30;
    if (rate < -0x20000000)
        return -FXP_ONE_Q30;
    return 2 * rate;
}

/* Multiplies by 8.192, split into 8 and a rounded fraction of 0.192: 1000 becomes 8000 + 192 =
   8192. vltn_agm_gyr_bias_output is the inverse and turns 8192 back into 1000. */
int32_t vltn_agm_gyr_bias_input(int32_t bias)
{
    return fxp_low32((((int64_t)bias * 206158430 + 0x20000000) >> 30) + 8 * (int64_t)bias);
}

/* Divides by 4.096, half the divisor used for the bias, because rates here are in the fusion's
   unit: 4096 gives 1000. */
int32_t vltn_agm_gyr_rate_output(int32_t rate)
{
    return fxp_low32(((int64_t)rate * 0xFA00000) >> 30);
}

int32_t vltn_agm_gyr_bias_output(int32_t bias)
{
    return fxp_low32(((int64_t)bias * 0x7D00000 + 0x20000000) >> 30);
}

int32_t vltn_agm_mag_input(int32_t raw, int32_t sensitivity)
{
    return fxp_low32((int64_t)raw * sensitivity);
}

/* The result is in Q16 degrees, which process_acc relies on: 25 degrees are 1638400, and 100 *
   1638400 >> 16 is 2500 hundredths. */
int32_t vltn_agm_temperature(int16_t raw, int32_t sensitivity, int32_t offset)
{
    return fxp_add32(offset, fxp_low32(((int64_t)raw * sensitivity) >> 14));
}

/* Zero means that no usable gap exists, and callers then fall back to the configured period. This
   covers a first sample, a missing, repeated or backward timestamp and a gap of 500000 or more, so
   the cast cannot overflow. */
int32_t vltn_agm_elapsed(uint64_t stored, uint64_t now)
{
    if (stored == 0 || now == 0 || now <= stored || now - stored >= AGM_LONGEST_GAP)
        return 0;
    return (int32_t)(now - stored);
}

/* Passes a missing bias on as null. Otherwise the result points into out and lasts only as long as
   the caller's array. */
static const int32_t* bias_or_none(const int32_t* bias, int32_t shift, int32_t out[3])
{
    int i;
    if (!bias)
        return 0;
    for (i = 0; i < 3; ++i)
        out[i] = fxp_shl32(bias[i], (unsigned)shift);
    return out;
}

int32_t VltnAlgoAGM_Init_r(AlgoAgmState* state, const AlgoAgmConfig* config)
{
    const int32_t* gyrBias;
    int32_t bias[3];
    int i;
    if (!state || !config)
        return VLTN_AGM_REFUSED;
    gyrBias = config->gyrBias;
    GyroCalFnmFxp_Init(&state->gyrCalibration);
    SphericalFxp_Init(&state->fusion);
    state->gyrTimestampLow = 0;
    state->gyrTimestampHigh = 0;
    for (i = 0; i < 3; ++i)
        state->gyrCalibration.record.bias[i] = gyrBias ? vltn_agm_gyr_bias_input(gyrBias[i]) : 0;
    /* Levels outside 1 to 3 count as 0, so a configured 5 does not pass as accurate. */
    state->gyrCalibration.record.accuracy =
        config->gyrAccuracy >= 1 && config->gyrAccuracy <= 3 ? config->gyrAccuracy : 0;

    memset(state->reserved, 0, sizeof(state->reserved));
    RlsCalibrationFxp_Init(&state->accCalibration, bias_or_none(config->accBias, 9, bias),
                           config->accPeriod);
    /* An initial accuracy starts from its level's variance threshold, a
     * parameter the configuration below writes only afterwards. */
    RlsCalibrationFxp_SetDefaultParamAcc(state->accCalibration.param, config->accPeriod);
    RlsCalibrationFxp_SetAccuracy(&state->accCalibration.state, state->accCalibration.param,
                                  config->accAccuracy);
    RlsCalibrationFxp_Init(&state->magCalibration, bias_or_none(config->magBias, 0, bias),
                           config->magPeriod);
    RlsCalibrationFxp_SetDefaultParamMag(state->magCalibration.param, config->magPeriod);
    RlsCalibrationFxp_SetAccuracy(&state->magCalibration.state, state->magCalibration.param,
                                  config->magAccuracy);
    SphericalFxp_SetProductId(&state->fusion.output, 0);
    /* Accelerometer samples that arrive before any gyroscope input are calibrated with this
       starting temperature. */
    state->temperature = config->temperatureOffset;
    VltnAlgoAGM_SetConfig_r(state, config);
    return 0;
}

/* Weights and process noise depend on the period, so they are rewritten for each accelerometer
   sample as well as on configuration. */
static void set_fusion_acc_period(SphericalFxpParams* params, int32_t period)
{
    SphericalFxp_SetCustomParamAcc(params, period, AGM_MEAN_WEIGHT, AGM_PROCESS_NOISE,
                                   AGM_ACC_NOISE_FLOOR, AGM_ACC_STILL_BOUND);
}

/* Rewrites the parameters and leaves biases and fusion state as they are, so it can be called
   between samples. It also sets the mark that Process_r requires. */
void VltnAlgoAGM_SetConfig_r(AlgoAgmState* state, const AlgoAgmConfig* config)
{
    if (!state || !config)
        return;
    state->config = *config;
    state->configured = 1;
    GyroCalFnmFxp_SetCustomParam(state->gyrCalibration.param, 500000, 0, 6, 180, 6, 150, 21474836,
                                 1649541);
    GyroCalFnmFxp_SetSamplingPeriod(state->gyrCalibration.param, config->gyrPeriod);
    RlsCalibrationFxp_SetDefaultParamMag(state->magCalibration.param, config->magPeriod);
    RlsCalibrationFxp_SetDefaultParamAcc(state->accCalibration.param, config->accPeriod);
    SphericalFxp_SetCustomParamGyr(&state->fusion.params, config->gyrPeriod, AGM_GYR_MEAN_WEIGHT);
    set_fusion_acc_period(&state->fusion.params, config->accPeriod);
    SphericalFxp_SetCustomParamMag(&state->fusion.params, config->magPeriod, AGM_MEAN_WEIGHT,
                                   AGM_PROCESS_NOISE, 0x10000, 0x40000000, 2, 900, 5000, -1, -1,
                                   -1);
}

static uint64_t timestamp_of(uint32_t low, uint32_t high)
{
    /* Widened before the shift, since shifting a 32-bit value by 32 is undefined. */
    return ((uint64_t)high << 32) | low;
}

static void process_acc(AlgoAgmState* state, const AlgoAgmInput* input, int32_t elapsed,
                        AlgoAgmOutput* output)
{
    int32_t u[3], bias[3], accuracy = 0, fused[3];
    int i;
    for (i = 0; i < 3; ++i)
    {
        u[i] = vltn_agm_acc_input(input->acc[i], state->config.accRange);
        output->accUncalibrated[i] = u[i] >> 9;
    }
    /* The calibration's reference is the temperature in hundredths of a degree. */
    RlsCalibrationFxp_UpdateUncalibratedData(&state->accCalibration, u,
                                             fxp_low32(((int64_t)100 * state->temperature) >> 16),
                                             0, bias, &accuracy);
    for (i = 0; i < 3; ++i)
    {
        /* Adding 256, half of 512, rounds to the nearest: 700 gives 1 and -300 gives -1. The
           fusion receives the published calibrated value shifted back up, so both work with the
           same numbers. */
        output->accBias[i] = fxp_add32(bias[i], 256) >> 9;
        output->accCalibrated[i] = fxp_sub32(output->accUncalibrated[i], output->accBias[i]);
        fused[i] = fxp_shl32(output->accCalibrated[i], 9);
    }
    output->accAccuracy = accuracy;
    output->mask |= VLTN_AGM_ACC;
    /* The gap counts from the last gyroscope sample, as only process_gyr stores a timestamp. */
    set_fusion_acc_period(&state->fusion.params, elapsed ? elapsed : state->config.accPeriod);
    SphericalFxp_UpdateAccData(&state->fusion, fused, accuracy);
}

static void process_gyr(AlgoAgmState* state, const AlgoAgmInput* input, int32_t elapsed,
                        AlgoAgmOutput* output)
{
    InterfaceCalibrationGyrFxp* record = &state->gyrCalibration.record;
    const int32_t shift = vltn_agm_gyr_shift(state->config.gyrRange);
    int32_t r[3], calibrationInput[3], rate[3];
    int i;
    for (i = 0; i < 3; ++i)
    {
        r[i] = fxp_shl32(input->gyr[i], (unsigned)shift);
        calibrationInput[i] = vltn_agm_gyr_calibration_input(r[i]);
    }
    GyroCalFnmFxp_UpdateData(&state->gyrCalibration, calibrationInput, state->temperature);
    /* A window that just found the bias starts the next one at once. */
    if (record->status == GYRO_CAL_STATUS_BIAS_FOUND && record->accuracy == 3)
        GyroCalFnmFxp_Recalibrate(record);
    output->gyrAccuracy = record->accuracy;
    for (i = 0; i < 3; ++i)
    {
        output->gyrBias[i] = vltn_agm_gyr_bias_output(record->bias[i]);
        output->gyrUncalibrated[i] = vltn_agm_gyr_rate_output(r[i]);
        output->gyrCalibrated[i] = fxp_sub32(output->gyrUncalibrated[i], output->gyrBias[i]);
        /* The calibration keeps twice the fusion's unit. */
        rate[i] = fxp_sub32(r[i], record->bias[i] >> 1);
    }
    output->mask |= VLTN_AGM_GYR;
    state->gyrTimestampLow = input->timestampLow;
    state->gyrTimestampHigh = input->timestampHigh;
    SphericalFxp_SetCustomParamGyr(
        &state->fusion.params, elapsed ? elapsed : state->config.gyrPeriod, AGM_GYR_MEAN_WEIGHT);
    SphericalFxp_UpdateGyrData(&state->fusion, rate, record->accuracy);
}

/* Called after the accelerometer and gyroscope steps but before the magnetometer's. A field sample
   in the same input therefore shows in the full orientation only with the next gyroscope input. */
static void publish_orientation(AlgoAgmState* state, AlgoAgmOutput* output)
{
    const InterfaceOrientation* fused = &state->fusion.output;
    const int32_t* words = state->fusion.state.word;
    int32_t gravity[3], linear[3], body[3];
    int i;
    memcpy(output->game, fused->game, sizeof(output->game));
    memcpy(output->full, fused->full, sizeof(output->full));
    output->fullAccuracy = fused->fullAccuracy;
    vltn_quat_to_gravity_fxp(fused->game, gravity);
    for (i = 0; i < 3; ++i)
    {
        output->gravity[i] = gravity[i] >> 14;
        /* The filtered acceleration stands for gravity in the base frame, so the difference is the
           motion's share; it is then rotated into the device's frame. */
        linear[i] = fxp_sub32(words[SPH_ACC_BASE + i], words[SPH_ACC_FILTERED + i]);
    }
    vltn_math_quat_rotate_ItoB_fxp(fused->base, linear, body);
    for (i = 0; i < 3; ++i)
        output->linearAcc[i] = body[i] >> 9;
    output->mask |= VLTN_AGM_GAME | VLTN_AGM_FULL | VLTN_AGM_GRAVITY | VLTN_AGM_LINEAR_ACC;
}

static void process_mag(AlgoAgmState* state, const AlgoAgmInput* input, AlgoAgmOutput* output)
{
    int32_t accuracy = 0, fused[3];
    int i;
    for (i = 0; i < 3; ++i)
        output->magUncalibrated[i] =
            vltn_agm_mag_input(input->mag[i], state->config.magSensitivity);
    RlsCalibrationFxp_UpdateUncalibratedData(&state->magCalibration, output->magUncalibrated, 0, 0,
                                             output->magBias, &accuracy);
    for (i = 0; i < 3; ++i)
    {
        output->magCalibrated[i] = fxp_sub32(output->magUncalibrated[i], output->magBias[i]);
        /* The fusion's magnetometer step multiplies by ten once more, so its means hold 100 times
           the calibrated value. */
        fused[i] = fxp_low32((int64_t)output->magCalibrated[i] * 10);
    }
    output->magAccuracy = accuracy;
    output->mask |= VLTN_AGM_MAG;
    SphericalFxp_UpdateMagData(&state->fusion, fused, accuracy, AGM_FIELD_STRENGTH);
}

void VltnAlgoAGM_Process_r(AlgoAgmState* state, const AlgoAgmInput* input, AlgoAgmOutput* output)
{
    int32_t elapsed;
    if (!output)
        return;
    /* Cleared before the other checks, so after an early return the caller sees no field marked as
       new. The remaining output words keep their old contents. */
    output->mask = 0;
    if (!state || !input || (state->configured & 0xFF) != 1)
        return;
    if (input->mask & VLTN_AGM_GYR)
    {
        /* Updated ahead of the sensor steps because the accelerometer's calibration uses it too;
           input without a gyroscope sample keeps the last temperature. */
        state->temperature =
            vltn_agm_temperature(input->temperature, state->config.temperatureSensitivity,
                                 state->config.temperatureOffset);
        output->temperature = state->temperature;
    }
    /* Must be computed before process_gyr replaces the stored timestamp, or the gap would be zero. */
    elapsed = vltn_agm_elapsed(timestamp_of(state->gyrTimestampLow, state->gyrTimestampHigh),
                               timestamp_of(input->timestampLow, input->timestampHigh));
    if (input->mask & VLTN_AGM_ACC)
        process_acc(state, input, elapsed, output);
    if (input->mask & VLTN_AGM_GYR)
    {
        process_gyr(state, input, elapsed, output);
        publish_orientation(state, output);
    }
    if (input->mask & VLTN_AGM_MAG)
        process_mag(state, input, output);
}

int32_t vltn_algo_agm_init(const AlgoAgmConfig* config)
{
    return VltnAlgoAGM_Init_r(&vltn_fusion_agm_state, config);
}

void vltn_algo_agm_set_config(const AlgoAgmConfig* config)
{
    VltnAlgoAGM_SetConfig_r(&vltn_fusion_agm_state, config);
}

void vltn_algo_agm_process(const AlgoAgmInput* input, AlgoAgmOutput* output)
{
    VltnAlgoAGM_Process_r(&vltn_fusion_agm_state, input, output);
}

const char* vltn_algo_agm_version(void)
{
    return "0.0.0-dev";
}

/* Reads the global state only, so a caller's own state does not show here. Writes words 0 to 10,
   with the sums in 0 to 2, the moments in 3 to 5 and a constant 0 in word 6; a null pointer is
   ignored. */
void get_algo_dbg(int32_t out[VLTN_AGM_DEBUG_WORDS])
{
    const GyroCalFnmFxpState* gyr = &vltn_fusion_agm_state.gyrCalibration.state;
    const RlsCalibrationFxpState* mag = &vltn_fusion_agm_state.magCalibration.state;
    int32_t i;
    if (!out)
        return;
    for (i = 0; i < 3; ++i)
    {
        out[i] = gyr->sums[i];
        out[3 + i] = gyr->axes[i].moment;
    }
    out[6] = 0;
    out[7] = mag->accuracy;
    out[8] = mag->currentMagnitude;
    out[9] = mag->acceptedMagnitude;
    out[10] = mag->restartTimer;
}
