/* Orientation fusion of calibrated accelerometer, gyroscope and magnetometer
 * samples: the gyroscope integrates a base quaternion, slowly corrected
 * accelerometer and magnetometer offsets multiply onto it (game and full
 * orientations), and the mean acceleration and field give a geomagnetic
 * orientation of their own. Angular rates are dps * 2^29 / 2000, times in
 * ms, periods in microseconds. The records are plain word arrays whose word
 * order the firmware's callers rely on: the indexes below name each word. */
#ifndef SPHERICAL_FXP_H
#define SPHERICAL_FXP_H

#include "interface_orientation_fxp.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

    enum SphericalFxpStateWord
    {
        SPH_GEO_INCREMENT = 0, /* 3 */
        SPH_ACC_MEAN = 3,      /* 3 */
        SPH_MAG_MEAN = 6,      /* 3, samples x 10 */
        SPH_ACC_VARIANCE = 9,
        SPH_MAG_VARIANCE = 10,
        SPH_ACC_TIME = 11,
        SPH_MAG_TIME = 12,
        SPH_GYR_TIME = 13,
        SPH_INCREMENT_X8 = 14,   /* 3, saturated */
        SPH_INCREMENT_MEAN = 17, /* 3 */
        SPH_INCREMENT_VARIANCE = 20,
        SPH_INCREMENT_SQUARED = 21, /* |g|^2, Q30 */
        SPH_INCREMENT = 22,         /* 3 */
        SPH_RATE = 25,              /* 3 */
        SPH_FLAGS = 28,
        SPH_GAME_TIME = 29,
        SPH_ACC_BASE = 30, /* 3, acceleration in the base frame */
        SPH_ACC_R = 33,
        SPH_ACC_GAIN = 34,
        SPH_ACC_P = 35,
        SPH_ACC_Q = 36,
        SPH_ACC_FILTERED = 37,  /* 3, base frame */
        SPH_ACC_OFFSET = 40,    /* 4 */
        SPH_ACC_GRAVITY = 44,   /* 3 */
        SPH_ACC_INCREMENT = 47, /* 3 */
        SPH_ACC_VARIANCE2 = 50,
        SPH_ACC_MEAN2 = 51, /* 3 */
        SPH_FULL_TIME = 54,
        SPH_MAG_OFFSET = 55,     /* 4 */
        SPH_FULL_INCREMENT = 59, /* 3 */
        SPH_ACC_ERROR = 62,      /* 3 */
        SPH_MAG_ERROR = 65,      /* 3 */
        SPH_MAG_BASE = 68,       /* 3, field in the base frame */
        SPH_MAG_Q = 71,
        SPH_MAG_R = 72,
        SPH_MAG_GAIN = 73,
        SPH_MAG_P = 74,
        SPH_MAG_FILTERED = 75, /* 3, base frame */
        SPH_REF_TIME = 78,
        SPH_ACC_X16 = 79, /* 3, saturated */
        SPH_MAG_X16 = 82, /* 3, saturated */
        SPH_DOT_SQUARED = 85,
        SPH_CROSS_SQUARED = 86,
        SPH_PAIR_X8 = 87,  /* 2, saturated */
        SPH_REF_PAIR = 89, /* 2 */
        SPH_REF_THRESHOLD = 91,
        SPH_PAIR_MEAN = 92, /* 2 */
        SPH_PAIR_VARIANCE = 94,
        SPH_REF_DISTANCE = 95, /* smoothed */
        SPH_STILL_TIME = 96,
        SPH_STILL_ACC_MEAN = 97,  /* 3, at the last movement */
        SPH_STILL_MAG_MEAN = 100, /* 3 */
        SPH_ACC_DRIFT = 103,
        SPH_MAG_DRIFT = 104,
        SPH_FRAME_OFFSET = 105,  /* 4 */
        SPH_HELD_FIELD = 109,    /* 3 */
        SPH_HELD_FILTERED = 112, /* 3 */
        SPH_FRAME_OFFSET_HELD = 115,
        SPH_GEO_COUNT = 116,
        SPH_FULL_COUNT = 117,
        SPH_GAME_COUNT = 118,
        SPH_STATE_WORDS = 119
    };

    enum SphericalFxpParameterWord
    {
        SPP_GYR_MS = 0,
        SPP_ACC_MS = 1,
        SPP_MAG_MS = 2,
        SPP_GYR_US = 3,
        SPP_ACC_US = 4,
        SPP_MAG_US = 5,
        SPP_ACC_MEAN_WEIGHT = 6,
        SPP_MAG_MEAN_WEIGHT = 7,
        SPP_MAG_NOISE_FLOOR = 8,
        SPP_MAG_NOISE_GAIN = 9,
        SPP_REF_THRESHOLD_GROWTH = 10,
        SPP_ACC_STILL_BOUND = 11,
        SPP_MAG_STILL_BOUND = 12,
        SPP_STILL_TIME = 13,
        SPP_MAG_DEAD_ZONE = 14,
        SPP_MAG_RATE_LIMIT = 15,
        SPP_ACC_NOISE_FLOOR = 16,
        SPP_GYR_SCALE = 17,
        SPP_GYR_MEAN_WEIGHT = 18,
        SPP_ACC_PROCESS_NOISE = 19,
        SPP_MAG_PROCESS_NOISE = 20,
        SPP_RATE_BOUND = 21,
        SPP_ACC_VARIANCE_WEIGHT = 22,
        SPP_PARAMETER_WORDS = 23
    };

/* Status flags, state word SPH_FLAGS. */
#define SPH_FLAG_MOVING 1
#define SPH_FLAG_GYR_TRUSTED 2
#define SPH_FLAG_FAST 4
#define SPH_FLAG_ABOVE_BOUND 8
#define SPH_FLAG_GYR_ACCURATE 16
#define SPH_FLAG_ACC_ACCURATE 32
#define SPH_FLAG_MAG_ACCURATE 64

    /* The input record of the plain update calls. */
    enum SphericalFxpInputWord
    {
        SPI_SAMPLE = 8, /* 3, acceleration or field */
        SPI_RATE = 11,  /* 3 */
        SPI_FIELD_STRENGTH = 14,
        SPI_ACCURACY = 15, /* accelerometer or magnetometer */
        SPI_GYR_ACCURACY = 17,
        SPI_INCREMENT = 19, /* 3 */
        SPI_INPUT_WORDS = 22
    };

    typedef struct SphericalFxpState
    {
        int32_t word[SPH_STATE_WORDS];
    } SphericalFxpState;

    typedef struct SphericalFxpParams
    {
        int32_t word[SPP_PARAMETER_WORDS];
    } SphericalFxpParams;

    typedef struct SphericalFxpInput
    {
        int32_t word[SPI_INPUT_WORDS];
    } SphericalFxpInput;

    typedef struct SphericalFxp
    {
        SphericalFxpState state;
        SphericalFxpParams params;
        InterfaceOrientation output;
    } SphericalFxp;

    typedef char SphericalFxpStateSizeCheck[sizeof(SphericalFxpState) == 119 * 4 ? 1 : -1];
    typedef char SphericalFxpParamsSizeCheck[sizeof(SphericalFxpParams) == 23 * 4 ? 1 : -1];
    typedef char SphericalFxpSizeCheck[sizeof(SphericalFxp) == (119 + 23 + 20) * 4 ? 1 : -1];

    /* Defaults for 10 ms, state reset, output reset. */
    void SphericalFxp_Init(SphericalFxp* fusion);
    void SphericalFxp_ResetState(SphericalFxpState* state);
    void SphericalFxp_ResetMagRef(SphericalFxpState* state);

    /* Period T in microseconds; per-millisecond arguments are multiplied by the
     * period in ms ((T * 1073742) >> 30, at least 1). */
    void SphericalFxp_SetDefaultParam(SphericalFxpParams* params, int32_t periodUs);
    void SphericalFxp_SetDefaultParamAcc(SphericalFxpParams* params, int32_t periodUs);
    void SphericalFxp_SetDefaultParamMag(SphericalFxpParams* params, int32_t periodUs);
    void SphericalFxp_SetDefaultParamGyr(SphericalFxpParams* params, int32_t periodUs);
    void SphericalFxp_SetCustomParamAcc(SphericalFxpParams* params, int32_t periodUs,
                                        int32_t weight, int32_t noiseBase, int32_t noiseFloor,
                                        int32_t stillBound);
    void SphericalFxp_SetCustomParamMag(SphericalFxpParams* params, int32_t periodUs,
                                        int32_t weight, int32_t noiseBase, int32_t fieldFloor,
                                        int32_t fieldGain, int32_t thresholdGrowth,
                                        int32_t stillBound, int32_t stillTime, int32_t deadZone,
                                        int32_t rateBound, int32_t rateLimit);
    void SphericalFxp_SetCustomParamGyr(SphericalFxpParams* params, int32_t periodUs,
                                        int32_t weight);

    void SphericalFxp_Enable(InterfaceOrientation* output, int32_t bits);
    void SphericalFxp_Disable(InterfaceOrientation* output, int32_t bits);
    void SphericalFxp_SetProductId(InterfaceOrientation* output, int32_t value);

    /* The plain steps read the input record's words named above. */
    void SphericalFxp_UpdateGyr(SphericalFxpState* state, const SphericalFxpParams* params,
                                InterfaceOrientation* output, const SphericalFxpInput* input);
    void SphericalFxp_UpdateAcc(SphericalFxpState* state, const SphericalFxpParams* params,
                                InterfaceOrientation* output, const SphericalFxpInput* input);
    /* Skipped while no accelerometer step has run. */
    void SphericalFxp_UpdateMag(SphericalFxpState* state, const SphericalFxpParams* params,
                                InterfaceOrientation* output, const SphericalFxpInput* input);
    /* Rate in the fusion unit; accuracy 3 is the calibrated level. */
    void SphericalFxp_UpdateGyrData(SphericalFxp* fusion, const int32_t rate[3], int32_t accuracy);
    void SphericalFxp_UpdateAccData(SphericalFxp* fusion, const int32_t acc[3], int32_t accuracy);

    /* Field strength in the field's unit (the field is taken x 10). */
    void SphericalFxp_UpdateMagData(SphericalFxp* fusion, const int32_t field[3], int32_t accuracy,
                                    int32_t fieldStrength);
    /* Gyroscope and accelerometer steps with accuracy 3, then the magnetometer
     * step. */
    void SphericalFxp_UpdateData(SphericalFxp* fusion, const int32_t acc[3], const int32_t field[3],
                                 int32_t fieldAccuracy, const int32_t rate[3]);

    /* vltn_integrate_gyro_fast_trigo_fxp. */
    void SphericalFxp_IntegrateGyro(const int32_t increment[3], int32_t q[4]);

#ifdef __cplusplus
}
#endif

#endif
