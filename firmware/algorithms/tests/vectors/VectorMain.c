/* Runs every vector table once; the exit code is 0 only when all pass. The
 * same program runs on the host and on the Cortex-M4. */
#include "VectorChecks.h"

void fxp_print(const char* text);

int main(void)
{
    FxpReport report;
    fxp_report_init(&report, fxp_print);
    return fxp_run_all_checks(&report) == 0 ? 0 : 1;
}
