/*
 * Drives the stateful signal routines (decimation, interpolation, adaptive filtering, saturation,
 * running variance, logarithms, exponential and least squares) from compact table rows. evaluate
 * picks a runner by op; the runner builds fresh state, feeds it constants or generated samples,
 * and writes its results into at most 16 words. checkRows clears the words that were not written,
 * folds all 16 into the report and compares them with the row under one tolerance. No state
 * survives from one row to the next.
 */
#include "VectorChecks.h"

#include "VectorTables.h"
#include "math_utils_fxp.h"
#include "vltn_signal_processing_fxp.h"

/* The sample generator of signal_vectors.py. */
typedef struct Stream
{
    uint32_t state;
    int32_t shift;
} Stream;

/* Gives each axis its own seed (seed, seed + 1, seed + 2), so the axes carry different samples and
   a mix-up between them changes the results. */
static void startStreams(Stream* streams, int count, int32_t seed, int32_t shift)
{
    int a;
    for (a = 0; a < count; ++a)
    {
        streams[a].state = (uint32_t)(seed + a);
        streams[a].shift = shift;
    }
}

static int32_t nextSample(Stream* stream)
{
    /* Unsigned arithmetic wraps modulo 2^32, which the sequence relies on. The step must match the
       generator that produced the tables, or the expected words no longer apply. */
    stream->state = stream->state * 1664525u + 1013904223u;
    /* The cast comes before the shift, so samples are signed and a larger shift means a smaller
       amplitude. From state 0 the next state is 1013904223, and a shift of 8 gives 3960563. */
    return (int32_t)stream->state >> stream->shift;
}

/* in[2] chooses between a reset and a plain parameter change, and in[3] is the number of updates.
   That must not exceed 32, since each update owns one bit of the mask. */
static int decimator(const int32_t* in, int32_t* out)
{
    VltnDecimatorFxp state = {0, 0, 0, 0};
    uint32_t bits = 0;
    int32_t i;
    out[0] = in[2] ? VltnDecimatorFxp_Reset(&state, in[0], in[1])
                   : VltnDecimatorFxp_SetParams(&state, in[0], in[1]);
    /* The state is copied before the updates run, so these words show what the setup call alone
       produced. */
    out[1] = state.step;
    out[2] = state.period;
    out[3] = state.phase;
    for (i = 0; i < in[3]; ++i)
        if (VltnDecimatorFxp_Update(&state))
            bits |= (uint32_t)1 << i;
    out[4] = (int32_t)bits;
    return 5;
}

/* Both interpolators over the same streams: one axis, or three. */
static int interpolator(const int32_t* in, int32_t* out, int axes)
{
    Vltn1DLinearInterpolationFxp one;
    Vltn3DLinearInterpolationFxp three;
    Stream streams[3];
    uint32_t bits = 0;
    int written = 0;
    int32_t k;
    Vltn1DLinearInterpolationFxp_Reset(&one, in[0], in[1]);
    Vltn3DLinearInterpolationFxp_Reset(&three, in[0], in[1]);
    /* A nonzero in[2] replaces the coefficient chosen by the resets, so it has to be applied after
       them. */
    if (in[2])
        one.coefficient = three.coefficient = in[2];
    startStreams(streams, axes, in[3], in[4]);
    for (k = 0; k < in[5]; ++k)
    {
        int32_t samples[3];
        int32_t values[3];
        int due;
        int a;
        /* A zero seed selects a plain ramp, 0x40000, 0x80000 and so on, the same on each axis.
           Otherwise every axis draws from its own stream. */
        for (a = 0; a < axes; ++a)
            samples[a] = in[3] ? nextSample(&streams[a]) : 0x40000 * (k + 1);
        due = axes == 1 ? Vltn1DLinearInterpolationFxp_Update(&one, samples[0], values)
                        : Vltn3DLinearInterpolationFxp_Update(&three, samples, values);
        if (!due)
            continue;
        bits |= (uint32_t)1 << k;
        /* out has 16 words and the first holds the mask, which leaves 15 values: 15 outputs for
           one axis or 5 for three. Later outputs are still marked in the mask. */
        for (a = 0; a < axes && written < 15; ++a)
            out[1 + written++] = values[a];
    }
    out[0] = (int32_t)bits;
    return 1 + written;
}

static int adaptive(const int32_t* in, int32_t* out)
{
    int32_t variance = in[0];
    /* The filter receives gain by address. Starting at -1 makes it visible in out[3] if the call
       leaves it alone. */
    int32_t gain = -1;
    int k;
    /* out doubles as the filter state, so it must hold the starting vector from in[8..10] before
       the call. */
    for (k = 0; k < 3; ++k)
        out[k] = in[8 + k];
    /* in[4] is passed ahead of in[3], so the row's word order differs from the argument order
       here. */
    fxpAdaptiveFilter(in + 5, out, &gain, &variance, in[1], in[2], in[4], in[3]);
    out[3] = gain;
    out[4] = variance;
    return 5;
}

static int saturate(const int32_t* in, int32_t* out)
{
    int k;
    /* Words the call does not write then have a known value and can be compared. */
    for (k = 0; k < 4; ++k)
        out[k] = 0;
    out[4] = fxpScaleAndSaturate(in + 2, out, in[0], in[1]);
    return 5;
}

/* in[0] selects the variance routine, in[3..4] seed and scale the samples, in[5] is how many to
   feed, and in[6] is an offset added to each sample. */
static int variance(const int32_t* in, int32_t* out)
{
    Stream streams[3];
    int32_t mean[3] = {0, 0, 0};
    int32_t vector[3] = {0, 0, 0};
    int32_t scalar = 0;
    int32_t count;
    int k;
    startStreams(streams, 3, in[3], in[4]);
    for (count = 0; count < in[5]; ++count)
    {
        int32_t x[3];
        for (k = 0; k < 3; ++k)
            x[k] = (int32_t)((uint32_t)nextSample(&streams[k]) + (uint32_t)in[6]);
        switch (in[0])
        {
        case 0:
            fxpRecursiveVariance(x, mean, &scalar, in[1], in[2]);
            break;
        case 1:
            /* This routine must return 0x40000000 for every sample. Any other result ends the row
               with no outputs, so its words are compared as zeros. */
            if (fxpRecursiveVarianceQuickIR(x, mean, &scalar, in[1], in[2]) != 0x40000000)
                return 0;
            break;
        case 2:
            fxpRecursiveVarianceVector_q16(x, mean, vector, in[1], in[2]);
            break;
        default:
            fxpRecursiveVariance3_q30(x, mean, vector, in[1]);
        }
    }
    for (k = 0; k < 3; ++k)
    {
        out[k] = mean[k];
        /* Forms 0 and 1 keep a single variance, placed in out[3] with zeros after it; the others
           keep one for each axis. */
        out[3 + k] = in[0] < 2 ? (k == 0 ? scalar : 0) : vector[k];
    }
    return 6;
}

/* in[0] selects base 2 (0), natural (1) or base 10 (any other value). */
static int logarithm(const int32_t* in, int32_t* out)
{
    const int32_t* x = &in[1];
    out[0] = in[0] == 0 ? vlt_log2_fix(x, in[2])
                        : (in[0] == 1 ? vlt_logn_fix(x, in[2]) : vlt_log10_fix(x, in[2]));
    return 1;
}

/* Fits the committed sphere points: |p|^2 / 2 = theta0 / 2 + p.b. */
static int fitSphere(const int32_t* in, int32_t* out)
{
    int32_t theta[4] = {0, 0, 0, 0};
    int32_t D[4];
    int32_t U[6] = {0, 0, 0, 0, 0, 0};
    int32_t S[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    /* Form 2 works in Q30, so its regressor and target are raised by 15 bits from the Q15 used by
       forms 0 and 1. */
    int shift = in[0] == 2 ? 15 : 0;
    int32_t i;
    int k;
    for (k = 0; k < 4; ++k)
        D[k] = in[3];
    /* Indices 0, 2, 5 and 9 are the diagonal of a packed triangular 4x4 matrix; the remaining
       entries start at zero. */
    S[0] = S[2] = S[5] = S[9] = in[3];
    for (i = 0; i < in[4] && i < fxpSpherePointsCount; ++i)
    {
        const int32_t* p = fxpSpherePoints[i];
        int32_t h[4];
        int64_t y = 0;
        /* One half in the working format: 2^14 in Q15 or 2^29 in Q30. It is the factor on theta0
           in the equation above. */
        h[0] = (int32_t)1 << (14 + shift);
        for (k = 0; k < 3; ++k)
        {
            h[1 + k] = (int32_t)((uint32_t)p[k] << shift);
            y += (int64_t)p[k] * p[k];
        }
        /* The squares sum to Q30. Shifting by 15 would return to Q15, and the 16th bit halves the
           sum. A point (32768, 0, 0) gives 2^30 >> 16 = 16384, which is 0.5. */
        y = (y >> 16) << shift;
        if (in[0] == 0)
            rls_core_Bierman4_fxp(theta, h, (int32_t)y, D, U, in[1], in[2]);
        else if (in[0] == 1)
            rls_core_Carlson4_fxp(theta, h, (int32_t)y, S, in[1], in[2]);
        else
            rls_core_Carlson4_fxp_Q30(theta, h, (int32_t)y, S, in[1], in[2]);
    }
    for (k = 0; k < 4; ++k)
        out[k] = theta[k];
    return 4;
}

/* Forms 3 and 4: the Carlson fit (Q15, Q30) less the Bierman fit, in Q15; the
 * Bierman row's five words follow the form, then the Carlson row's. */
static int leastSquares(const int32_t* in, int32_t* out)
{
    int32_t bierman[4];
    int k;
    if (in[0] < 3)
        return fitSphere(in, out);
    fitSphere(in + 1, bierman);
    fitSphere(in + 6, out);
    /* The shift brings a Q30 result to Q15 before subtracting, so 0x40000000 becomes 32768. The
       row then states how far the two fits may differ. */
    for (k = 0; k < 4; ++k)
        out[k] = (in[0] == 4 ? out[k] >> 15 : out[k]) - bierman[k];
    return 4;
}

/* With an all-zero regressor the measurement in[4] says nothing about theta. The row pins down
   theta after the update and the returned word, starting from nonzero D and U. */
static int zeroRegressor(const int32_t* in, int32_t* out)
{
    const int32_t h[4] = {0, 0, 0, 0};
    int32_t D[4] = {32768, 32768, 32768, 32768};
    int32_t U[6] = {100, -200, 300, 0, 50, 7};
    int k;
    for (k = 0; k < 4; ++k)
        out[k] = in[k];
    out[4] = rls_core_Bierman4_fxp(out, h, in[4], D, U, 0, 328);
    return 5;
}

/* Runs one row; returns the number of outputs written to out. */
static int evaluate(const FxpSignalRow* row, int32_t out[16])
{
    const int32_t* in = row->in;
    switch ((FxpSignalOp)row->op)
    {
    case FXP_S_DECIMATOR:
        return decimator(in, out);
    case FXP_S_INTERP_1D:
        return interpolator(in, out, 1);
    case FXP_S_INTERP_3D:
        return interpolator(in, out, 3);
    case FXP_S_ADAPTIVE:
        return adaptive(in, out);
    case FXP_S_SATURATE:
        return saturate(in, out);
    /* Both ops share one runner, because in[0] and not the op decides which variance routine runs. */
    case FXP_S_VARIANCE:
    case FXP_S_VARIANCE3_REAL:
        return variance(in, out);
    case FXP_S_LOG:
        return logarithm(in, out);
    case FXP_S_EXP:
        out[0] = vltn_exp_q15(in[0]);
        return 1;
    case FXP_S_RLS:
        return leastSquares(in, out);
    case FXP_S_RLS_ZERO_REGRESSOR:
        return zeroRegressor(in, out);
    }
    return 0;
}

static int checkRows(FxpReport* report, const char* table, const FxpSignalRow* rows, int32_t count)
{
    int32_t failuresBefore = report->failures;
    int32_t i;
    for (i = 0; i < count; ++i)
    {
        int32_t out[16];
        int outputs = evaluate(&rows[i], out);
        int k;
        /* A row whose want holds more words than were written fails on them. */
        for (k = outputs; k < 16; ++k)
            out[k] = 0;
        for (k = 0; k < 16; ++k)
        {
            /* Taken in 64 bits because the difference of two 32-bit words may need 33 bits, as
               with 0x7FFFFFFF less a negative number. */
            int64_t error = (int64_t)out[k] - rows[i].want[k];
            fxp_report_fold(report, out[k]);
            /* Reached only outside the tolerance, which applies to all 16 words of the row. Output
               3 of row 4 is reported as row 403. */
            if (error > rows[i].tolerance || error < -rows[i].tolerance)
                fxp_report_equal(report, table, i * 100 + k, out[k], rows[i].want[k]);
        }
    }
    return (int)(report->failures - failuresBefore);
}

int fxp_check_rate_converters(FxpReport* report)
{
    return checkRows(report, "fxpRateRows", fxpRateRows, fxpRateRowsCount);
}

int fxp_check_adaptive_filter(FxpReport* report)
{
    return checkRows(report, "fxpAdaptiveRows", fxpAdaptiveRows, fxpAdaptiveRowsCount);
}

int fxp_check_variances(FxpReport* report)
{
    return checkRows(report, "fxpVarianceRows", fxpVarianceRows, fxpVarianceRowsCount);
}

int fxp_check_logarithms(FxpReport* report)
{
    return checkRows(report, "fxpLogRows", fxpLogRows, fxpLogRowsCount);
}

int fxp_check_exponential(FxpReport* report)
{
    return checkRows(report, "fxpExpRows", fxpExpRows, fxpExpRowsCount);
}

int fxp_check_least_squares(FxpReport* report)
{
    return checkRows(report, "fxpRlsRows", fxpRlsRows, fxpRlsRowsCount);
}
