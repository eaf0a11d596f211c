/*
 * Runs the table of named checks in order against one shared report, then prints the checksum and
 * the failure count. A failing check does not stop the later ones, and the caller must have
 * initialised the report.
 */
#include "VectorChecks.h"

/* The order matters: the checksum depends on the sequence of folded words. New entries go before
   the null entry, which ends the loop below. */
const FxpCheckEntry fxpChecks[] = {
    {"products", fxp_check_products},
    {"divisions", fxp_check_divisions},
    {"normalisation", fxp_check_normalisation},
    {"roots", fxp_check_roots},
    {"q15", fxp_check_q15},
    {"abacus", fxp_check_abacus},
    {"packing", fxp_check_packing},
    {"checksum", fxp_check_checksum},
    {"highest_bit", fxp_check_highest_bit},
    {"mounting", fxp_check_mounting},
    {"geometry_edges", fxp_check_geometry_edges},
    {"vectors_and_matrices", fxp_check_vectors_and_matrices},
    {"trigonometry", fxp_check_trigonometry},
    {"rate_converters", fxp_check_rate_converters},
    {"adaptive_filter", fxp_check_adaptive_filter},
    {"variances", fxp_check_variances},
    {"logarithms", fxp_check_logarithms},
    {"exponential", fxp_check_exponential},
    {"least_squares", fxp_check_least_squares},
    {"propagation", fxp_check_propagation},
    {"triads", fxp_check_triads},
    {"corrections", fxp_check_corrections},
    {"gyroscope_bias", fxp_check_gyroscope_bias},
    {"offsets", fxp_check_offsets},
    {0, 0},
};

int fxp_run_all_checks(FxpReport* report)
{
    const FxpCheckEntry* entry;
    for (entry = fxpChecks; entry->name; ++entry)
        entry->check(report);
    fxp_report_line(report, "checksum ", report->checksum);
    /* Printed in hexadecimal like the checksum: ten failures show as 0x0000000a. */
    fxp_report_line(report, "failures ", (uint32_t)report->failures);
    return report->failures;
}
