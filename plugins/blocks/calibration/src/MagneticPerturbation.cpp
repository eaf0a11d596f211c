/*
 * Checks whether the squared norms of the latest three-component samples agree with one another.
 * updateMagneticPerturbation() counts the stored samples that lie in the current band; if too few
 * do, it derives a new band from their mean, returns 1 and enters phase 1. From there it returns
 * to 0 only once enough samples fit and are also spread widely enough. initMagneticPerturbation()
 * prepares the state for this.
 */
#include "Weft/Blocks/Calibration/MagneticPerturbation.h"

#include "Weft/Blocks/Calibration/PointSpread.h"

#include <cmath>

namespace Weft
{
namespace Blocks
{

namespace
{

const float SmallestMean = 0.0529f;
const float LargestMean = 8.065599f;

float squaredNorm(const MagneticPerturbationState::Entry& e)
{
    return e.x * e.x + e.y * e.y + e.z * e.z;
}

} // namespace

int initMagneticPerturbation(MagneticPerturbationState& state, float noise, float threshold)
{
    for (MagneticPerturbationState::Entry& e : state.samples)
        e = {0, 0, 0, 0};
    state.q = 0;
    state.index = 0;
    state.phase = 0;
    state.count = 0;
    state.lower = EmptyLower;
    state.upper = EmptyUpper;
    if (noise >= 0 && noise < 1)
    {
        state.status = 0;
        state.q = 2 * noise + 1;
        state.det = 0;
        state.threshold = threshold;
    }
    else
        state.q = 0.9f;
    return 0;
}

int updateMagneticPerturbation(MagneticPerturbationState& state, float x, float y, float z)
{
    const int size = MagneticPerturbationState::Size;
    const MagneticPerturbationState::Entry& last = state.samples[state.index];
    // A sample is dropped only if all three axes moved by less than 0.1; the last status is then
    // repeated.
    if (std::fabs(x - last.x) < 0.1f && std::fabs(y - last.y) < 0.1f &&
        std::fabs(z - last.z) < 0.1f)
        return state.status;
    state.index = (state.index + 1) % size;
    MagneticPerturbationState::Entry& entry = state.samples[state.index];
    entry.x = x;
    entry.y = y;
    entry.z = z;
    const float n = squaredNorm(entry);
    entry.inBand = state.lower < n && n < state.upper ? 1 : 0;
    if (state.count < size)
    {
        ++state.count;
        state.status = 0;
        return 2;
    }
    int inliers = 0;
    for (const MagneticPerturbationState::Entry& e : state.samples)
        inliers += e.inBand;
    // Needs more than ten samples inside the band for each one outside.
    if (inliers > 10 * (size - inliers))
    {
        if (state.phase == 1)
        {
            state.det = covarianceDeterminant(state.samples);
            // The phase stays 1 here, so the determinant is computed again for the next sample
            // that fits.
            if (state.threshold > state.det)
            {
                state.status = 2;
                return 2;
            }
            state.phase = 0;
        }
        state.status = 0;
        return 0;
    }
    float sum = 0;
    for (const MagneticPerturbationState::Entry& e : state.samples)
        sum += squaredNorm(e);
    const float mean = sum / static_cast<float>(size);
    // The band is a ratio around the mean: noise 0.05 gives q = 1.1 and factor 1.21, so a mean of
    // 1 yields about 0.826 to 1.21.
    const float factor = state.q * state.q;
    float lo = mean / factor;
    float hi = mean * factor;
    if (lo < SmallestMean || hi > LargestMean)
    {
        lo = EmptyLower;
        hi = EmptyUpper;
    }
    state.lower = lo;
    state.upper = hi;
    // The marks were made against the old band. Judging every sample again lets the next call
    // count them all against the new one.
    for (MagneticPerturbationState::Entry& e : state.samples)
    {
        const float en = squaredNorm(e);
        e.inBand = lo < en && en < hi ? 1 : 0;
    }
    state.phase = 1;
    state.status = 1;
    return 1;
}

} // namespace Blocks
} // namespace Weft
