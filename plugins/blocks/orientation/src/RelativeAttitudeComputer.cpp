/*
 * Computes a rotation relative to a stored reference: setReference keeps the transpose, which is
 * the inverse of a rotation, and compute multiplies it from the side chosen by prefix.
 */
#include "Orientation/RelativeAttitudeComputer.h"

RelativeAttitudeComputer::~RelativeAttitudeComputer() = default;

void RelativeAttitudeComputer::setReference(const double* ref, bool prefix)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            _s[3 * i + j] = ref[3 * j + i];
    _prefix = prefix;
}

void RelativeAttitudeComputer::compute(const double* m, double* out) const
{
    // out must not overlap m, whose elements are still read while out is written.
    const double* left = _prefix ? _s : m;
    const double* right = _prefix ? m : _s;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[3 * i + j] = left[3 * i] * right[j] + left[3 * i + 1] * right[3 + j] +
                             left[3 * i + 2] * right[6 + j];
}
