/*
 * Estimates the centre of the sphere that three-component samples lie on, taking one sample per
 * call and spreading the work over many calls. In phase 1 the centre is moved using one fifth of
 * the ring buffer at a time; phase 2 then measures the distances to it and sets a band around
 * their root mean square. When samples inside the band outnumber the others by more than ten to
 * one, the centre is validated and phase 0 holds it until the ratio fails. initMagProjPlane() has
 * to run before the first update.
 */
#include "Weft/Blocks/Calibration/MagProjPlane.h"

#include "Weft/Blocks/Calibration/PointSpread.h"

#include <algorithm>
#include <cmath>

namespace Weft
{
namespace Blocks
{

namespace
{

using Entry = MagProjPlaneState::Entry;
const int Size = MagProjPlaneState::Size;
const int Fifths = 5;
// The limits apply to a squared distance, so they confine the radius to about 0.23 to 2.84.
const float SmallestMeanSq = 0.0529f;
const float LargestMeanSq = 8.065599f;
const float SmallestRange = 0.5f;
const float SmallestDeterminant = 0.0001f;

// Clears the inBand marks too, so callers must also set inliers to 0 to keep the count matched.
void clearEntries(MagProjPlaneState& state)
{
    for (Entry& e : state.samples)
        e = {0, 0, 0, 0, 0};
}

float squaredDistance(float cx, float cy, float cz, const Entry& e)
{
    const float dx = cx - e.x, dy = cy - e.y, dz = cz - e.z;
    return dx * dx + dy * dy + dz * dz;
}

// Sets the band around the root mean square of the distance pass.
int endDistancePass(MagProjPlaneState& state)
{
    state.meanSq = state.sum / static_cast<float>(Size);
    float lo = EmptyLower, hi = EmptyUpper;
    if (!(state.meanSq < SmallestMeanSq || state.meanSq > LargestMeanSq))
    {
        const float r = std::sqrt(state.meanSq);
        // The band is kept in squared units to match d2. With r = 1 and noise = 0.05, o is 0.1 and
        // the band runs from 0.81 to 1.21.
        const float o = 2 * state.noise;
        lo = (r - o) * (r - o);
        hi = (r + o) * (r + o);
    }
    state.lower = lo;
    state.upper = hi;
    state.inliers = 0;
    for (Entry& e : state.samples)
    {
        e.inBand = lo < e.d2 && e.d2 < hi ? 1 : 0;
        state.inliers += e.inBand;
    }
    state.step = 0;
    state.phase = 1;
    return 3;
}

// Handles entries step, step + 5, step + 10 and so on. After five calls step equals Fifths, which
// makes updateMagProjPlane() call endDistancePass() next.
int distanceStep(MagProjPlaneState& state)
{
    float total = 0;
    for (int j = state.step; j < Size; j += Fifths)
    {
        Entry& e = state.samples[j];
        e.d2 = squaredDistance(state.cx, state.cy, state.cz, e);
        total += e.d2;
    }
    ++state.step;
    state.sum += total;
    return 4;
}

// 0 with the centre written when the samples are spread, else 7.
int validate(MagProjPlaneState& state, float centreOut[3])
{
    float minimum[3] = {state.samples[0].x, state.samples[0].y, state.samples[0].z};
    float maximum[3] = {minimum[0], minimum[1], minimum[2]};
    for (const Entry& e : state.samples)
    {
        const float v[3] = {e.x, e.y, e.z};
        for (int a = 0; a < 3; ++a)
        {
            minimum[a] = std::min(minimum[a], v[a]);
            maximum[a] = std::max(maximum[a], v[a]);
        }
    }
    for (int a = 0; a < 3; ++a)
        if (maximum[a] - minimum[a] < SmallestRange)
            return 7;
    // Catches flat sets that pass the range test: samples on a tilted plane can span all three
    // axes and still have a covariance determinant of 0.
    if (covarianceDeterminant(state.samples) < SmallestDeterminant)
        return 7;
    // Reached only on success. After a 7 the phase stays 1, so the next accepted sample can be
    // validated again.
    state.phase = 0;
    centreOut[0] = state.cx;
    centreOut[1] = state.cy;
    centreOut[2] = state.cz;
    return 0;
}

int projectionStep(MagProjPlaneState& state, const float q[3])
{
    // Also leaves phase 0, so a centre that no longer fits the samples is worked on again.
    state.phase = 1;
    const float c[3] = {state.cx, state.cy, state.cz};
    float s[3] = {0, 0, 0};
    int n = 0;
    for (int j = state.step; j < Size; j += Fifths)
    {
        const Entry& p = state.samples[j];
        const float pj[3] = {p.x, p.y, p.z};
        float d[3];
        float a = 0;
        for (int k = 0; k < 3; ++k)
        {
            d[k] = q[k] - pj[k];
            a += d[k] * d[k];
        }
        // Skips samples within 0.2 of q. The buffer already holds q itself, whose a of 0 would
        // otherwise be a divisor below.
        if (a <= 0.04f)
            continue;
        ++n;
        float dot = 0;
        for (int k = 0; k < 3; ++k)
            dot += (c[k] - pj[k]) * d[k];
        // Moves the centre onto the plane halfway between sample and q, where a sphere's centre
        // must lie if both are on its surface. Along one axis, with sample 0, q 2 and centre 0.5:
        // a = 4, dot = 1, t = 0.25, and the shift of 0.5 reaches the midpoint 1.
        const float t = 0.5f - dot / a;
        for (int k = 0; k < 3; ++k)
            s[k] += t * d[k];
    }
    // Advanced before the test on n, so a fifth with too few usable samples is passed over and the
    // centre left alone.
    state.step = (state.step + 1) % Fifths;
    if (n <= 4)
        return 6;
    const float inverse = 1.0f / static_cast<float>(n);
    state.cx = c[0] + s[0] * inverse;
    state.cy = c[1] + s[1] * inverse;
    state.cz = c[2] + s[2] * inverse;
    if (state.step != 0)
        return 4;
    // All five fifths have been visited, so the distance pass starts from a cleared sum.
    state.sum = 0;
    state.phase = 2;
    state.step = 0;
    return 4;
}

} // namespace

void initMagProjPlane(MagProjPlaneState& state, float noise, const float centre[3])
{
    clearEntries(state);
    state.noise = noise;
    state.index = 0;
    state.cx = centre[0];
    state.cy = centre[1];
    state.cz = centre[2];
    state.count = 0;
    state.inliers = 0;
    state.phase = 0;
    state.lower = EmptyLower;
    state.upper = EmptyUpper;
    state.step = 0;
    state.sum = 0;
    state.meanSq = 1.0f;
}

// Keeps the centre, the noise and the band, unlike initMagProjPlane(). Phase 1 makes a refilled
// buffer go through validate() before the centre is reported again.
void resetMagProjPlane(MagProjPlaneState& state)
{
    clearEntries(state);
    state.count = 0;
    state.inliers = 0;
    state.step = 0;
    state.index = 0;
    state.phase = 1;
}

// Returns 0 when centreOut was written, 1 when the validated centre still fits, 2 for a sample too
// close to the last, 3 at the end of a distance pass, 4 after a step of either pass, 5 while the
// buffer fills, 6 when too few samples were far enough from q, and 7 when the spread is too small.
int updateMagProjPlane(MagProjPlaneState& state, const float q[3], float centreOut[3])
{
    const Entry& last = state.samples[state.index];
    const float moved =
        std::fabs(q[0] - last.x) + std::fabs(q[1] - last.y) + std::fabs(q[2] - last.z);
    if (moved < 0.1f)
        return 2;
    state.index = (state.index + 1) % Size;
    Entry& entry = state.samples[state.index];
    entry.x = q[0];
    entry.y = q[1];
    entry.z = q[2];
    // The new sample's inBand mark is not set here; endDistancePass() marks and counts the whole
    // buffer afresh.
    if (state.phase == 2)
        return state.step == Fifths ? endDistancePass(state) : distanceStep(state);

    const float d2 = squaredDistance(state.cx, state.cy, state.cz, entry);
    const int inBand = state.lower < d2 && d2 < state.upper ? 1 : 0;
    // entry.inBand still belongs to the overwritten sample, so the difference updates the count
    // without a scan. It has to be read before the next line replaces it.
    state.inliers += inBand - entry.inBand;
    entry.inBand = inBand;
    if (state.count < Size)
    {
        ++state.count;
        return 5;
    }
    if (state.inliers > 10 * (Size - state.inliers))
        return state.phase == 1 ? validate(state, centreOut) : 1;
    return projectionStep(state, q);
}

float getMagProjPlaneMeanSquare(const MagProjPlaneState& state)
{
    return state.meanSq;
}

} // namespace Blocks
} // namespace Weft
