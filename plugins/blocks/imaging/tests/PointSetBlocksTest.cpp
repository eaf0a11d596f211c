// Transforms computed and applied, rotations converted and points moved to
// and from homogeneous coordinates, pass by pass.
#include "ImagingTest/ImagePassTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace ImagingTest;

// Two rows of three, as OpenCV has affine matrices: the linear part in the first two columns and
// the shift in the third.
const cv::Mat identityAffine = d(2, 3, {1, 0, 0, 0, 1, 0});

// One pass with all four inputs at the same time. An empty expected means that the pass must send
// no matrix.
ImagePass affinePass(const cv::Mat& translation, const cv::Mat& angle, const cv::Mat& scale,
                     const cv::Mat& centre, std::optional<cv::Mat> expected, double time)
{
    ImageExpect expect =
        expected ? ImageExpect{"AffineMatrix", *expected} : nothing("AffineMatrix");
    return {{{"TranslationPixel", translation, time},
             {"RollAngleDeg", angle, time},
             {"Scale", scale, time},
             {"RotationCenter", centre, time}},
            {expect}};
}

// The matrix scales and turns about the centre c and then adds the translation t. Without a turn,
// the shift is c - s * c + t for scale s, so at scale 1 the centre has no effect.
TEST(PointSetBlocksTest, AffineTransformFromItsParameters)
{
    const cv::Mat zero = d(1, 1, {0});
    const cv::Mat one = d(1, 1, {1});
    const cv::Mat noShift = d(1, 2, {0, 0});
    // Half size about (10, 20) gives shifts of 10 - 5 + 1 = 6 and 20 - 10 + 0 = 10. In
    // otherElementTypes, scale 2 about (1, 1) with translation (-3, 2) gives 1 - 2 - 3 = -4 and 1
    // - 2 + 2 = 1, whatever element types the inputs have. In wrongSizesDropAllFour the second
    // pass feeds a good translation alone: it would give a matrix if the other three inputs of the
    // first pass had been kept.
    const std::vector<ImageCase> cases = {
        {"identity",
         "FilterImagingComputeAffineTransformation",
         {},
         {affinePass(noShift, zero, one, d(1, 2, {40, -7}), identityAffine, 1.0),
          affinePass(d(1, 2, {10, 5}), zero, one, d(1, 2, {3, 3}), d(2, 3, {1, 0, 10, 0, 1, 5}),
                     2.0),
          // Half size about (10, 20), then 1 to the right.
          affinePass(d(1, 2, {1, 0}), zero, d(1, 1, {0.5}), d(1, 2, {10, 20}),
                     d(2, 3, {0.5, 0, 6, 0, 0.5, 10}), 3.0)}},
        {"otherElementTypes",
         "FilterImagingComputeAffineTransformation",
         {},
         {affinePass(image(1, 2, CV_8UC1, {10, 5}), image(1, 1, CV_8UC1, {0}),
                     image(1, 1, CV_32FC1, {1}), image(1, 2, CV_16SC1, {-4, 9}),
                     d(2, 3, {1, 0, 10, 0, 1, 5}), 1.0),
          affinePass(image(1, 2, CV_32SC1, {-3, 2}), image(1, 1, CV_8SC1, {0}),
                     image(1, 1, CV_8UC1, {2}), image(1, 2, CV_32FC1, {1, 1}),
                     d(2, 3, {2, 0, -4, 0, 2, 1}), 2.0)}},
        {"wrongSizesDropAllFour",
         "FilterImagingComputeAffineTransformation",
         {},
         {affinePass(d(2, 1, {10, 5}), zero, one, noShift, std::nullopt, 1.0),
          {{{"TranslationPixel", noShift, 2.0}}, {nothing("AffineMatrix")}},
          affinePass(noShift, d(1, 2, {0, 0}), one, noShift, std::nullopt, 3.0),
          affinePass(noShift, zero, one, d(1, 3, {0, 0, 0}), std::nullopt, 4.0),
          affinePass(noShift, zero, cv::Mat(), noShift, std::nullopt, 5.0),
          affinePass(noShift, zero, one, noShift, identityAffine, 6.0)}},
        // Taken in the order translation, angle, centre, scale: those before
        // a missing one stay held.
        {"waitsForAllFour",
         "FilterImagingComputeAffineTransformation",
         {},
         {{{{"TranslationPixel", d(1, 2, {10, 5}), 1.0}, {"RollAngleDeg", zero, 1.0}},
           {nothing("AffineMatrix")}},
          {{{"Scale", one, 2.0}}, {nothing("AffineMatrix")}},
          {{{"RotationCenter", noShift, 3.0}}, {{"AffineMatrix", d(2, 3, {1, 0, 10, 0, 1, 5})}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, cases);
}

TEST(PointSetBlocksTest, QuarterTurnIsExactUpToTheCosine)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingComputeAffineTransformation");
    ImagePins images(harness, block);
    images.feed("TranslationPixel", d(1, 2, {0, 0}), 1.0);
    images.feed("RollAngleDeg", d(1, 1, {90}), 1.0);
    images.feed("Scale", d(1, 1, {1}), 1.0);
    images.feed("RotationCenter", d(1, 2, {0, 0}), 1.0);
    harness.pass();
    ASSERT_TRUE(images.output("AffineMatrix").has_value());
    const cv::Mat matrix = images.output("AffineMatrix")->image;
    ASSERT_EQ(CV_64FC1, matrix.type());
    // The cosine of 90 degrees, computed in doubles, is about 6e-17 and not zero, hence the
    // tolerance. A positive angle takes (1, 0) to (0, -1), which is counter-clockwise in an image
    // whose y axis points down.
    EXPECT_LE(cv::norm(matrix, d(2, 3, {0, 1, 0, -1, 0, 0}), cv::NORM_INF), 1e-15) << matrix;
}

TEST(PointSetBlocksTest, PerspectiveTransformFromFourPointPairs)
{
    // Corners in order around the square: (0, 0), (10, 0), (10, 10), (0, 10). Both lists must use
    // the same order, because row i of one is paired with row i of the other.
    const cv::Mat square = image(4, 2, CV_32FC1, {0, 0, 10, 0, 10, 10, 0, 10});
    const cv::Mat shifted = image(4, 2, CV_32FC1, {3, -2, 13, -2, 13, 8, 3, 8});
    // Every corner moves by (3, -2), so the matrix is the identity with that shift in its last
    // column.
    const cv::Mat shifting = d(3, 3, {1, 0, 3, 0, 1, -2, 0, 0, 1});
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingComputePerspectiveTransformation");
    ImagePins images(harness, block);
    // The last two rows have to be refused without an exception: three points are too few, and
    // reshape(2) turns the 4 x 2 matrix into 4 x 1 with two channels, a layout that the block
    // doesn't take.
    const struct
    {
        cv::Mat origin;
        cv::Mat destination;
        std::optional<cv::Mat> expected;
    } rows[] = {
        {square, square, cv::Mat::eye(3, 3, CV_64FC1)},
        {square, shifted, shifting},
        {square.rowRange(0, 3), shifted.rowRange(0, 3), std::nullopt},
        {square.reshape(2), shifted.reshape(2), std::nullopt},
    };
    double time = 0.0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(time);
        // The time goes up here, once for each row, and the destination then uses the same value,
        // so both inputs belong together.
        images.feed("Origin4Points", row.origin, ++time);
        images.feed("Destination4Points", row.destination, time);
        harness.pass();
        const ImageOutput& out = images.output("PerspectiveMatrix");
        // Stops the test on a mismatch, so that the comparison below never reads an output that
        // isn't there.
        ASSERT_EQ(row.expected.has_value(), out.has_value());
        if (row.expected)
        {
            EXPECT_LE(cv::norm(out->image, *row.expected, cv::NORM_INF), 1e-12) << out->image;
        }
    }
    // Doubles are OpenCV's to refuse.
    cv::Mat doubles;
    square.convertTo(doubles, CV_64F);
    // Later than the times 1 to 4 used by the rows above.
    images.feed("Origin4Points", doubles, 9.0);
    images.feed("Destination4Points", doubles, 9.0);
    // The exception comes out of the pass itself: the block doesn't turn it into a missing output.
    EXPECT_THROW(harness.pass(), cv::Exception);
}

TEST(PointSetBlocksTest, PointsAndRotationsConverted)
{
    const double quarter = M_PI / 2.0;
    // A quarter turn about z takes the x axis to the y axis: the first column is (0, 1, 0).
    const cv::Mat aboutZ = d(3, 3, {0, -1, 0, 1, 0, 0, 0, 0, 1});
    // The nines in the last two columns must not show up in the result, which takes x and y from
    // the first two columns and appends 1.
    const cv::Mat fiveByFour =
        d(5, 4, {1, 2, 9, 9, 3, 4, 9, 9, 5, 6, 9, 9, 7, 8, 9, 9, -1, -2, 9, 9});
    // The transform takes (1, 2) to (3, 4, 2) and, divided by the last value, to (1.5, 2); (-4, 0)
    // becomes (-7, 0, 2) and then (-3.5, 0). Points fed alone wait for a transform in a later
    // pass. From homogeneous, (4, 6, 2) gives (2, 3) and (-9, 3, 3) gives (-3, 1). Outputs keep
    // the element type of the points. Integers, wrong column counts, two-channel points and a
    // matrix without rows give no output.
    const std::vector<ImageCase> cases = {
        {"shiftAndScale",
         "FilterImagingPerspectiveTransform",
         {},
         {{{{"in", image(2, 1, CV_64FC2, {1, 2, -4, 0}), 1.0},
            {"perspectiveTransform", d(3, 3, {2, 0, 1, 0, 2, 0, 0, 0, 2}), 1.0}},
           {{"out", image(2, 1, CV_64FC2, {1.5, 2, -3.5, 0})}}},
          {{{"in", image(1, 1, CV_32FC2, {1, 1}), 2.0}}, {nothing("out")}},
          {{{"perspectiveTransform", d(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}), 3.0}},
           {{"out", image(1, 1, CV_32FC2, {1, 1})}}}}},
        {"identity",
         "FilterImagingConvMatOrVectRotation",
         {},
         {{{{"in", cv::Mat::eye(3, 3, CV_64FC1), 1.0}}, {{"out", d(3, 1, {0, 0, 0})}}}}},
        {"toHomogenous",
         "FilterImagingConvertPointsToHomogenous",
         {},
         {{{{"in", fiveByFour, 1.0}},
           {{"out", d(5, 3, {1, 2, 1, 3, 4, 1, 5, 6, 1, 7, 8, 1, -1, -2, 1})}}},
          {{{"in", image(1, 2, CV_32FC1, {0.5, -3}), 2.0}},
           {{"out", image(1, 3, CV_32FC1, {0.5, -3, 1})}}},
          {{{"in", cv::Mat(5, 4, CV_8UC1, cv::Scalar(1)), 3.0}}, {nothing("out")}},
          {{{"in", d(5, 1, {1, 2, 3, 4, 5}), 4.0}}, {nothing("out")}},
          {{{"in", image(2, 1, CV_64FC2, {1, 2, 3, 4}), 5.0}}, {nothing("out")}},
          {{{"in", cv::Mat(0, 2, CV_64FC1), 6.0}}, {nothing("out")}}}},
        {"fromHomogenous",
         "FilterImagingConvertPointsFromHomogenous",
         {},
         {{{{"in", d(1, 3, {4, 6, 2}), 1.0}}, {{"out", d(1, 2, {2, 3})}}},
          {{{"in", image(2, 3, CV_32FC1, {1, 1, 4, -9, 3, 3}), 2.0}},
           {{"out", image(2, 2, CV_32FC1, {0.25, 0.25, -3, 1})}}},
          {{{"in", d(5, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 3.0}}, {nothing("out")}},
          {{{"in", d(1, 4, {1, 2, 3, 4}), 4.0}}, {nothing("out")}},
          {{{"in", image(1, 3, CV_16SC1, {4, 6, 2}), 5.0}}, {nothing("out")}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, cases);

    // Rodrigues both ways, about z by a quarter turn.
    BlockTest::TestedBlock& block = harness.create("FilterImagingConvMatOrVectRotation");
    ImagePins images(harness, block);
    // The shape of the input chooses the direction. A 3 x 3 matrix gives a vector along the axis
    // whose length is the angle in radians, here (0, 0, pi / 2).
    images.feed("in", aboutZ, 1.0);
    harness.pass();
    ASSERT_TRUE(images.output("out").has_value());
    EXPECT_LE(cv::norm(images.output("out")->image, d(3, 1, {0, 0, quarter}), cv::NORM_INF), 1e-12);
    // The way back, from a row vector this time, although the block itself sends vectors as
    // columns.
    images.feed("in", d(1, 3, {0, 0, quarter}), 2.0);
    harness.pass();
    ASSERT_TRUE(images.output("out").has_value());
    EXPECT_LE(cv::norm(images.output("out")->image, aboutZ, cv::NORM_INF), 1e-12);
    // A 2 x 2 matrix is neither a rotation matrix nor a vector of three, and the error from OpenCV
    // leaves the pass.
    images.feed("in", d(2, 2, {1, 0, 0, 1}), 3.0);
    EXPECT_THROW(harness.pass(), cv::Exception);
}

} // namespace
