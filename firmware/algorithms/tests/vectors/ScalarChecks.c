/*
 * Runs table rows through the scalar fixed-point routines (products, divisions, roots, inverses
 * and scaling) and compares each result with the row. evaluate maps a row's op to one call and
 * returns the raw integer with the scale needed to read it. fxp_check_scalar_rows then compares
 * raw integers for exact rows, or the real number rebuilt by realValue for the others. The
 * functions generated at the end bind this loop to one table each.
 */
#include "VectorChecks.h"

#include "VectorTables.h"
#include "math_utils_fxp.h"
#include "vltn_scalar_algebra_fxp.h"

/* A raw result and its scale: the number meant is value * 2^(exponent - fractionBits). Both scale
   fields matter only when the row is compared as a real number or its exponent is checked. */
typedef struct Result
{
    int32_t value;
    int16_t exponent;
    int16_t fractionBits;
} Result;

static Result evaluate(const FxpScalarRow* row)
{
    /* Defaults to Q30 with exponent 0, so a case needs to set only what differs. An op without a
       case yields value 0 with this scale. */
    Result r = {0, 0, 30};
    int32_t a = row->a;
    int32_t b = row->b;
    switch ((FxpOp)row->op)
    {
    case FXP_OP_MULT_Q15:
        r.value = vltn_math_mult_q15_fxp(a, b);
        break;
    case FXP_OP_MULT_Q29:
        r.value = vltn_math_mult_q29_fxp(a, b);
        break;
    case FXP_OP_MULT_Q30:
        r.value = vltn_math_mult_q30_fxp(a, b);
        break;
    /* c is an unsigned third argument for this op and the next, whereas the gyro square norm takes
       it as a signed operand. */
    case FXP_OP_MULT_QFIX:
        r.value = vltn_math_mult_qfix_fxp(a, b, (uint32_t)row->c);
        break;
    case FXP_OP_SHIFT_MULT:
        r.value = vltn_math_shift_mult_fxp(a, b, (uint32_t)row->c);
        break;
    case FXP_OP_MULT_Q16:
        r.value = vlt_q16_mult(a, b);
        break;
    case FXP_OP_MULT_Q15_ROUNDED:
        r.value = vltn_math_mult_q15_v2_fxp(a, b);
        break;
    case FXP_OP_GYRO_SQUARE_NORM:
        r.value = vltn_math_gyro_square_norm_fxp(a, b, row->c);
        break;
    case FXP_OP_FAST_DIVIDE_Q30:
        r.value = vltn_math_fast_divide_q30_fxp(a, b);
        break;
    case FXP_OP_DIVIDE_Q30:
        r.value = vltn_math_divide_q30_fxp(a, b, &r.exponent);
        break;
    case FXP_OP_INVERSE_Q30:
        r.value = vltn_math_inverse_q30_fxp(a, &r.exponent);
        break;
    case FXP_OP_INV_SQRT_Q30:
        r.value = vltn_math_inv_sqrt_q30_fxp(a, &r.exponent);
        break;
    case FXP_OP_SQRT_Q30:
        r.value = vltn_math_sqrt_q30_fxp(a);
        break;
    case FXP_OP_INV_SQRT:
        r.value = vltn_math_inv_sqrt_fxp(a, &r.exponent);
        break;
    case FXP_OP_FAST_SQRT:
        r.value = vltn_math_fast_sqrt_fxp(a);
        break;
    case FXP_OP_INVERSE:
        r.value = vltn_math_inverse_fxp(a, &r.exponent);
        break;
    /* This routine returns Q15, so the scale must change with it: 32768 then reads as 1.0. Left at
       30 bits, the same word would read as 1/32768. */
    case FXP_OP_INV_SQRT_Q15:
        r.value = vltn_math_inv_sqrt_q15_fxp(a);
        r.fractionBits = 15;
        break;
    case FXP_OP_SQRT_Q15:
        r.value = vltn_math_sqrt_q15_fxp(a);
        r.fractionBits = 15;
        break;
    case FXP_OP_INVERSE_Q15:
        r.value = vltn_math_inverse_q15_fxp(a);
        r.fractionBits = 15;
        break;
    case FXP_OP_ABACUS_SQRT:
        r.value = vltn_math_abacus_sqrt_fxp((uint32_t)a);
        break;
    case FXP_OP_ABACUS_INV_SQRT_Q15:
        r.value = vltn_math_abacus_inv_sqrt_q15_fxp((uint32_t)a);
        r.fractionBits = 15;
        break;
    /* The routine rescales its argument through the pointer. This op checks the rescaled number
       and its exponent and drops the return value, which FXP_OP_LIMITS_CLASS checks instead. */
    case FXP_OP_LIMITS_VALUE:
        r.value = a;
        (void)vltn_math_test_limits_and_scale_fxp(&r.value, &r.exponent);
        break;
    /* The preset exponent is a marker: any value other than 0 lets an untouched exponent be told
       apart from one that was written as 0. */
    case FXP_OP_INV_SQRT_Q15_POW:
        r.exponent = 77; /* must stay for x < 1 */
        r.value = inverse_sqrt_q15_with_pow(a, &r.exponent);
        r.fractionBits = 15;
        break;
    case FXP_OP_LIMITS_CLASS:
        /* a is a local copy, so the rescaling done through the pointer does not reach the row. */
        r.value = vltn_math_test_limits_and_scale_fxp(&a, &r.exponent);
        break;
    }
    return r;
}

/* value * 2^(exponent - fractionBits) without a maths library. */
static double realValue(const Result* r)
{
    double value = (double)r->value;
    /* For value 0x40000000 with exponent 1 and 30 fraction bits the power is -29, so 2^30 is
       halved 29 times to 2.0. Each step is exact, as a 32-bit integer fits in a double and the
       factors are powers of two. */
    int power = r->exponent - r->fractionBits;
    for (; power > 0; --power)
        value *= 2.0;
    for (; power < 0; ++power)
        value *= 0.5;
    return value;
}

/* Returns the number of failures added by these rows, not the report's total. table is the name
   used when a row is reported. */
int fxp_check_scalar_rows(FxpReport* report, const char* table, const FxpScalarRow* rows,
                          int32_t count)
{
    int32_t failuresBefore = report->failures;
    int32_t i;
    for (i = 0; i < count; ++i)
    {
        const FxpScalarRow* row = &rows[i];
        Result r = evaluate(row);
        if (row->mode == FXP_EXACT)
        {
            /* The exponent is compared only if the value comparison returns nonzero, so the second
               comparison depends on the first. */
            if (fxp_report_equal(report, table, i, r.value, row->value))
                fxp_report_equal(report, table, i, r.exponent, row->exponent);
        }
        else
        {
            /* The comparison below works on a rounded real number, so the raw integer is folded
               here to keep its exact bits in the report. */
            fxp_report_fold(report, r.value);
            if (row->mode == FXP_EXPONENT_AND_CLOSE)
                fxp_report_equal(report, table, i, r.exponent, row->exponent);
            else
                fxp_report_fold(report, r.exponent);
            /* The exponent is part of the real value, so a wrong exponent moves the result by a
               power of two here even in the mode that does not compare it directly. */
            fxp_report_close(report, table, i, realValue(&r), row->real, row->relative,
                             row->absolute);
        }
    }
    return (int)(report->failures - failuresBefore);
}

/* Defines one check function for a table. The table argument is used three ways: as text for
   reports, as the array, and with Count appended for its length. fxpRootRows therefore needs a
   matching fxpRootRowsCount, and renaming one means renaming both. */
#define CHECK_TABLE(name, table)                                                                   \
    int name(FxpReport* report)                                                                    \
    {                                                                                              \
        return fxp_check_scalar_rows(report, #table, table, table##Count);                         \
    }

CHECK_TABLE(fxp_check_products, fxpProductRows)
CHECK_TABLE(fxp_check_divisions, fxpDivisionRows)
CHECK_TABLE(fxp_check_normalisation, fxpNormalisationRows)
CHECK_TABLE(fxp_check_roots, fxpRootRows)
CHECK_TABLE(fxp_check_q15, fxpQ15Rows)
CHECK_TABLE(fxp_check_abacus, fxpAbacusRows)
