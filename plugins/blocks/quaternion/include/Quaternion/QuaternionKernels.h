// Single-precision quaternion kernels of the embeddable blocks, written as
// the C of a sensor hub would be: arrays of (w, x, y, z) in, four floats out,
// a "valid" flag set to 1 when a result was written and 0 when there is none,
// and a status, 0 on success. The arc cosine of the logarithm is not clamped.
#pragma once

int quatConjugateKernel(const float* q, float* out, int* valid);
int quatExponentialKernel(const float* q, float* out, int* valid);
int quatInverseKernel(const float* q, float* out, int* valid);
int quatLogarithmKernel(const float* q, float* out, int* valid);
int quatProductKernel(const float* a, const float* b, float* out, int* valid);
int quatPowerKernel(const float* q, float t, float* out, int* valid);
