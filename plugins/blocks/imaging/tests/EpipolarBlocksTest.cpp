// Two-view geometry on two views of 3-D points taken with a known rotation
// and translation, and epipolar lines drawn on blank images.
#include "ImagingTest/ImagePassTable.h"

#include <opencv2/calib3d.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace ImagingTest;

// Fifty points in front of two cameras; the second is rotated by R and moved by t.
struct TwoViews
{
    // The generator has a fixed seed, so each TwoViews holds the same fifty points and tests that
    // build their own see identical pixels.
    TwoViews()
    {
        // The rotation is given as a vector whose direction is the axis and whose length is the
        // angle: sqrt(0.05^2 + 0.12^2 + 0.03^2) is about 0.133 radians, or 7.6 degrees.
        cv::Rodrigues(cv::Vec3d(0.05, -0.12, 0.03), rotation);
        cv::RNG rng(5);
        // Depths of 4 to 8 stay well above zero after the small rotation and the shift of -0.2
        // along z, so the projection in points() never divides by zero or sees a point behind a
        // camera.
        for (int i = 0; i < 50; ++i)
            scene.emplace_back(rng.uniform(-1.5, 1.5), rng.uniform(-1.0, 1.0),
                               rng.uniform(4.0, 8.0));
    }

    // N x 2 pixels of the first (second) camera, focal 800, centre (320, 240);
    // with normalised, focal 1 and centre 0.
    cv::Mat points(bool second, int count = 50, int depth = CV_64F, bool normalised = false) const
    {
        // The projection is computed in doubles whatever depth is asked for, so a CV_32F result is
        // rounded only once, at the end.
        cv::Mat out(count, 2, CV_64FC1);
        for (int i = 0; i < count; ++i)
        {
            // The first camera is the reference frame, so its points need no transform. A point
            // (1, 0.5, 5) lands at 800 * 1 / 5 + 320 = 480 and 800 * 0.5 / 5 + 240 = 320, or at
            // (0.2, 0.1) when normalised.
            const cv::Vec3d seen = second ? cv::Vec3d(rotation * scene[i]) + translation : scene[i];
            const double focal = normalised ? 1.0 : 800.0;
            out.at<double>(i, 0) = focal * seen[0] / seen[2] + (normalised ? 0.0 : 320.0);
            out.at<double>(i, 1) = focal * seen[1] / seen[2] + (normalised ? 0.0 : 240.0);
        }
        cv::Mat converted;
        out.convertTo(converted, depth);
        return converted;
    }

    // [t]x R: the essential matrix, and the fundamental one for K = I.
    cv::Mat essential() const
    {
        // This matrix times a vector v gives the cross product of the translation and v. For (1,
        // 0.1, -0.2) its rows are (0, 0.2, 0.1), (-0.2, 0, -1) and (-0.1, 1, 0).
        const cv::Matx33d cross(0, -translation[2], translation[1], translation[2], 0,
                                -translation[0], -translation[1], translation[0], 0);
        // The cv::Mat constructor copies the product, which is a temporary, so the returned matrix
        // owns its values.
        return cv::Mat(cross * rotation);
    }

    cv::Matx33d rotation;
    // Its length is sqrt(1.05), about 1.025 and not 1. Two views fix only the direction of the
    // movement, so the tests divide by the norm before they compare.
    const cv::Vec3d translation = cv::Vec3d(1.0, 0.1, -0.2);
    std::vector<cv::Vec3d> scene;
};

// The largest |x2^T F x1| over the point pairs.
double epipolarResidual(const cv::Mat& f, const cv::Mat& first, const cv::Mat& second)
{
    // The conversion needs a 3 x 3 matrix, which is why callers assert the size first. The point
    // matrices must hold doubles, as they are read with at<double>.
    const cv::Matx33d fundamental = f;
    double worst = 0.0;
    for (int i = 0; i < first.rows; ++i)
    {
        const cv::Vec3d x1(first.at<double>(i, 0), first.at<double>(i, 1), 1.0);
        const cv::Vec3d x2(second.at<double>(i, 0), second.at<double>(i, 1), 1.0);
        // This is the plain algebraic value, not a distance in pixels. It grows with the scale of
        // the matrix and of the coordinates, so a bound suits only one kind of input.
        worst = std::max(worst, std::abs(x2.dot(fundamental * x1)));
    }
    return worst;
}

// The angle of the rotation taking one onto the other.
double rotationError(const cv::Mat& estimated, const cv::Matx33d& truth)
{
    cv::Vec3d axis;
    // Truth transposed is its inverse, so the product is the identity when both rotations agree.
    // Rodrigues turns what is left into a vector whose length is the angle in radians; a bound of
    // 1e-3 is about 0.06 degrees.
    cv::Rodrigues(cv::Mat(cv::Matx33d(estimated) * truth.t()), axis);
    return cv::norm(axis);
}

TEST(EpipolarBlocksTest, FindFundamentalMatSatisfiesTheEpipolarConstraint)
{
    const TwoViews views;
    const cv::Mat first = views.points(false);
    const cv::Mat second = views.points(true);
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingFindFundamentalMat");
    ImagePins images(harness, block);
    // Read before anything is set, so this pins the default method.
    EXPECT_EQ("8", block.get("algo"));
    // The robust methods refine less than the 8-point method solves.
    const std::pair<const char*, double> methods[] = {{"2", 1e-6}, {"8", 1e-4}, {"4", 1e-4}};
    for (const auto& [algo, bound] : methods)
    {
        SCOPED_TRACE(algo);
        block.set("algo", algo);
        images.feed("firstImagePoints", first, 1.0);
        images.feed("secondImagePoints", second, 1.0);
        harness.pass();
        // The assertion ends the test here if nothing was sent, so the next line never
        // dereferences an empty optional.
        ASSERT_TRUE(images.output("fundamentalMat").has_value());
        const cv::Mat f = images.output("fundamentalMat")->image;
        ASSERT_EQ(cv::Size(3, 3), f.size());
        EXPECT_LT(epipolarResidual(f, first, second), bound);
        ASSERT_TRUE(images.output("mask").has_value());
        // The mask has one row for each point pair, not one for each accepted pair.
        EXPECT_EQ(50, images.output("mask")->image.rows);
    }
}

TEST(EpipolarBlocksTest, FindFundamentalMatSendsOnlyOneSolution)
{
    const TwoViews views;
    // Seven pairs for which the 7-point method finds three solutions, and
    // seven for which it finds one.
    std::optional<int> threeAt;
    std::optional<int> oneAt;
    // The window of seven rows slides from start 0 to at most 43, which covers rows 43 to 49, and
    // stops once both kinds are found. Three solutions come as three 3 x 3 matrices stacked into
    // nine rows.
    for (int start = 0; start + 7 <= 50 && !(threeAt && oneAt); ++start)
    {
        const int rows =
            cv::findFundamentalMat(views.points(false).rowRange(start, start + 7),
                                   views.points(true).rowRange(start, start + 7), cv::FM_7POINT)
                .rows;
        (rows == 9 ? threeAt : oneAt) = start;
    }
    // This checks the test data, not the block: the cases below dereference both positions.
    ASSERT_TRUE(threeAt && oneAt);
    // The clone gives the block a compact matrix of seven rows instead of a window into the fifty.
    const auto seven = [&](bool second, int start)
    { return views.points(second).rowRange(start, start + 7).clone(); };
    // Three inputs that must leave both pins empty: a result of three stacked matrices, six pairs
    // where the 8-point method needs eight, and unequal counts. In the last, 9 and 8 rows would
    // each be enough alone, so only the mismatch can be the reason.
    const std::vector<ImageCase> cases = {
        {"stacked",
         "FilterImagingFindFundamentalMat",
         {{"algo", "1"}},
         {{{{"firstImagePoints", seven(false, *threeAt), 1.0},
            {"secondImagePoints", seven(true, *threeAt), 1.0}},
           {nothing("fundamentalMat"), nothing("mask")}}}},
        {"sixPairs",
         "FilterImagingFindFundamentalMat",
         {{"algo", "2"}},
         {{{{"firstImagePoints", views.points(false, 6), 1.0},
            {"secondImagePoints", views.points(true, 6), 1.0}},
           {nothing("fundamentalMat"), nothing("mask")}}}},
        {"rowCounts",
         "FilterImagingFindFundamentalMat",
         {{"algo", "2"}},
         {{{{"firstImagePoints", views.points(false, 9), 1.0},
            {"secondImagePoints", views.points(true, 8), 1.0}},
           {nothing("fundamentalMat"), nothing("mask")}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, cases);

    BlockTest::TestedBlock& block = harness.create("FilterImagingFindFundamentalMat", "one");
    ImagePins images(harness, block);
    // The same method as in the stacked case, on seven pairs with one solution. It shows that the
    // number of solutions, not the 7-point method itself, kept the output back above.
    block.set("algo", "1");
    images.feed("firstImagePoints", seven(false, *oneAt), 1.0);
    images.feed("secondImagePoints", seven(true, *oneAt), 1.0);
    harness.pass();
    ASSERT_TRUE(images.output("fundamentalMat").has_value());
    EXPECT_EQ(3, images.output("fundamentalMat")->image.rows);
}

TEST(EpipolarBlocksTest, EssentialMatAndRecoverPoseFindTheRelativePose)
{
    const TwoViews views;
    const cv::Mat first = views.points(false);
    const cv::Mat second = views.points(true);
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& essential =
        harness.create("FilterImagingFindEssentialMat", "essential");
    ImagePins essentialPins(harness, essential);
    // The focal matrix is a parameter so that the second call can change its type and nothing
    // else.
    const auto feedEssential = [&](const cv::Mat& focal, double time)
    {
        essentialPins.feed("firstImagePoints", first, time);
        essentialPins.feed("secondImagePoints", second, time);
        essentialPins.feed("focal", focal, time);
        essentialPins.feed("principalPoint", d(1, 2, {320, 240}), time);
    };
    feedEssential(d(1, 1, {800}), 1.0);
    harness.pass();
    ASSERT_TRUE(essentialPins.output("essentialMat").has_value());
    ASSERT_TRUE(essentialPins.output("mask").has_value());
    // The matrix is used again after this block has run another pass, so the test keeps its own
    // copy of the values.
    const cv::Mat e = essentialPins.output("essentialMat")->image.clone();
    ASSERT_EQ(cv::Size(3, 3), e.size());
    // An essential matrix relates normalised coordinates, so the residual is taken on points with
    // focal 1 and centre 0, although the block was fed pixels.
    EXPECT_LT(epipolarResidual(e, views.points(false, 50, CV_64F, true),
                               views.points(true, 50, CV_64F, true)),
              1e-6);
    // The focal length must be a double.
    feedEssential(image(1, 1, CV_32FC1, {800}), 2.0);
    harness.pass();
    EXPECT_FALSE(essentialPins.output("essentialMat").has_value());

    BlockTest::TestedBlock& recover = harness.create("FilterImagingRecoverPose", "recover");
    ImagePins recoverPins(harness, recover);
    // These must match the camera in points(), since the block is fed pixel coordinates again.
    recover.set("focal", "800");
    recover.set("xCenter", "320");
    recover.set("yCenter", "240");
    recoverPins.feed("essentialMatrix", e, 1.0);
    recoverPins.feed("firstImagePoints", first, 1.0);
    recoverPins.feed("secondImagePoints", second, 1.0);
    harness.pass();
    ASSERT_TRUE(recoverPins.output("R").has_value());
    EXPECT_LT(rotationError(recoverPins.output("R")->image, views.rotation), 1e-3);
    ASSERT_TRUE(recoverPins.output("T").has_value());
    // The recovered translation has length 1, so it is compared with the true direction. The sign
    // must agree too: the pose is chosen so that the points lie in front of both cameras.
    const cv::Vec3d direction = views.translation / cv::norm(views.translation);
    EXPECT_LT(cv::norm(cv::Vec3d(recoverPins.output("T")->image) - direction), 1e-3);
    ASSERT_TRUE(recoverPins.output("mask").has_value());

    // A 3 x 4 matrix is no essential matrix: all consumed, nothing sent.
    recoverPins.feed("essentialMatrix", cv::Mat::zeros(3, 4, CV_64FC1), 2.0);
    recoverPins.feed("firstImagePoints", first, 2.0);
    recoverPins.feed("secondImagePoints", second, 2.0);
    harness.pass();
    EXPECT_FALSE(recoverPins.output("R").has_value());
    // Only a valid matrix is fed now. Had the block kept the point sets from time 2.0, it would
    // have a full set of inputs and send a pose.
    recoverPins.feed("essentialMatrix", e, 3.0);
    harness.pass();
    EXPECT_FALSE(recoverPins.output("R").has_value());
}

TEST(EpipolarBlocksTest, FundamentalMatToPoseGivesTheCandidateRotations)
{
    const TwoViews views;
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FundamentalMatToCameraMatrix");
    ImagePins images(harness, block);
    for (int depth : {CV_64F, CV_32F})
    {
        SCOPED_TRACE(depth);
        cv::Mat identity;
        cv::Mat(cv::Mat::eye(3, 3, CV_64FC1)).convertTo(identity, depth);
        cv::Mat f;
        // With the identity as calibration matrix the essential matrix is also the fundamental
        // one, so it can be fed as such.
        views.essential().convertTo(f, depth);
        images.feed("cameraCalibrationMatrix", identity, 1.0);
        images.feed("fundamentalMatrix", f, 1.0);
        harness.pass();
        for (const char* pin : {"pose", "R", "R2", "R3", "R4", "T"})
            ASSERT_TRUE(images.output(pin).has_value()) << pin;
        double nearest = 1e9;
        // F holds R only up to its sign, which the decomposition leaves as
        // the singular vectors come: one candidate is R or -R.
        for (const char* pin : {"R", "R2", "R3", "R4"})
            for (double sign : {1.0, -1.0})
                nearest = std::min(nearest, cv::norm(sign * images.output(pin)->image,
                                                     cv::Mat(views.rotation), cv::NORM_INF));
        // NORM_INF takes the largest difference of a single element. Single precision input
        // carries only about seven digits, hence the looser bound for CV_32F.
        EXPECT_LT(nearest, depth == CV_64F ? 1e-9 : 1e-5);
        const cv::Mat pose = images.output("pose")->image;
        // cv::Size gives the width first: 4 columns and 3 rows, R beside T. The pose is in doubles
        // for both input depths.
        ASSERT_EQ(cv::Size(4, 3), pose.size());
        ASSERT_EQ(CV_64FC1, pose.type());
        // The end of colRange is excluded, so columns 0 to 2 are R and column 3 is T.
        EXPECT_TRUE(sameImage(images.output("R")->image, pose.colRange(0, 3).clone()));
        EXPECT_TRUE(sameImage(images.output("T")->image, pose.col(3).clone()));
        // The translation direction is t's, up to its sign.
        const cv::Vec3d t = images.output("T")->image;
        const cv::Vec3d direction = views.translation / cv::norm(views.translation);
        EXPECT_LT(std::min(cv::norm(t - direction), cv::norm(t + direction)),
                  depth == CV_64F ? 1e-9 : 1e-5);
    }
    // Not 3 x 3: consumed, nothing sent.
    images.feed("cameraCalibrationMatrix", cv::Mat::eye(3, 3, CV_64FC1), 2.0);
    images.feed("fundamentalMatrix", cv::Mat::eye(3, 4, CV_64FC1), 2.0);
    harness.pass();
    EXPECT_FALSE(images.output("pose").has_value());
    // A valid fundamental matrix alone must give nothing, which shows that the calibration matrix
    // from time 2.0 was not left waiting.
    images.feed("fundamentalMatrix", views.essential(), 3.0);
    harness.pass();
    EXPECT_FALSE(images.output("pose").has_value());
}

TEST(EpipolarBlocksTest, EpilinesPassThroughTheCorrespondingPoints)
{
    const TwoViews views;
    // The points below are normalised, so the essential matrix serves as F without any
    // calibration.
    const cv::Mat f = views.essential();
    const cv::Mat first = views.points(false, 50, CV_32F, true);
    const cv::Mat second = views.points(true, 50, CV_32F, true);
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingComputeCorrespondEpilines");
    ImagePins images(harness, block);
    for (const char* which : {"1", "2"})
    {
        SCOPED_TRACE(which);
        block.set("whichImage", which);
        const bool fromFirst = std::string(which) == "1";
        images.feed("points", fromFirst ? first : second, 1.0);
        images.feed("F", f, 1.0);
        harness.pass();
        ASSERT_TRUE(images.output("lines").has_value());
        const cv::Mat lines = images.output("lines")->image;
        ASSERT_EQ(CV_32FC1, lines.type());
        // Fifty rows of three columns: one line a, b, c for each point.
        ASSERT_EQ(cv::Size(3, 50), lines.size());
        const cv::Mat& other = fromFirst ? second : first;
        // A line from one image holds the matching point of the other, so a * x + b * y + c is
        // zero. OpenCV scales its epilines to a^2 + b^2 = 1, which makes the sum a distance in
        // normalised units.
        for (int i = 0; i < 50; ++i)
            EXPECT_NEAR(0.0,
                        lines.at<float>(i, 0) * other.at<float>(i, 0) +
                            lines.at<float>(i, 1) * other.at<float>(i, 1) + lines.at<float>(i, 2),
                        1e-5);
    }
    // Neither image 3 nor points of doubles: both consumed, nothing sent.
    const struct
    {
        const char* which;
        cv::Mat points;
    } refused[] = {{"3", first}, {"1", views.points(false, 50, CV_64F, true)}};
    for (const auto& row : refused)
    {
        block.set("whichImage", row.which);
        images.feed("points", row.points, 2.0);
        images.feed("F", f, 2.0);
        harness.pass();
        EXPECT_FALSE(images.output("lines").has_value());
        // With the valid setting back and no new input, points or a matrix still held from the
        // refused pass would now give lines.
        block.set("whichImage", "1");
        harness.pass();
        EXPECT_FALSE(images.output("lines").has_value());
    }
}

cv::Mat blankImage()
{
    // Each call allocates a new image, so withRow and withColumn can write into theirs without
    // touching another case.
    return cv::Mat(480, 640, CV_8UC1, cv::Scalar(0));
}

cv::Mat withRow(int y)
{
    cv::Mat out = blankImage();
    out.row(y).setTo(255);
    return out;
}

cv::Mat withColumn(int x)
{
    cv::Mat out = blankImage();
    out.col(x).setTo(255);
    return out;
}

TEST(EpipolarBlocksTest, DrawEpilinesDrawsFromBorderToBorder)
{
    // A line is a * x + b * y + c = 0, so (0, 1, -100) is row 100, (1, 0, -50) is column 50 and
    // (0, 2, -200) is row 100 again. No point satisfies (0, 0, 5). An empty line matrix still
    // sends the image unchanged, while lines in doubles send nothing.
    const std::vector<ImageCase> cases = {
        {"horizontal",
         "FilterImagingDrawEpilines",
         {},
         {{{{"image", blankImage(), 1.0}, {"lines", image(1, 3, CV_32FC1, {0, 1, -100}), 1.0}},
           {{"out", withRow(100)}}}}},
        {"vertical",
         "FilterImagingDrawEpilines",
         {},
         {{{{"image", blankImage(), 1.0}, {"lines", image(1, 3, CV_32FC1, {1, 0, -50}), 1.0}},
           {{"out", withColumn(50)}}}}},
        // No finite end points: left out, the rest drawn.
        {"degenerate",
         "FilterImagingDrawEpilines",
         {},
         {{{{"image", blankImage(), 1.0},
            {"lines", image(2, 3, CV_32FC1, {0, 0, 5, 0, 2, -200}), 1.0}},
           {{"out", withRow(100)}}}}},
        {"noLines",
         "FilterImagingDrawEpilines",
         {},
         {{{{"image", blankImage(), 1.0}, {"lines", cv::Mat(0, 3, CV_32FC1), 1.0}},
           {{"out", blankImage()}}}}},
        {"doubles",
         "FilterImagingDrawEpilines",
         {},
         {{{{"image", blankImage(), 1.0}, {"lines", image(1, 3, CV_64FC1, {0, 1, -100}), 1.0}},
           {nothing("out")}}}},
        // The lines wait for their image.
        {"linesFirst",
         "FilterImagingDrawEpilines",
         {},
         {{{{"lines", image(1, 3, CV_32FC1, {0, 1, -100}), 1.0}}, {nothing("out")}},
          {{{"image", blankImage(), 2.0}}, {{"out", withRow(100)}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, cases);
}

} // namespace
