// The inclinometer, compass and change-of-basis blocks.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PassTable.h"
#include "OrientationTestConstants.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <cmath>

namespace
{

using namespace OrientationTest;

using BlockTest::m;
using BlockTest::matrix;
using BlockTest::none;
using BlockTest::Pass;

const BlockTest::Match VeryClose = BlockTest::within(1e-15);

TEST(InclinometerBlockTest, PitchAndRollToTheHorizontalPlane)
{
    const auto tilt = [](double t, std::initializer_list<double> a, double pitch, double roll) {
        return Pass{{{"3a", m(a), t}}, {{"pitch", m({pitch}), t}, {"roll", m({roll}), t}}};
    };
    const std::vector<BlockTest::Case> cases = {
        {"angles",
         "FilterInclinometer",
         {},
         {tilt(1, {0, 0, 1}, 0, 0), tilt(2, {-1, 0, 0}, Pi / 2, 0), tilt(3, {0, 1, 1}, 0, Pi / 4),
          // Roll is the elevation of y, not atan2(y, z).
          tilt(4, {1, 1, 0}, -Pi / 4, Pi / 4),
          Pass{{{"3a", matrix(3, 1, {0, 0, 2}), 5}}, {{"pitch", m({0}), 5}, {"roll", m({0}), 5}}},
          Pass{{{"3a", m({0, 1}), 6}}, {none("pitch"), none("roll")}},
          // The misshaped value was consumed: nothing is left for this pass.
          Pass{{}, {none("pitch"), none("roll")}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases, VeryClose);
    BlockTest::TestedBlock& block = harness.create("FilterInclinometer");
    EXPECT_TRUE(BlockTest::matricesMatch(m({0}), block.heldValue("pitch")));
    EXPECT_TRUE(BlockTest::matricesMatch(m({0}), block.heldValue("roll")));
}

TEST(CompassBlockTest, HeadingElevationAndNorm)
{
    const auto field = [](double t, const CvxMatrixXd& v, const CvxMatrixXd& out) {
        return Pass{{{"inMag", v, t}}, {{"out", out, t}}};
    };
    const std::vector<BlockTest::Case> cases = {
        {"angles",
         "FilterCompass",
         {},
         {field(1, m({1, 0, 0}), m({0, 0, 1})), field(2, m({0, -1, 0}), m({Pi / 2, 0, 1})),
          field(3, m({0, 0, 2}), m({0, Pi / 2, 2})), field(4, m({0, 0, 0}), m({0, 0, 0})),
          field(5, m({3, 4, 0, 99}), m({std::atan2(-4, 3), 0, 5})),
          // Two rows of three: the first row only.
          field(6, matrix(2, 3, {0, 1, 0, 7, 7, 7}), m({-Pi / 2, 0, 1})),
          Pass{{{"inMag", matrix(3, 1, {1, 0, 0}), 7}}, {none("out")}},
          Pass{{{"inMag", m({1, 0}), 8}}, {none("out")}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases, VeryClose);
}

TEST(ChangeOfBasisBlockTest, MatrixInTheLastBasis)
{
    const CvxMatrixXd x = matrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 10});
    const CvxMatrixXd x2 = matrix(3, 3, {0, 1, 0, 2, 0, 3, 0, 0, 4});
    const CvxMatrixXd p = Eigen::AngleAxisd(Pi / 2, Eigen::Vector3d::UnitZ()).toRotationMatrix();
    const CvxMatrixXd q = Eigen::AngleAxisd(0.3, Eigen::Vector3d(1, 2, 2) / 3).toRotationMatrix();
    const CvxMatrixXd pRow = Eigen::Map<const CvxMatrixXd>(p.data(), 1, 9);
    const CvxMatrixXd xColumn = Eigen::Map<const CvxMatrixXd>(x.data(), 9, 1);
    const std::vector<BlockTest::Case> cases = {
        {"basisStaysInForce",
         "FilterChangeOfBasis",
         {},
         {Pass{{{"input matrix", x, 1}}, {{"output matrix", x, 1}}},
          Pass{{{"Change-Of-Basis", p, 2}, {"input matrix", x, 3}},
               {{"output matrix", p.transpose() * x * p, 3}}},
          Pass{{{"input matrix", x2, 4}}, {{"output matrix", p.transpose() * x2 * p, 4}}},
          Pass{{{"Change-Of-Basis", q, 5}, {"input matrix", x2, 5}},
               {{"output matrix", q.transpose() * x2 * q, 5}}},
          Pass{{{"input matrix", m({1, 2, 3}), 6}}, {none("output matrix")}}}},
        // Nine elements of any shape are read row-major as 3x3.
        {"nineElementShapes",
         "FilterChangeOfBasis",
         {},
         {Pass{{{"Change-Of-Basis", pRow, 1}, {"input matrix", xColumn, 1}},
               {{"output matrix", p.transpose() * x * p, 1}}}}},
        // A basis that cannot chain with a 3x3 input is ignored, also before
        // any usable one.
        {"misshapedBasisIgnored",
         "FilterChangeOfBasis",
         {},
         {Pass{{{"Change-Of-Basis", matrix(2, 2, {0, 1, 1, 0}), 1}, {"input matrix", x, 1}},
               {{"output matrix", x, 1}}},
          Pass{{{"Change-Of-Basis", p, 2}, {"input matrix", x, 2}},
               {{"output matrix", p.transpose() * x * p, 2}}},
          Pass{{{"Change-Of-Basis", matrix(2, 3, {1, 0, 0, 0, 1, 0}), 3}, {"input matrix", x2, 3}},
               {{"output matrix", p.transpose() * x2 * p, 3}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases, BlockTest::within(1e-14));

    BlockTest::TestedBlock& block = harness.create("FilterChangeOfBasis");
    EXPECT_TRUE(
        BlockTest::matricesMatch(CvxMatrixXd::Zero(3, 3), block.heldValue("output matrix")));
    EXPECT_EQ(block.get("Orthonormal Change Of Basis"), "1");
}

} // namespace
