/*
 * Counts test failures, words their messages and keeps a running checksum of results. Each
 * comparison builds its text only on failure, in a fixed buffer on the stack, and hands it to the
 * print callback held in the report. fxp_report_init must run first, since the other functions
 * update the checksum and the failure count in place.
 */
#include "VectorReport.h"

#define FNV_OFFSET 2166136261u
#define FNV_PRIME 16777619u

typedef struct Line
{
    char text[160];
    int length;
} Line;

/* Text beyond 159 characters is dropped silently; the last byte is kept for the terminator. The
   line's length must be set before the first call. */
static void append(Line* line, const char* text)
{
    while (*text && line->length < (int)sizeof(line->text) - 1)
        line->text[line->length++] = *text++;
    line->text[line->length] = '\0';
}

static void appendInteger(Line* line, int64_t value)
{
    char digits[24];
    int count = 0;
    /* Negating in unsigned arithmetic also works for the most negative int64_t, where -value would
       overflow. */
    uint64_t magnitude = value < 0 ? 0u - (uint64_t)value : (uint64_t)value;
    /* Runs once even for 0, so that it prints as "0". Digits come out lowest first; the loop below
       reverses them. */
    do
    {
        digits[count++] = (char)('0' + (int)(magnitude % 10u));
        magnitude /= 10u;
    } while (magnitude != 0);
    if (value < 0)
        append(line, "-");
    while (count > 0)
    {
        char digit[2] = {digits[--count], '\0'};
        append(line, digit);
    }
}

static void appendHex(Line* line, uint32_t value)
{
    static const char hex[] = "0123456789abcdef";
    char text[11] = "0x";
    int i;
    for (i = 0; i < 8; ++i)
        text[2 + i] = hex[(value >> (28 - 4 * i)) & 0xFu];
    text[10] = '\0';
    append(line, text);
}

/* Doubles are printed as billionths; enough to see how far off a result is. */
static void appendReal(Line* line, double value)
{
    double scaled = value * 1e9;
    /* The bound lies just below 2^63 (about 9.22e18), which keeps the cast below in range. The
       cast truncates: 0.5 prints as 500000000e-9, 1e-10 as 0e-9. */
    if (scaled > 9e18 || scaled < -9e18)
    {
        append(line, value < 0 ? "-huge" : "huge");
        return;
    }
    appendInteger(line, (int64_t)scaled);
    append(line, "e-9");
}

/* Resets the caller's uninitialised line and starts the message; the caller appends the values and
   prints it. */
static void failure(FxpReport* report, Line* line, const char* table, int32_t row)
{
    ++report->failures;
    line->length = 0;
    line->text[0] = '\0';
    append(line, "FAIL ");
    append(line, table);
    append(line, " row ");
    appendInteger(line, row);
    append(line, ": got ");
}

void fxp_report_init(FxpReport* report, FxpPrint print)
{
    report->checksum = FNV_OFFSET;
    report->failures = 0;
    report->print = print;
}

void fxp_report_fold(FxpReport* report, int32_t word)
{
    uint32_t bits = (uint32_t)word;
    int i;
    for (i = 0; i < 4; ++i)
    {
        /* Shifting takes the lowest byte first whatever the machine's byte order, so equal words
           fold alike on each target. */
        report->checksum ^= (bits >> (8 * i)) & 0xFFu;
        report->checksum *= FNV_PRIME;
    }
}

int fxp_report_equal(FxpReport* report, const char* table, int32_t row, int64_t got, int64_t want)
{
    Line line;
    /* Folded before the early return so that passing rows count too. Only the low 32 bits are
       folded, while the comparison uses all 64. */
    fxp_report_fold(report, (int32_t)(uint32_t)(uint64_t)got);
    if (got == want)
        return 1;
    failure(report, &line, table, row);
    appendInteger(&line, got);
    append(&line, ", want ");
    appendInteger(&line, want);
    append(&line, "\n");
    report->print(line.text);
    return 0;
}

int fxp_report_close(FxpReport* report, const char* table, int32_t row, double got, double want,
                     double relative, double absolute)
{
    Line line;
    double error = got > want ? got - want : want - got;
    double magnitude = want < 0 ? -want : want;
    /* With want -2, relative 0.01 and absolute 0.001, an error up to 0.021 passes. */
    if (error <= relative * magnitude + absolute)
        return 1;
    failure(report, &line, table, row);
    appendReal(&line, got);
    append(&line, ", want ");
    appendReal(&line, want);
    append(&line, "\n");
    report->print(line.text);
    return 0;
}

void fxp_report_words(FxpReport* report, const char* table, int32_t row, const int32_t* got,
                      const int32_t* want, int count, int32_t tolerance)
{
    int k;
    for (k = 0; k < count; ++k)
    {
        /* Widened first, since the difference of two int32_t values may not fit 32 bits. */
        int64_t error = (int64_t)got[k] - want[k];
        fxp_report_fold(report, got[k]);
        if (error > tolerance || error < -tolerance)
            fxp_report_equal(report, table, row * 100 + k, got[k], want[k]);
    }
}

void fxp_report_line(FxpReport* report, const char* label, uint32_t value)
{
    Line line;
    line.length = 0;
    line.text[0] = '\0';
    append(&line, label);
    appendHex(&line, value);
    append(&line, "\n");
    report->print(line.text);
}
