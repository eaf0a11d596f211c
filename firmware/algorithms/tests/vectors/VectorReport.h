/* Result checking for the vector tables without a C library: failures are
 * printed through the platform's print function, and every result is folded
 * into one checksum that the host and the Cortex-M4 runs must share. */
#ifndef FXP_VECTOR_REPORT_H
#define FXP_VECTOR_REPORT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*FxpPrint)(const char* text);

typedef struct FxpReport
{
    uint32_t checksum;
    int32_t failures;
    FxpPrint print;
} FxpReport;

void fxp_report_init(FxpReport* report, FxpPrint print);
/* Folds a result into the checksum (FNV-1a over its four bytes). */
void fxp_report_fold(FxpReport* report, int32_t word);
/* Folds got and counts a failure when it differs from want; returns 1 when equal. */
int fxp_report_equal(FxpReport* report, const char* table, int32_t row, int64_t got,
                     int64_t want);
/* |got - want| <= relative * |want| + absolute; folds nothing. */
int fxp_report_close(FxpReport* report, const char* table, int32_t row, double got, double want,
                     double relative, double absolute);
/* Folds every word of got and counts a failure for each farther than
 * tolerance from want, reported as row 100 row + its index. */
void fxp_report_words(FxpReport* report, const char* table, int32_t row, const int32_t* got,
                      const int32_t* want, int count, int32_t tolerance);
/* A line "<label><hex value>\n". */
void fxp_report_line(FxpReport* report, const char* label, uint32_t value);

#ifdef __cplusplus
}
#endif

#endif
