/* Prints the fusion's output record after every sample of the recorded
 * streams, one line each; the host and the Cortex-M4 runs must print the
 * same text. */
#include "FusionStream.h"
#include "RecordLine.h"

#include <string.h>

void fxp_print(const char* text);

static void print_record(void* context, int32_t index, const InterfaceOrientation* record)
{
    int32_t words[sizeof(InterfaceOrientation) / 4];
    char line[FXP_RECORD_LINE_SIZE(sizeof(InterfaceOrientation) / 4)];
    (void)context;
    memcpy(words, record, sizeof(words));
    fxp_format_record(index, words, sizeof(InterfaceOrientation) / 4, line);
    fxp_print(line);
}

int main(void)
{
    fxp_print(fxpTurnsStream.name);
    fxp_print("\n");
    fxp_run_fusion_stream(&fxpTurnsStream, print_record, 0);
    return 0;
}
