// What the online magnetometer estimators share about their stored points,
// in single precision as they compute.
#pragma once

namespace Weft
{
namespace Blocks
{

// The band of squared norms before any point is stored: no value lies in it.
constexpr float EmptyLower = 1e10f;
constexpr float EmptyUpper = -1e10f;

// entries: N records with float x, y, z.
template <class Entry, int N> float covarianceDeterminant(const Entry (&entries)[N])
{
    float sx = 0, sy = 0, sz = 0, sxx = 0, syy = 0, szz = 0, sxy = 0, sxz = 0, syz = 0;
    for (const Entry& e : entries)
    {
        sx += e.x;
        sy += e.y;
        sz += e.z;
        sxx += e.x * e.x;
        syy += e.y * e.y;
        szz += e.z * e.z;
        sxy += e.x * e.y;
        sxz += e.x * e.z;
        syz += e.y * e.z;
    }
    const float unbiased = 1.0f / static_cast<float>(N - 1);
    const float means = 1.0f / static_cast<float>(N * (N - 1));
    const float cxx = sxx * unbiased - sx * sx * means;
    const float cyy = syy * unbiased - sy * sy * means;
    const float czz = szz * unbiased - sz * sz * means;
    const float cxy = sxy * unbiased - sx * sy * means;
    const float cxz = sxz * unbiased - sx * sz * means;
    const float cyz = syz * unbiased - sy * sz * means;
    return 2 * cxy * cxz * cyz + cxx * cyy * czz - czz * cxy * cxy - cyy * cxz * cxz -
           cxx * cyz * cyz;
}

} // namespace Blocks
} // namespace Weft
