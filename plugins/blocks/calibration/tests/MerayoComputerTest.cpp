// The Merayo computer called directly: the lower-triangular form of a gain,
// and outputs left alone by a failed run.
#include "CalibrationTestSupport.h"

#include "BlockTest/MatrixCompare.h"
#include "Weft/Blocks/Calibration/EllipsoidFit.h"
#include "Weft/Blocks/Calibration/MerayoComputer.h"

#include <gtest/gtest.h>

namespace
{

using namespace CalibrationTest;
using BlockTest::matrix;
using Weft::Blocks::EllipsoidFit;
using Weft::Blocks::MerayoComputer;

TEST(MerayoComputerTest, LowerTriangularFormKeepsTheNorms)
{
    const CvxMatrixXd upper = matrix(3, 3, {0.02, 0.003, -0.001, 0, 0.025, 0.002, 0, 0, 0.018});
    const CvxMatrixXd lower = EllipsoidFit::toLowerTriangular(upper);
    EXPECT_EQ(0.0, lower(0, 1));
    EXPECT_EQ(0.0, lower(0, 2));
    EXPECT_EQ(0.0, lower(1, 2));
    EXPECT_GT(lower.diagonal().minCoeff(), 0.0);
    // Equal products mean that both matrices give any vector the same norm, since the squared norm
    // of A x is x^T (A^T A) x. With the positive diagonal checked above, only one lower-triangular
    // matrix fits.
    EXPECT_TRUE(BlockTest::matricesMatch(upper.transpose() * upper, lower.transpose() * lower,
                                         BlockTest::within(1e-15)));
}

TEST(MerayoComputerTest, AFailedRunLeavesTheOutputsAlone)
{
    const CvxMatrixXd sphere = spherePoints(100, 50, Eigen::RowVector3d(10, -20, 30));
    CvxMatrixXd flat = sphere;
    // Every sample now has z = 5, so the points lie in one plane.
    flat.col(2).setConstant(5);
    // A code of 0 here stands for any failure: the run must not succeed, but which code it gives
    // is left open.
    const struct
    {
        const char* name;
        CvxMatrixXd samples;
        int code;
    } cases[] = {
        {"narrow", CvxMatrixXd::Ones(20, 2), MerayoComputer::NoData},
        {"eightRows", sphere.topRows(8), MerayoComputer::FitFailed},
        // A plane: no ellipsoid through it.
        {"flat", flat, 0},
    };
    MerayoComputer computer;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Values and sizes that no successful run would give. A failed run that only resized an
        // output would be noticed as well.
        CvxMatrixXd gain = matrix(1, 1, {7});
        CvxMatrixXd offset = matrix(1, 1, {8});
        double noise = 9;
        const int code = computer.compute(c.samples, gain, offset, noise);
        if (c.code != 0)
        {
            EXPECT_EQ(c.code, code);
        }
        EXPECT_NE(MerayoComputer::Success, code);
        EXPECT_TRUE(BlockTest::matricesMatch(matrix(1, 1, {7}), gain));
        EXPECT_TRUE(BlockTest::matricesMatch(matrix(1, 1, {8}), offset));
        EXPECT_EQ(9, noise);
    }
}

} // namespace
