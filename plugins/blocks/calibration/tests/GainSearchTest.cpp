// The two searches on problems that record every point they are asked for.
#include "Weft/Blocks/Calibration/GainSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{

using Weft::Blocks::GainSearchProblem;
using Weft::Blocks::MinimizerSettings;
using Point = Eigen::RowVector3d;

class TracedProblem : public GainSearchProblem
{
public:
    explicit TracedProblem(std::function<double(const Point&)> f) : _f(std::move(f)) {}
    double criterion(const Point& p) const override
    {
        asked.push_back(p);
        return _f(p);
    }
    double quality(double f) const override { return -f; }
    Point outOfBoxParameters() const override { return Point(7, 8, 9); }
    double outOfBoxQuality() const override { return 42.0; }

    mutable std::vector<Point> asked;

private:
    std::function<double(const Point&)> _f;
};

struct Result
{
    bool found;
    Point parameters;
    double quality;
};

Result multiCube(const TracedProblem& problem, const MinimizerSettings& settings)
{
    CvxMatrixXd p;
    double q = 0.0;
    const bool found = Weft::Blocks::searchMultiCube(problem, settings, p, q);
    EXPECT_EQ(1, p.rows());
    EXPECT_EQ(3, p.cols());
    return {found, p, q};
}

Result amoeba(const TracedProblem& problem, const MinimizerSettings& settings)
{
    CvxMatrixXd p;
    double q = 0.0;
    const bool found = Weft::Blocks::searchAmoeba(problem, settings, p, q);
    return {found, p, q};
}

double bowl(const Point& p, const Point& centre)
{
    return (p - centre).squaredNorm();
}

constexpr double H = 1.05;
constexpr double L = 0.95;

TEST(MultiCubeTest, FirstLevelOrderAndTies)
{
    // Flat: every later point ties with the first, which stays the best.
    TracedProblem flat([](const Point&) { return 3.0; });
    const Result r = multiCube(flat, MinimizerSettings{});
    ASSERT_GE(flat.asked.size(), 125u);
    const double d = 0.3 * 0.25;
    for (int i = 0; i < 125; ++i)
    {
        SCOPED_TRACE(i);
        // p2 fastest, p0 slowest, from c - 2d upwards.
        EXPECT_NEAR(1.0 - 2 * d + d * (i / 25), flat.asked[i][0], 1e-12);
        EXPECT_NEAR(1.0 - 2 * d + d * (i / 5 % 5), flat.asked[i][1], 1e-12);
        EXPECT_NEAR(1.0 - 2 * d + d * (i % 5), flat.asked[i][2], 1e-12);
    }
    EXPECT_TRUE(r.found);
    EXPECT_TRUE(r.parameters.isApprox(Point::Constant(0.85), 1e-12));
    EXPECT_EQ(-3.0, r.quality);

    // The second level around the first one's centre, with the defaults:
    // the fifth value per axis falls past c + 2d, so four.
    int call = 0;
    TracedProblem centred([&call](const Point&) { return call++ == 62 ? 0.5 : 1.0; });
    const Result c = multiCube(centred, MinimizerSettings{});
    const std::vector<Point>& a = centred.asked;
    ASSERT_GE(a.size(), 125u + 65u);
    const double d2 = 0.3 * 0.25 * 0.5;
    EXPECT_NEAR(1.0 - 2 * d2, a[125][2], 1e-12);
    EXPECT_NEAR(1.0 + d2, a[128][2], 1e-12);
    EXPECT_NEAR(1.0 - 2 * d2, a[129][2], 1e-12);
    EXPECT_NEAR(1.0 - d2, a[129][1], 1e-12);
    EXPECT_TRUE(a[125 + 63].isApprox(Point::Constant(1.0 + d2), 1e-12));
    // The third level starts with half the step.
    EXPECT_TRUE(a[125 + 64].isApprox(Point::Constant(1.0 - d2), 1e-12));
    // Seven levels, and best and bestPoint carry over.
    EXPECT_EQ(a[62], c.parameters);
    EXPECT_EQ(-0.5, c.quality);
}

TEST(MultiCubeTest, BoxEdges)
{
    MinimizerSettings equal;
    equal.minGain = equal.maxGain = 1.2;
    TracedProblem a([](const Point& p) { return p.sum(); });
    const Result r = multiCube(a, equal);
    EXPECT_TRUE(a.asked.empty());
    EXPECT_TRUE(r.found);
    EXPECT_EQ(Point::Constant(1.2), r.parameters);
    EXPECT_EQ(-1e99, r.quality);

    MinimizerSettings reversed;
    reversed.minGain = 2.0;
    reversed.maxGain = 1.0;
    TracedProblem b([](const Point& p) { return p.sum(); });
    const Result s = multiCube(b, reversed);
    EXPECT_TRUE(b.asked.empty());
    EXPECT_TRUE(s.found);
    EXPECT_EQ(Point::Constant(1.5), s.parameters);

    // A minimum outside the box: MultiCube walks past the edge and says so.
    TracedProblem outside([](const Point& p) { return bowl(p, Point::Constant(2.0)); });
    const Result o = multiCube(outside, MinimizerSettings{});
    EXPECT_TRUE(o.found);
    EXPECT_GT(o.parameters.minCoeff(), 1.15);

    // A resolution too small for the grid to move still ends.
    MinimizerSettings tiny;
    tiny.gainResolution = 1e-300;
    TracedProblem t([](const Point& p) { return bowl(p, Point(1.01, 0.99, 1.02)); });
    const Result f = multiCube(t, tiny);
    EXPECT_TRUE(f.parameters.isApprox(Point(1.01, 0.99, 1.02), 1e-12));
    EXPECT_LT(t.asked.size(), 125u * 64u);
}

// Linear: the sorted order is known, and the reflection of the worst vertex
// beats the best, so the search expands.
TEST(AmoebaTest, SortAndExpansion)
{
    MinimizerSettings two;
    two.maxNbIteration = 2;
    TracedProblem linear([](const Point& p) { return p[0] + 2 * p[1] + 4 * p[2]; });
    const Result r = amoeba(linear, two);
    const std::vector<Point> expected = {
        Point(H, H, H), Point(L, L, H), Point(L, H, L), Point(H, L, L),
        // 2G - W, then 3G - 2W, W = (H, H, H).
        Point::Constant(2.0 * (H + 2 * L) / 3 - H), Point::Constant((H + 2 * L) - 2 * H)};
    ASSERT_EQ(expected.size(), linear.asked.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(expected[i].isApprox(linear.asked[i], 1e-12)) << i;
    // The budget ran out after the expansion replaced the worst vertex:
    // that better vertex is not returned, the sorted best is.
    EXPECT_TRUE(r.found);
    EXPECT_TRUE(r.parameters.isApprox(Point(H, L, L), 1e-15));
    EXPECT_NEAR(-(H + 6 * L), r.quality, 1e-12);
}

TEST(AmoebaTest, ContractionAndShrink)
{
    MinimizerSettings two;
    two.maxNbIteration = 2;
    two.stdResolution = 0.0;
    // Best at V0; every point outside the start cube is penalised, so the
    // reflection is worse than every vertex, and the inside contraction
    // towards W = V3 improves on it.
    TracedProblem contracting(
        [](const Point& p)
        {
            const bool outside = (p.array() < L - 1e-9).any() || (p.array() > H + 1e-9).any();
            return bowl(p, Point::Constant(H)) + (outside ? 1.0 : 0.0);
        });
    amoeba(contracting, two);
    ASSERT_EQ(6u, contracting.asked.size());
    const Point g((H + 2 * L) / 3, (2 * H + L) / 3, (2 * H + L) / 3);
    const Point w(H, L, L);
    EXPECT_TRUE(contracting.asked[4].isApprox(2 * g - w, 1e-12));
    EXPECT_TRUE(contracting.asked[5].isApprox((w + g) * 0.5, 1e-12));

    // Nothing but V0 is good: contraction fails, the three others shrink
    // towards V0 in order.
    TracedProblem shrinking([](const Point& p) { return p == Point(H, H, H) ? 0.0 : 1.0; });
    amoeba(shrinking, two);
    ASSERT_EQ(9u, shrinking.asked.size());
    EXPECT_TRUE(shrinking.asked[6].isApprox(Point((L + H) / 2, (L + H) / 2, H), 1e-15));
    EXPECT_TRUE(shrinking.asked[7].isApprox(Point((L + H) / 2, H, (L + H) / 2), 1e-15));
    EXPECT_TRUE(shrinking.asked[8].isApprox(Point(H, (L + H) / 2, (L + H) / 2), 1e-15));

    // A not-a-number reflection goes to the contraction too.
    TracedProblem nan([](const Point& p) { return p[0] < 0.93 ? NAN : p.sum(); });
    amoeba(nan, two);
    EXPECT_EQ(6u, nan.asked.size());
}

TEST(AmoebaTest, BudgetBoxAndConvergence)
{
    MinimizerSettings one;
    one.maxNbIteration = 1;
    TracedProblem first([](const Point& p) { return p.sum(); });
    const Result r = amoeba(first, one);
    EXPECT_EQ(4u, first.asked.size());
    EXPECT_TRUE(r.found);
    EXPECT_EQ(Point::Constant(H), r.parameters);
    EXPECT_NEAR(-3 * H, r.quality, 1e-15);

    MinimizerSettings equal;
    equal.minGain = equal.maxGain = 1.2;
    TracedProblem flat([](const Point& p) { return p.sum(); });
    const Result e = amoeba(flat, equal);
    EXPECT_EQ(4u, flat.asked.size());
    EXPECT_TRUE(e.found);
    EXPECT_EQ(Point::Constant(1.2), e.parameters);

    MinimizerSettings reversed;
    reversed.minGain = 1.15;
    reversed.maxGain = 0.85;
    TracedProblem any([](const Point& p) { return bowl(p, Point::Ones()); });
    const Result rv = amoeba(any, reversed);
    EXPECT_FALSE(rv.found);
    EXPECT_EQ(Point(7, 8, 9), rv.parameters);
    EXPECT_EQ(42.0, rv.quality);

    TracedProblem outside([](const Point& p) { return bowl(p, Point::Constant(2.0)); });
    const Result o = amoeba(outside, MinimizerSettings{});
    EXPECT_FALSE(o.found);
    EXPECT_EQ(Point(7, 8, 9), o.parameters);

    const Point target(1.04, 0.97, 1.08);
    TracedProblem inside([&](const Point& p) { return bowl(p, target); });
    MinimizerSettings fine;
    fine.stdResolution = 1e-6;
    fine.gainResolution = 1e-7;
    const Result i = amoeba(inside, fine);
    EXPECT_TRUE(i.found);
    EXPECT_LT((i.parameters - target).norm(), 1e-5);
}

TEST(MinimizerSettingsTest, UnboundedSettings)
{
    const std::vector<std::pair<MinimizerSettings, std::string>> cases = {
        {{0.85, 1.15, 0.001, 0.005, 200}, ""},
        {{NAN, 1.15, 0.001, 0.005, 200}, "minGain"},
        {{0.85, INFINITY, 0.001, 0.005, 200}, "maxGain"},
        {{0.85, 1.15, 0.0, 0.005, 200}, "gainResolution"},
        {{0.85, 1.15, NAN, 0.005, 200}, "gainResolution"},
        {{0.85, 1.15, 0.001, 0.005, 0}, "maxNbIteration"},
    };
    for (const auto& [settings, name] : cases)
        EXPECT_EQ(name, settings.unboundedSetting());
}

} // namespace
