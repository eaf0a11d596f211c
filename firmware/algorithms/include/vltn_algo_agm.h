/* Entry points of the accelerometer, gyroscope and magnetometer algorithm:
 * raw sensor samples in, calibrated data, biases, accuracies, game and full
 * orientations, gravity and linear acceleration out. Units of the records:
 * acceleration Q16 g, rates and gyroscope bias Q16 dps, field Q16 uT,
 * temperature Q16 degC, quaternions Q30 (w, x, y, z), heading accuracy Q27
 * rad. Raw samples have 20-bit resolution. Every entry point exists for a
 * caller-owned state (_r) and for the one global state. */
#ifndef VLTN_ALGO_AGM_H
#define VLTN_ALGO_AGM_H

#include "gyro_cal_fnm_fxp.h"
#include "rls_calibration_fxp.h"
#include "spherical_fxp.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

/* Presence and validity bits. */
#define VLTN_AGM_ACC 0x01
#define VLTN_AGM_GYR 0x02
#define VLTN_AGM_MAG 0x04
#define VLTN_AGM_GAME 0x08
#define VLTN_AGM_FULL 0x10
#define VLTN_AGM_GRAVITY 0x20
#define VLTN_AGM_LINEAR_ACC 0x40

/* Returned for a missing state or configuration. */
#define VLTN_AGM_REFUSED 32

    typedef struct AlgoAgmConfig
    {
        const int32_t* accBias; /* [3] Q16 g, or none */
        const int32_t* gyrBias; /* [3] Q16 dps, or none */
        const int32_t* magBias; /* [3] Q16 uT, or none */
        int8_t accAccuracy;     /* initial accuracies, 0 to 3 */
        int8_t gyrAccuracy;
        int8_t magAccuracy;
        int8_t reserved;
        int32_t accRange;       /* g */
        int32_t gyrRange;       /* dps: 250, 500, 1000, 2000 or 4000 */
        int32_t accPeriod;      /* us */
        int32_t gyrPeriod;      /* us */
        int32_t magSensitivity; /* raw x sensitivity = Q16 uT */
        int32_t magPeriod;      /* us */
        int32_t temperatureSensitivity;
        int32_t temperatureOffset; /* Q16 degC */
    } AlgoAgmConfig;

    typedef struct AlgoAgmInput
    {
        int32_t mask; /* VLTN_AGM_ACC | VLTN_AGM_GYR | VLTN_AGM_MAG */
        int32_t reserved1;
        uint32_t timestampLow; /* us */
        uint32_t timestampHigh;
        int32_t acc[3];
        int32_t gyr[3];
        int16_t temperature;
        int16_t reserved10;
        int32_t reserved11[3];
        int32_t mag[3];
    } AlgoAgmInput;

    typedef struct AlgoAgmOutput
    {
        int32_t mask; /* the VLTN_AGM_ bits of the valid parts */
        int32_t accUncalibrated[3];
        int32_t accCalibrated[3];
        int32_t accBias[3];
        int32_t accAccuracy;
        int32_t gyrUncalibrated[3];
        int32_t gyrCalibrated[3];
        int32_t gyrBias[3];
        int32_t gyrAccuracy;
        int32_t magUncalibrated[3];
        int32_t magCalibrated[3];
        int32_t magBias[3];
        int32_t magAccuracy;
        int32_t game[4];
        int32_t full[4];
        int32_t fullAccuracy;
        int32_t gravity[3];
        int32_t linearAcc[3];
        int32_t temperature;
    } AlgoAgmOutput;

    typedef struct AlgoAgmState
    {
        int32_t configured; /* low byte 1 after configuration */
        AlgoAgmConfig config;
        SphericalFxp fusion;
        GyroCalFnmFxp gyrCalibration;
        RlsCalibrationFxp accCalibration;
        RlsCalibrationFxp magCalibration;
        int32_t reserved[4];
        /* The temperature of the last gyroscope record (from the configured
         * offset until then): the accelerometer calibration's reference. */
        int32_t temperature;
        int32_t reserved2;
        uint32_t gyrTimestampLow;
        uint32_t gyrTimestampHigh;
    } AlgoAgmState;

    typedef char AlgoAgmInputSizeCheck[sizeof(AlgoAgmInput) == 17 * 4 ? 1 : -1];
    typedef char AlgoAgmOutputSizeCheck[sizeof(AlgoAgmOutput) == 47 * 4 ? 1 : -1];
#if UINTPTR_MAX == 0xFFFFFFFFu
    typedef char AlgoAgmConfigSizeCheck[sizeof(AlgoAgmConfig) == 12 * 4 ? 1 : -1];
#endif

    /* Initialises every part from the configuration, then configures; returns 0,
     * or VLTN_AGM_REFUSED without touching anything for a missing argument. */
    int32_t VltnAlgoAGM_Init_r(AlgoAgmState* state, const AlgoAgmConfig* config);
    /* Rewrites every part's parameters; the estimators keep their state. */
    void VltnAlgoAGM_SetConfig_r(AlgoAgmState* state, const AlgoAgmConfig* config);
    /* One record; before configuration only the output mask is cleared. */
    void VltnAlgoAGM_Process_r(AlgoAgmState* state, const AlgoAgmInput* input,
                               AlgoAgmOutput* output);

    /* The same on the global state; not to be called concurrently. */
    extern AlgoAgmState vltn_fusion_agm_state;
    int32_t vltn_algo_agm_init(const AlgoAgmConfig* config);
    void vltn_algo_agm_set_config(const AlgoAgmConfig* config);
    void vltn_algo_agm_process(const AlgoAgmInput* input, AlgoAgmOutput* output);
    const char* vltn_algo_agm_version(void);

/* A copy of the global state for inspection: [0..2] the gyroscope
 * calibration's window sums x, y, z, [3..5] its last fourth-cumulant moments
 * x, y, z, [6] always 0 (a byte the state does not define), [7] the
 * magnetometer calibration's accuracy, [8] its current magnitude, [9] its
 * accepted magnitude, [10] its restart timer. Nothing for a null out. */
#define VLTN_AGM_DEBUG_WORDS 11
    void get_algo_dbg(int32_t out[VLTN_AGM_DEBUG_WORDS]);

    /* The unit scalings of the entry points. */
    /* Raw accelerometer sample to the calibration's 2^25 per g. */
    int32_t vltn_agm_acc_input(int32_t raw, int32_t range);
    /* Left shift of a raw gyroscope sample into dps * 2^29 / 2000. */
    int32_t vltn_agm_gyr_shift(int32_t range);
    /* The gyroscope calibration's input, twice the rate, within +-0x40000000. */
    int32_t vltn_agm_gyr_calibration_input(int32_t rate);
    /* An initial bias in Q16 dps to the calibration's unit (x 8.192, rounded). */
    int32_t vltn_agm_gyr_bias_input(int32_t bias);
    /* A rate in the fusion unit to Q16 dps. */
    int32_t vltn_agm_gyr_rate_output(int32_t rate);
    /* A bias in the calibration's unit to Q16 dps, rounded. */
    int32_t vltn_agm_gyr_bias_output(int32_t bias);
    /* Raw magnetometer sample to Q16 uT. */
    int32_t vltn_agm_mag_input(int32_t raw, int32_t sensitivity);
    /* Q16 degC of a raw temperature. */
    int32_t vltn_agm_temperature(int16_t raw, int32_t sensitivity, int32_t offset);
    /* The time since the stored timestamp when both are set and it is below
     * 0.5 s; otherwise 0 (the configured period applies). */
    int32_t vltn_agm_elapsed(uint64_t stored, uint64_t now);

#ifdef __cplusplus
}
#endif

#endif
