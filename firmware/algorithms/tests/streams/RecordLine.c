/*
 * Writes words as fixed-width hex, so two runs can be compared as text.
 */
#include "RecordLine.h"

static char* put_hex(char* out, uint32_t value)
{
    static const char digits[] = "0123456789abcdef";
    int shift;
    /* Highest digit first, leading zeros kept: 26 becomes 0000001a. */
    for (shift = 28; shift >= 0; shift -= 4)
        *out++ = digits[(value >> shift) & 15];
    return out;
}

int32_t fxp_format_record(int32_t index, const int32_t* words, int32_t count, char* line)
{
    char* out = put_hex(line, (uint32_t)index);
    int32_t i;
    for (i = 0; i < count; ++i)
    {
        *out++ = ' ';
        out = put_hex(out, (uint32_t)words[i]);
    }
    *out++ = '\n';
    *out = '\0';
    /* Leaves out the terminator: two words give 27. */
    return (int32_t)(out - line);
}
