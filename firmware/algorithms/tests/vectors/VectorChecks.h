/* The checks over the committed vector tables, one per behaviour group. Each
 * returns its number of failures and folds its results into the report (a
 * failing output k of row i is reported as row 10 i + k). */
#ifndef FXP_VECTOR_CHECKS_H
#define FXP_VECTOR_CHECKS_H

#include "VectorReport.h"
#include "VectorRows.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*FxpCheck)(FxpReport* report);

typedef struct FxpCheckEntry
{
    const char* name;
    FxpCheck check;
} FxpCheckEntry;

/* Every group, in the order the checksum folds them; ends with a null entry. */
extern const FxpCheckEntry fxpChecks[];

int fxp_check_scalar_rows(FxpReport* report, const char* table, const FxpScalarRow* rows,
                          int32_t count);

int fxp_check_products(FxpReport* report);
int fxp_check_divisions(FxpReport* report);
int fxp_check_normalisation(FxpReport* report);
int fxp_check_roots(FxpReport* report);
int fxp_check_q15(FxpReport* report);
int fxp_check_abacus(FxpReport* report);
int fxp_check_packing(FxpReport* report);
int fxp_check_checksum(FxpReport* report);
int fxp_check_highest_bit(FxpReport* report);
int fxp_check_mounting(FxpReport* report);
int fxp_check_geometry_edges(FxpReport* report);
int fxp_check_vectors_and_matrices(FxpReport* report);
int fxp_check_trigonometry(FxpReport* report);
int fxp_check_rate_converters(FxpReport* report);
int fxp_check_adaptive_filter(FxpReport* report);
int fxp_check_variances(FxpReport* report);
int fxp_check_logarithms(FxpReport* report);
int fxp_check_exponential(FxpReport* report);
int fxp_check_least_squares(FxpReport* report);
int fxp_check_propagation(FxpReport* report);
int fxp_check_triads(FxpReport* report);
int fxp_check_corrections(FxpReport* report);
int fxp_check_gyroscope_bias(FxpReport* report);
int fxp_check_offsets(FxpReport* report);

/* Runs every group; prints "checksum 0x..." and "failures 0x..." lines. */
int fxp_run_all_checks(FxpReport* report);

#ifdef __cplusplus
}
#endif

#endif
