// Detection of a perturbed magnetic field: the last 50 distinct samples, a
// band for the squared field norm estimated from them, and, after each new
// band, a test that the samples are spread in space. Single precision
// throughout: the band limits are single-precision constants and the codes
// depend on them.
#pragma once

namespace Weft
{
namespace Blocks
{

struct MagneticPerturbationState
{
    static constexpr int Size = 50;
    struct Entry
    {
        float x, y, z;
        int inBand;
    };
    Entry samples[Size];
    int index;
    float q;
    float det;
    float threshold;
    int count;
    float lower, upper;
    int phase;
    int status;
};

// Empties the buffer and the band. A noise outside [0, 1) makes every band
// empty and keeps the status, determinant and threshold. Returns 0.
int initMagneticPerturbation(MagneticPerturbationState& state, float noise, float threshold);

// 0 stable, 1 a new band was estimated, 2 warm-up or samples not spread.
int updateMagneticPerturbation(MagneticPerturbationState& state, float x, float y, float z);

} // namespace Blocks
} // namespace Weft
