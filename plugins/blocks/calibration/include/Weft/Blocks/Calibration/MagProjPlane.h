// Online estimate of the centre and radius of the sphere on which
// magnetometer samples lie: the last 50 distinct samples, a band for their
// squared distance to the centre, and, when too many leave it, steps that
// project the centre onto the bisector planes between the newest sample and
// the stored ones. Single precision throughout: the band limits are
// single-precision constants and the codes depend on them.
#pragma once

namespace Weft
{
namespace Blocks
{

struct MagProjPlaneState
{
    static constexpr int Size = 50;
    struct Entry
    {
        float x, y, z;
        int inBand;
        float d2;
    };
    Entry samples[Size];
    int index;
    float cx, cy, cz;
    float lower, upper;
    int count;
    int inliers;
    // 0 tracking, 1 correcting, 2 distance pass.
    int phase;
    int step;
    float sum;
    float meanSq;
    float noise;
};

// Empty buffer and band, the centre given.
void initMagProjPlane(MagProjPlaneState& state, float noise, const float centre[3]);
// Forgets the samples and starts correcting; centre and band stay.
void resetMagProjPlane(MagProjPlaneState& state);
// Status 0 to 7; writes centreOut only for 0 (centre validated).
int updateMagProjPlane(MagProjPlaneState& state, const float q[3], float centreOut[3]);
float getMagProjPlaneMeanSquare(const MagProjPlaneState& state);

} // namespace Blocks
} // namespace Weft
