/* A recorded raw sensor stream for the algorithm's entry points, and the
 * runner that feeds it record by record. The same runner is built for the
 * host and the Cortex-M4. */
#ifndef FXP_AGM_STREAM_H
#define FXP_AGM_STREAM_H

#include "vltn_algo_agm.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FxpAgmRecord
{
    int32_t time; /* us */
    int32_t mask; /* VLTN_AGM_ACC | VLTN_AGM_GYR | VLTN_AGM_MAG */
    int32_t acc[3];
    int32_t gyr[3];
    int32_t temperature;
    int32_t mag[3];
} FxpAgmRecord;

typedef struct FxpAgmStream
{
    const char* name;
    int32_t accRange;
    int32_t gyrRange;
    int32_t accPeriod;
    int32_t gyrPeriod;
    int32_t magSensitivity;
    int32_t magPeriod;
    int32_t temperatureSensitivity;
    int32_t temperatureOffset;
    const FxpAgmRecord* records;
    int32_t count;
} FxpAgmStream;

/* The kit's default trajectory, still then turning; see make_streams.py. */
extern const FxpAgmStream fxpAgmTurnsStream;

/* The stream's configuration, without initial biases. */
void fxp_agm_config(const FxpAgmStream* stream, AlgoAgmConfig* config);
/* The entry points' input record of one stream record. */
void fxp_agm_input(const FxpAgmRecord* record, AlgoAgmInput* input);

typedef void (*FxpAgmSink)(void* context, int32_t index, const AlgoAgmOutput* output);

/* Initialises the state from the stream's configuration, processes every
 * record and hands each output record to the sink. */
void fxp_run_agm_stream(const FxpAgmStream* stream, AlgoAgmState* state, FxpAgmSink sink,
                        void* context);

#ifdef __cplusplus
}
#endif

#endif
