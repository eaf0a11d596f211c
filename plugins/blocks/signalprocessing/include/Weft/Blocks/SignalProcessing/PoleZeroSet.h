// The poles and zeros of one filter design, in the s- or z-plane, in the
// order the design steps list them.
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

namespace Weft
{
namespace Blocks
{

class PoleZeroSet
{
public:
    using Root = std::complex<double>;

    // Room for far more than the largest design (20 poles and 20 zeros).
    static constexpr std::size_t sCapacity = 512;

    PoleZeroSet();

    // Poco::RangeException beyond the capacity.
    void addPole(const Root& pole);
    void addZero(const Root& zero);
    void clear();

    std::vector<Root>& poles() { return _poles; }
    std::vector<Root>& zeros() { return _zeros; }
    const std::vector<Root>& poles() const { return _poles; }
    const std::vector<Root>& zeros() const { return _zeros; }
    std::size_t getPoleCount() const { return _poles.size(); }
    std::size_t getZeroCount() const { return _zeros.size(); }

private:
    std::vector<Root> _poles;
    std::vector<Root> _zeros;
};

// The product of (z - root) over the first count roots, in ascending powers
// of z (leading-first, the same numbers are the product of (1 - root / z)).
std::vector<PoleZeroSet::Root> expandRoots(const std::vector<PoleZeroSet::Root>& roots,
                                           std::size_t count);

// The principal square root, with a negative radicand of either part read as
// 0 and the sign of the imaginary part taken from z's (a -0.0 counts as 0).
PoleZeroSet::Root principalSqrt(const PoleZeroSet::Root& z);

} // namespace Blocks
} // namespace Weft
