// Root sets of the designs: their capacity, their expansion into polynomials
// and the square root the band transformations take.
#include "Weft/Blocks/SignalProcessing/PoleZeroSet.h"
#include "WeftTest/ExpectFailure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using Weft::Blocks::PoleZeroSet;
using Root = PoleZeroSet::Root;

// Fills a root set to its capacity and past it, then feeds the polynomial expansion and the square
// root small cases with results known by hand. The last two tests keep their cases in a local
// struct and loop over them. Each turn here adds one pole and one zero, so both lists reach 512
// together and the next root of either kind must fail. The pole count is read after those
// failures, which shows that a refused pole was not stored.
TEST(PoleZeroSetTest, holdsAtMost512PolesAndZeros)
{
    PoleZeroSet set;
    for (std::size_t i = 0; i < PoleZeroSet::sCapacity; ++i)
    {
        set.addPole(Root(-1.0, 0.0));
        set.addZero(Root(0.0, 1.0));
    }
    WeftTest::expectFailure([&] { set.addPole(Root(-1.0, 0.0)); }, "Out of range",
                            "More than 512 poles");
    WeftTest::expectFailure([&] { set.addZero(Root(-1.0, 0.0)); }, "Out of range",
                            "More than 512 zeros");
    EXPECT_EQ(512u, set.getPoleCount());
    set.clear();
    EXPECT_EQ(0u, set.getPoleCount());
    EXPECT_EQ(0u, set.getZeroCount());
}

struct Expansion
{
    std::vector<Root> roots;
    // How many leading roots go into the product. With roots 2, 3, 5 and a count of 2 the 5 is
    // ignored: (x - 2)(x - 3) = 6 - 5x + x^2.
    std::size_t count;
    // Entry i belongs to x^i, so there are count + 1 entries, and no roots at all give the
    // constant 1.
    std::vector<Root> ascending;
};

TEST(PoleZeroSetTest, expandsTheFirstRootsInAscendingPowers)
{
    const Root j(0.0, 1.0);
    const std::vector<Expansion> expansions = {
        {{}, 0, {1.0}},
        {{Root(1.0, 0.0), Root(-1.0, 0.0)}, 2, {-1.0, 0.0, 1.0}},
        {{j, -j}, 2, {1.0, 0.0, 1.0}},
        {{Root(2.0, 0.0), Root(3.0, 0.0), Root(5.0, 0.0)}, 2, {6.0, -5.0, 1.0}},
        {{Root(1.0, 0.0), Root(1.0, 0.0), Root(1.0, 0.0)}, 3, {-1.0, 3.0, -3.0, 1.0}},
    };
    for (const Expansion& e : expansions)
        EXPECT_EQ(e.ascending, Weft::Blocks::expandRoots(e.roots, e.count));
}

struct SquareRoot
{
    Root z;
    Root root;
};

TEST(PoleZeroSetTest, principalSquareRootTakesItsSignFromTheImaginaryPart)
{
    const std::vector<SquareRoot> roots = {
        {Root(4.0, 0.0), Root(2.0, 0.0)},
        {Root(-4.0, 0.0), Root(0.0, 2.0)},
        // A negative zero is no negative imaginary part.
        {Root(-4.0, -0.0), Root(0.0, 2.0)},
        {Root(0.0, -2.0), Root(1.0, -1.0)},
        {Root(3.0, 4.0), Root(2.0, 1.0)},
        {Root(0.0, 0.0), Root(0.0, 0.0)},
    };
    for (const SquareRoot& r : roots)
    {
        const Root root = Weft::Blocks::principalSqrt(r.z);
        EXPECT_NEAR(r.root.real(), root.real(), 1e-15) << r.z;
        // Squaring the expected root gives z back: (1 - i)^2 = -2i.
        EXPECT_NEAR(r.root.imag(), root.imag(), 1e-15) << r.z;
    }
}

} // namespace
