/*
 * Fixed-point building blocks for sampled signals: rate reduction with optional linear
 * interpolation, an adaptive-gain filter, a saturating shift and running mean and variance
 * estimates. The rate converters share one phase accumulator: Reset or SetParams loads step and
 * period, then each Update adds a step and yields an output when the phase reaches the period. The
 * interpolators also remember the previous sample, so Update has to see every input. The other
 * functions keep nothing themselves; the caller holds the filtered values, means and variances
 * between calls.
 */
#include "vltn_signal_processing_fxp.h"

#include "fxp_wrap.h"
#include "vltn_scalar_algebra_fxp.h"

#define RATE_SHIFT 22
/* The largest rate whose shifted counter fits in 31 bits. */
#define MAX_RATE 511

/* Refused rates leave step and period at 0. advance then reports an output on every call, and the
   interpolators return the sample unchanged because their coefficient becomes 0 too. */
static int32_t setRates(int32_t* step, int32_t* period, int32_t outputRate, int32_t inputRate)
{
    if (outputRate < 1 || outputRate > inputRate || inputRate > MAX_RATE)
    {
        *step = 0;
        *period = 0;
        return 0;
    }
    *step = fxp_shl32(outputRate, RATE_SHIFT);
    *period = fxp_shl32(inputRate, RATE_SHIFT);
    return 1;
}

/* The phase starts one step short of the period, so the first update after a reset is due with
   remainder 0. At 2 outputs per 5 inputs, in units of 1 << RATE_SHIFT, it starts at 3; updates 1,
   4 and 6 are due, the fourth with remainder 1. */
static int32_t resetRates(int32_t* phase, int32_t* step, int32_t* period, int32_t outputRate,
                          int32_t inputRate)
{
    int32_t ok = setRates(step, period, outputRate, inputRate);
    *phase = ok ? *period - *step : 0;
    return ok;
}

/* Advances the counter; 1 with the remainder when an output is due. Unsigned,
 * as phase + step can pass 2^31 for the highest rates. */
static int32_t advance(int32_t* phase, int32_t step, int32_t period, int32_t* remainder)
{
    uint32_t p = (uint32_t)*phase + (uint32_t)step;
    if (p < (uint32_t)period)
    {
        *phase = (int32_t)p;
        return 0;
    }
    *phase = (int32_t)(p - (uint32_t)period);
    *remainder = *phase;
    return 1;
}

/* Q30 of 1 / output rate, from the step (a 32-bit division, which the
 * target does in hardware). */
static int32_t interpolationCoefficient(int32_t step)
{
    int32_t outputRate = step >> RATE_SHIFT;
    return outputRate > 0 ? FXP_ONE_Q30 / outputRate : 0;
}

static int32_t setInterpolation(int32_t* step, int32_t* period, int32_t* coefficient,
                                int32_t outputRate, int32_t inputRate)
{
    int32_t ok = setRates(step, period, outputRate, inputRate);
    *coefficient = interpolationCoefficient(*step);
    return ok;
}

static int32_t resetInterpolation(int32_t* phase, int32_t* step, int32_t* period,
                                  int32_t* coefficient, int32_t outputRate, int32_t inputRate)
{
    int32_t ok = resetRates(phase, step, period, outputRate, inputRate);
    *coefficient = interpolationCoefficient(*step);
    return ok;
}

/* The sample moved back along the line from the previous one by the
 * remainder's fraction of an input step. */
static int32_t interpolate(int32_t sample, int32_t previous, int32_t remainder, int32_t coefficient)
{
    int32_t f;
    if (remainder == 0)
        return sample;
    /* The remainder has RATE_SHIFT fraction bits and the coefficient is Q30, so f is the negated
       fraction in Q22. Remainder 1 at output rate 2 gives -0.5, or -2097152. */
    f = fxp_low32(((int64_t)fxp_neg32(remainder) * coefficient) >> 30);
    /* Shifting a Q22 product by 30 drops 8 bits too many, which the left shift restores. The
       correction is thus a multiple of 256: a difference of 1024 at f = -0.5 gives -2, then -512. */
    return fxp_add32(sample,
                     fxp_shl32(fxp_low32(((int64_t)fxp_sub32(sample, previous) * f) >> 30), 8));
}

int32_t VltnDecimatorFxp_SetParams(VltnDecimatorFxp* state, int32_t outputRate, int32_t inputRate)
{
    return setRates(&state->step, &state->period, outputRate, inputRate);
}

int32_t VltnDecimatorFxp_Reset(VltnDecimatorFxp* state, int32_t outputRate, int32_t inputRate)
{
    return resetRates(&state->phase, &state->step, &state->period, outputRate, inputRate);
}

int32_t VltnDecimatorFxp_Update(VltnDecimatorFxp* state)
{
    int32_t remainder;
    return advance(&state->phase, state->step, state->period, &remainder);
}

int32_t Vltn1DLinearInterpolationFxp_SetParams(Vltn1DLinearInterpolationFxp* state,
                                               int32_t outputRate, int32_t inputRate)
{
    return setInterpolation(&state->step, &state->period, &state->coefficient, outputRate,
                            inputRate);
}

int32_t Vltn1DLinearInterpolationFxp_Reset(Vltn1DLinearInterpolationFxp* state, int32_t outputRate,
                                           int32_t inputRate)
{
    /* This zero doesn't enter the first output after a reset: its remainder is 0, for which
       interpolate returns the sample itself. */
    state->previous = 0;
    return resetInterpolation(&state->phase, &state->step, &state->period, &state->coefficient,
                              outputRate, inputRate);
}

int32_t Vltn1DLinearInterpolationFxp_Update(Vltn1DLinearInterpolationFxp* state, int32_t sample,
                                            int32_t* out)
{
    int32_t remainder;
    int32_t due = advance(&state->phase, state->step, state->period, &remainder);
    if (due)
        *out = interpolate(sample, state->previous, remainder, state->coefficient);
    /* Stored after the interpolation, and also when nothing is due, as the next output may lie
       between this sample and the following one. */
    state->previous = sample;
    return due;
}

int32_t Vltn3DLinearInterpolationFxp_SetParams(Vltn3DLinearInterpolationFxp* state,
                                               int32_t outputRate, int32_t inputRate)
{
    return setInterpolation(&state->step, &state->period, &state->coefficient, outputRate,
                            inputRate);
}

int32_t Vltn3DLinearInterpolationFxp_Reset(Vltn3DLinearInterpolationFxp* state, int32_t outputRate,
                                           int32_t inputRate)
{
    state->previous[0] = state->previous[1] = state->previous[2] = 0;
    return resetInterpolation(&state->phase, &state->step, &state->period, &state->coefficient,
                              outputRate, inputRate);
}

int32_t Vltn3DLinearInterpolationFxp_Update(Vltn3DLinearInterpolationFxp* state,
                                            const int32_t sample[3], int32_t out[3])
{
    int32_t remainder;
    int32_t due = advance(&state->phase, state->step, state->period, &remainder);
    int i;
    for (i = 0; i < 3; ++i)
    {
        if (due)
            out[i] = interpolate(sample[i], state->previous[i], remainder, state->coefficient);
        state->previous[i] = sample[i];
    }
    return due;
}

#define GAIN_LIMIT 0x3999999A
#define RESTART_VARIANCE 0x06666666
/* Equals RESTART_VARIANCE >> 15, the same shift as in the regular branch, so the two constants
   have to change together. */
#define RESTART_VARIANCE_Q15 3276

static int32_t adaptiveGain(int32_t p, int32_t measurementNoise, int32_t pQ15)
{
    int16_t exponent;
    /* The gain is p / (p + noise). The sum is formed in Q15, so measurementNoise has to be Q15
       while p is Q30. */
    int32_t d = fxp_add32(measurementNoise, pQ15);
    int32_t m;
    int shift;
    if (d < 0)
        d = FXP_ONE_Q30;
    m = vltn_math_divide_q30_fxp(p, d, &exponent);
    /* Dividing Q30 by Q15 leaves an extra factor of 2^15, which comes off the exponent here. */
    shift = exponent - 15;
    if (m <= 0)
        return 0;
    /* Beyond 32 bits of left shift any positive mantissa is above the limit. */
    if (shift >= 32)
        return GAIN_LIMIT;
    {
        int64_t k = fxp_shift64(m, -shift);
        return k > GAIN_LIMIT ? GAIN_LIMIT : (int32_t)k;
    }
}

/* One predict and update step of a scalar variance, whose gain serves all n elements. With p and
   noise both 0.1, the gain is 0.5 and the new variance 0.05. For filtered 0.2 and input 0.8, a
   non-zero mode blends them to 0.5, while mode 0 takes input as a correction and adds half of it,
   giving 0.6. */
void fxpAdaptiveFilter(const int32_t* input, int32_t* filtered, int32_t* gain, int32_t* variance,
                       int32_t processNoise, int32_t measurementNoise, int32_t n, int32_t mode)
{
    int32_t p = fxp_add32(*variance, processNoise);
    int32_t pQ15;
    int32_t k;
    int32_t i;
    if (p < 0)
    {
        p = RESTART_VARIANCE;
        pQ15 = RESTART_VARIANCE_Q15;
    }
    else
        pQ15 = p >> 15;
    k = adaptiveGain(p, measurementNoise, pQ15);
    *gain = k;
    *variance = fxp_mul30(FXP_ONE_Q30 - k, p);
    for (i = n - 1; i >= 0; --i)
    {
        if (mode != 0)
            filtered[i] =
                fxp_low32(((int64_t)(FXP_ONE_Q30 - k) * filtered[i] + (int64_t)k * input[i]) >> 30);
        else
            filtered[i] = fxp_add32(filtered[i], fxp_mul30(input[i], k));
    }
}

int32_t fxpScaleAndSaturate(const int32_t* input, int32_t* out, int32_t shift, int32_t n)
{
    /* The largest magnitude that stays within 1.0 after the shift: 2^28 for shift 2, which scales
       to exactly 2^30 without counting as saturated. An out-of-range shift makes it 0, so non-zero
       inputs saturate and zero stays zero. */
    int64_t limit = (shift < 0 || shift > 30) ? 0 : (FXP_ONE_Q30 >> shift);
    int32_t saturated = 0;
    int32_t i;
    for (i = n - 1; i >= 0; --i)
    {
        /* The 64-bit copy lets the most negative input be negated, and allows out and input to be
           the same array. */
        int64_t in = input[i];
        out[i] = (shift < 0 || shift > 31) ? 0 : fxp_shl32(input[i], (unsigned)shift);
        if (in > limit)
        {
            out[i] = FXP_ONE_Q30;
            saturated = 1;
        }
        else if (-in > limit)
        {
            out[i] = -FXP_ONE_Q30;
            saturated = 1;
        }
    }
    return saturated;
}

/* All elements feed one shared variance, scaled once after the loop: (1 - alpha) * (variance +
   alpha * sum of d^2). A sample of 0.5 over mean 0 and variance 0 with alpha 0.25 gives mean 0.125
   and variance 0.046875. */
void fxpRecursiveVariance(const int32_t* sample, int32_t* mean, int32_t* variance, int32_t alpha,
                          int32_t n)
{
    int64_t v;
    int32_t i;
    for (i = n - 1; i >= 0; --i)
    {
        int32_t d = fxp_sub32(sample[i], mean[i]);
        int32_t increment = fxp_mul30(d, alpha);
        mean[i] = fxp_add32(mean[i], increment);
        *variance = fxp_add32(*variance, fxp_mul30(d, increment));
    }
    v = ((int64_t)fxp_sub32(FXP_ONE_Q30, alpha) * *variance) >> 30;
    *variance = v < 0 ? 0 : fxp_low32(v);
}

/* Unlike fxpRecursiveVariance, this keeps a separate variance per element and takes alpha in Q16. */
void fxpRecursiveVarianceVector_q16(const int32_t* sample, int32_t* mean, int32_t* variance,
                                    int32_t alpha, int32_t n)
{
    /* 0x10078, not 1.0 in Q16: the tracker's established slight inflation. */
    const int32_t forgetting = 65656;
    int32_t i;
    for (i = 0; i < n; ++i)
    {
        int32_t d = fxp_sub32(sample[i], mean[i]);
        int32_t increment = fxp_low32(((int64_t)d * alpha) >> 16);
        int32_t v;
        int64_t scaled;
        mean[i] = fxp_add32(mean[i], increment);
        v = fxp_add32(variance[i], fxp_low32(((int64_t)d * increment) >> 16));
        scaled = ((int64_t)v * fxp_sub32(forgetting, alpha)) >> 16;
        variance[i] = scaled < 0 ? 0 : fxp_low32(scaled);
    }
}

/* Follows jumps at once: a squared distance above the variance replaces it, while a smaller one
   adds about alpha * d^2. */
int32_t fxpRecursiveVarianceQuickIR(const int32_t* sample, int32_t* mean, int32_t* variance,
                                    int32_t alpha, int32_t n)
{
    int32_t square = 0;
    int64_t v;
    int32_t i;
    for (i = n - 1; i >= 0; --i)
    {
        int32_t d = fxp_sub32(sample[i], mean[i]);
        int32_t increment = fxp_mul30(d, alpha);
        mean[i] = fxp_add32(mean[i], increment);
        square = fxp_mul30(d, d);
        if (square > *variance)
            *variance = square;
        else
            *variance = fxp_add32(*variance, fxp_mul30(d, increment));
        if (sample[i] > FXP_ONE_Q30)
            *variance = FXP_ONE_Q30;
    }
    v = ((int64_t)fxp_sub32(FXP_ONE_Q30, alpha) * fxp_add32(square, *variance)) >> 30;
    *variance = v < 0 ? FXP_ONE_Q30 : fxp_low32(v);
    return FXP_ONE_Q30;
}
