/* Rate converters, an adaptive low-pass gain, saturation and recursive mean
 * and variance trackers of the sensor-hub algorithms. State lives in
 * caller-owned records; callers that pass raw word arrays rely on the word
 * order and sizes below. Rate counters hold rate << 22, so rates run from 1
 * to 511. */
#ifndef VLTN_SIGNAL_PROCESSING_FXP_H
#define VLTN_SIGNAL_PROCESSING_FXP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VltnDecimatorFxp
{
    int32_t phase;
    int32_t reserved;
    int32_t step;
    int32_t period;
} VltnDecimatorFxp;

/* The coefficient is the Q30 value of 1 / output rate, written by SetParams
 * and Reset so that the phase remainder becomes the fraction of one input
 * step by which the output instant precedes the sample; a caller may
 * overwrite it afterwards. */
typedef struct Vltn1DLinearInterpolationFxp
{
    int32_t previous;
    int32_t phase;
    int32_t coefficient;
    int32_t step;
    int32_t period;
} Vltn1DLinearInterpolationFxp;

typedef struct Vltn3DLinearInterpolationFxp
{
    int32_t previous[3];
    int32_t phase;
    int32_t coefficient;
    int32_t step;
    int32_t period;
} Vltn3DLinearInterpolationFxp;

typedef char VltnDecimatorFxpSizeCheck[sizeof(VltnDecimatorFxp) == 4 * 4 ? 1 : -1];
typedef char Vltn1DLinearInterpolationFxpSizeCheck
    [sizeof(Vltn1DLinearInterpolationFxp) == 5 * 4 ? 1 : -1];
typedef char Vltn3DLinearInterpolationFxpSizeCheck
    [sizeof(Vltn3DLinearInterpolationFxp) == 7 * 4 ? 1 : -1];

/* 1 when 1 <= output <= input <= 511, else 0 with step and period cleared. */
int32_t VltnDecimatorFxp_SetParams(VltnDecimatorFxp* state, int32_t outputRate,
                                   int32_t inputRate);
int32_t VltnDecimatorFxp_Reset(VltnDecimatorFxp* state, int32_t outputRate, int32_t inputRate);
/* 1 when an output sample is due. */
int32_t VltnDecimatorFxp_Update(VltnDecimatorFxp* state);

int32_t Vltn1DLinearInterpolationFxp_SetParams(Vltn1DLinearInterpolationFxp* state,
                                               int32_t outputRate, int32_t inputRate);
int32_t Vltn1DLinearInterpolationFxp_Reset(Vltn1DLinearInterpolationFxp* state,
                                           int32_t outputRate, int32_t inputRate);
int32_t Vltn1DLinearInterpolationFxp_Update(Vltn1DLinearInterpolationFxp* state, int32_t sample,
                                            int32_t* out);

int32_t Vltn3DLinearInterpolationFxp_SetParams(Vltn3DLinearInterpolationFxp* state,
                                               int32_t outputRate, int32_t inputRate);
int32_t Vltn3DLinearInterpolationFxp_Reset(Vltn3DLinearInterpolationFxp* state,
                                           int32_t outputRate, int32_t inputRate);
int32_t Vltn3DLinearInterpolationFxp_Update(Vltn3DLinearInterpolationFxp* state,
                                            const int32_t sample[3], int32_t out[3]);

/* One scalar Kalman gain shared by n channels: P and q in Q30, r in Q15; the
 * gain (Q30, 0 to 0.9) goes to *gain. Mode 0 adds k * input to filtered,
 * any other mode blends filtered toward input. */
void fxpAdaptiveFilter(const int32_t* input, int32_t* filtered, int32_t* gain, int32_t* variance,
                       int32_t processNoise, int32_t measurementNoise, int32_t n, int32_t mode);
/* out = in << shift, saturated to +-1.0 Q30; 1 when any element saturated. */
int32_t fxpScaleAndSaturate(const int32_t* input, int32_t* out, int32_t shift, int32_t n);

/* Exponential forgetting with weight alpha (Q30, or Q16 for the vector form). */
void fxpRecursiveVariance(const int32_t* sample, int32_t* mean, int32_t* variance, int32_t alpha,
                          int32_t n);
void fxpRecursiveVarianceVector_q16(const int32_t* sample, int32_t* mean, int32_t* variance,
                                    int32_t alpha, int32_t n);
/* Jumps up to a large squared deviation at once; returns 0x40000000. */
int32_t fxpRecursiveVarianceQuickIR(const int32_t* sample, int32_t* mean, int32_t* variance,
                                    int32_t alpha, int32_t n);

#ifdef __cplusplus
}
#endif

#endif
