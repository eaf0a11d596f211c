/*
 * Replays a recorded raw stream through the algorithm's entry points. The runner initialises the
 * caller's state once, then converts, processes and hands on the records in order, so what the
 * state has learnt carries over from one record to the next.
 */
#include "AgmStream.h"

#include <string.h>

void fxp_agm_config(const FxpAgmStream* stream, AlgoAgmConfig* config)
{
    /* Configuration fields that the stream has no value for stay zero. */
    memset(config, 0, sizeof(*config));
    config->accRange = stream->accRange;
    config->gyrRange = stream->gyrRange;
    config->accPeriod = stream->accPeriod;
    config->gyrPeriod = stream->gyrPeriod;
    config->magSensitivity = stream->magSensitivity;
    config->magPeriod = stream->magPeriod;
    config->temperatureSensitivity = stream->temperatureSensitivity;
    config->temperatureOffset = stream->temperatureOffset;
}

void fxp_agm_input(const FxpAgmRecord* record, AlgoAgmInput* input)
{
    int i;
    memset(input, 0, sizeof(*input));
    input->mask = record->mask;
    input->timestampLow = (uint32_t)record->time;
    for (i = 0; i < 3; ++i)
    {
        input->acc[i] = record->acc[i];
        input->gyr[i] = record->gyr[i];
        input->mag[i] = record->mag[i];
    }
    input->temperature = (int16_t)record->temperature;
}

void fxp_run_agm_stream(const FxpAgmStream* stream, AlgoAgmState* state, FxpAgmSink sink,
                        void* context)
{
    AlgoAgmConfig config;
    AlgoAgmInput input;
    AlgoAgmOutput output;
    int32_t n;
    fxp_agm_config(stream, &config);
    VltnAlgoAGM_Init_r(state, &config);
    /* One output record serves the whole run, so a sink that wants to keep a result must copy it
       before it returns. */
    memset(&output, 0, sizeof(output));
    for (n = 0; n < stream->count; ++n)
    {
        fxp_agm_input(&stream->records[n], &input);
        VltnAlgoAGM_Process_r(state, &input, &output);
        sink(context, n, &output);
    }
}
