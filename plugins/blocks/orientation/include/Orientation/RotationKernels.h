// Single-precision rotation conversion kernels of the embeddable blocks,
// written as the C of a sensor hub would be: float arrays in and out, one
// "valid" flag per output, a status that is 0 on success. Nothing is
// normalised unless the conversion says so.
#pragma once

// Keys of the "eulerOrder" and "frame" choices.
struct EulerSettings
{
    int order = 0;
    int frame = 0;
};

// Status of rotMatrixToQuaternionKernel when the matrix has no quaternion.
constexpr int kUndefinedQuaternion = 1;

int angleAxisToQuaternionKernel(float angle, const float* axis, float* quat, int* valid);
int eulerAnglesToRotMatrixKernel(const float* angles, const EulerSettings& settings, float* m,
                                 int* valid);
int quaternionToAngleAxisKernel(const float* q, float* angleAxis, int* valid);
int quaternionToRotMatrixKernel(const float* q, float* m, int* valid);
int rotMatrixToAngleAxisKernel(const float* m, float* angleAxis, int* valid);
// gimbal receives 0 (regular), 1 (close to the lock), 2 or 3 (locked on the
// positive or negative side of the tested element).
int rotMatrixToEulerAnglesKernel(const float* m, const EulerSettings& settings, float* angles,
                                 int* anglesValid, int* gimbal, int* gimbalValid);
int rotMatrixToQuaternionKernel(const float* m, float* quat, int* valid);
