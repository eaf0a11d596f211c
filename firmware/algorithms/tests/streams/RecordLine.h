/* Output records as text lines, without a C library. */
#ifndef FXP_RECORD_LINE_H
#define FXP_RECORD_LINE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* "<index> <word 0> ... <word count-1>\n" in hex, into a buffer of at least
 * FXP_RECORD_LINE_SIZE(count) characters; returns the text's length. */
#define FXP_RECORD_LINE_SIZE(count) (10 + 9 * (count) + 1)
int32_t fxp_format_record(int32_t index, const int32_t* words, int32_t count, char* line);

#ifdef __cplusplus
}
#endif

#endif
