/* Prints the entry points' output record after every record of the recorded
 * raw stream, one line each, then the debug copy of the state the stream ran
 * on (the global one); the host and the Cortex-M4 runs must print the same
 * text. */
#include "AgmStream.h"
#include "RecordLine.h"

#include <string.h>

void fxp_print(const char* text);

static void print_record(void* context, int32_t index, const AlgoAgmOutput* output)
{
    char line[FXP_RECORD_LINE_SIZE(sizeof(AlgoAgmOutput) / 4)];
    int32_t words[sizeof(AlgoAgmOutput) / 4];
    (void)context;
    memcpy(words, output, sizeof(words));
    fxp_format_record(index, words, sizeof(AlgoAgmOutput) / 4, line);
    fxp_print(line);
}

int main(void)
{
    fxp_print(vltn_algo_agm_version());
    fxp_print(" ");
    fxp_print(fxpAgmTurnsStream.name);
    fxp_print("\n");
    fxp_run_agm_stream(&fxpAgmTurnsStream, &vltn_fusion_agm_state, print_record, 0);
    {
        int32_t debug[VLTN_AGM_DEBUG_WORDS];
        char line[FXP_RECORD_LINE_SIZE(VLTN_AGM_DEBUG_WORDS)];
        get_algo_dbg(debug);
        fxp_format_record(fxpAgmTurnsStream.count, debug, VLTN_AGM_DEBUG_WORDS, line);
        fxp_print(line);
    }
    return 0;
}
