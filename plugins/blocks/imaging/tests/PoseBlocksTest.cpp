// Pose, projection, homography and rigid transforms on synthetic scenes whose
// camera, pose and transforms the test chose and projected itself.
#include "ImagingTest/ImagePassTable.h"
#include "Weft/Core/EnumProperty.h"

#include <Eigen/Geometry>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{

using namespace ImagingTest;

// A camera at a known pose before twenty points spread in depth.
struct Scene
{
    // Members are initialised before a constructor body runs, so project() can already use rvec
    // and tvec here even though they are declared further down.
    Scene()
    {
        // The remainders scatter the points without random numbers: i = 1 gives (0.4, -0.167, 0).
        // x and y stay within -1 and 1, z within -0.5 and 0.5. No two points coincide, since that
        // would need indices 143 apart (11 times 13).
        for (int i = 0; i < 20; ++i)
            object.emplace_back(((i * 7) % 11) / 5.0 - 1.0, ((i * 5) % 13) / 6.0 - 1.0,
                                ((i * 3) % 7) / 6.0 - 0.5);
        for (const Eigen::Vector3d& point : object)
            pixels.push_back(project(point));
    }

    // The expected pixels are computed with Eigen alone, so the tests do not check OpenCV against
    // its own projection. There is no distortion term, which matches noDistortion.
    Eigen::Vector2d project(const Eigen::Vector3d& point) const
    {
        const Eigen::Vector3d axis(rvec[0], rvec[1], rvec[2]);
        // rvec packs axis and angle in one vector: its direction is the axis and its length the
        // angle in radians, about 0.229 here. It must not be zero, as a zero vector has no
        // direction to normalise.
        const Eigen::Matrix3d rotation = Eigen::AngleAxisd(axis.norm(), axis.normalized()).matrix();
        // No point lies further than 1.5 from the origin and tvec moves them 5 along z, so the
        // depth stays at 3.5 or more and the division below cannot meet zero.
        const Eigen::Vector3d seen = rotation * point + Eigen::Vector3d(tvec[0], tvec[1], tvec[2]);
        // 800, 320 and 240 repeat the entries of the camera matrix below. Change both together, or
        // the pixels no longer belong to the camera that the blocks are given.
        return {800.0 * seen.x() / seen.z() + 320.0, 800.0 * seen.y() / seen.z() + 240.0};
    }

    // N x 3, one channel.
    cv::Mat objectPoints(int count = 20) const
    {
        // Takes the first count points, so count must not exceed the 20 that the constructor made.
        // The result owns its data and leaves the scene untouched.
        cv::Mat points(count, 3, CV_64FC1);
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c)
                points.at<double>(i, c) = object[i][c];
        return points;
    }

    // N x 2, one channel; displaced by (60, -45) at the outliers.
    cv::Mat imagePoints(int count = 20, const std::set<int>& outliers = {}) const
    {
        // The rows follow the order of objectPoints(), so row i of both matrices is the same
        // point. As there, count may be 20 at most.
        cv::Mat points(count, 2, CV_64FC1);
        for (int i = 0; i < count; ++i)
        {
            // The indices in outliers are row numbers. A moved pixel lands 75 pixels from its true
            // place (the length of 60, -45).
            const bool moved = outliers.count(i) > 0;
            points.at<double>(i, 0) = pixels[i].x() + (moved ? 60.0 : 0.0);
            points.at<double>(i, 1) = pixels[i].y() + (moved ? -45.0 : 0.0);
        }
        return points;
    }

    const cv::Mat camera = d(3, 3, {800, 0, 320, 0, 800, 240, 0, 0, 1});
    const cv::Mat noDistortion = d(1, 5, {0, 0, 0, 0, 0});
    const double rvec[3] = {0.1, -0.2, 0.05};
    const double tvec[3] = {0.1, -0.05, 5.0};
    std::vector<Eigen::Vector3d> object;
    std::vector<Eigen::Vector2d> pixels;
};

::testing::AssertionResult isPose(const Scene& scene, const ImageOutput& rotation,
                                  const ImageOutput& translation, double tolerance)
{
    // Both outputs must be present before they are dereferenced. Returning a failure instead of
    // asserting lets the caller's EXPECT_TRUE report it at its own line.
    if (!rotation || !translation)
        return ::testing::AssertionFailure() << "no pose sent";
    const cv::Mat expectedR = d(3, 1, {scene.rvec[0], scene.rvec[1], scene.rvec[2]});
    const cv::Mat expectedT = d(3, 1, {scene.tvec[0], scene.tvec[1], scene.tvec[2]});
    // cv::norm throws on matrices of different sizes, so the shape is checked first. A pose sent
    // as a 1 x 3 row also fails here, because 3 x 1 is expected.
    if (rotation->image.size() != expectedR.size() || translation->image.size() != expectedT.size())
        return ::testing::AssertionFailure()
               << "rotation " << rotation->image << ", translation " << translation->image;
    // The largest single difference among the six numbers, so one wrong component cannot be
    // averaged away by five good ones. Radians and scene units share the same tolerance.
    const double error = std::max(cv::norm(rotation->image, expectedR, cv::NORM_INF),
                                  cv::norm(translation->image, expectedT, cv::NORM_INF));
    if (error > tolerance)
        return ::testing::AssertionFailure()
               << "off by " << error << ": " << rotation->image << translation->image;
    return ::testing::AssertionSuccess();
}

// Feeds all four inputs under one time. It runs nothing: the caller still has to call
// harness.pass() before reading an output.
void feedPose(ImagePins& images, const cv::Mat& object, const cv::Mat& pixels,
              const cv::Mat& camera, const cv::Mat& distortion, double time)
{
    images.feed("objectPoints", object, time);
    images.feed("imagePoints", pixels, time);
    images.feed("cameraMatrix", camera, time);
    images.feed("distortionCoeff", distortion, time);
}

// Solves the same scene by each of the three methods and, for the first, in both layouts of the
// point lists, on one block whose algo is changed between passes.
TEST(PoseBlocksTest, SolvePnPRecoversTheCameraPose)
{
    const Scene scene;
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingSolvePnP");
    ImagePins images(harness, block);
    // The cast to a reference throws std::bad_cast if algo stops being an enumeration of strings,
    // so the test fails here rather than on a null pointer.
    const auto& algo = dynamic_cast<const Weft::Core::EnumProperty<std::string>&>(
        block.filter().getProperty("algo"));
    // The labels name the methods their positions are for OpenCV.
    EXPECT_EQ((std::vector<std::string>{"ITERATIVE", "EPNP", "P3P"}), algo.getChoices());
    // The property is read and set by position, not by label: "0" is ITERATIVE, "1" EPNP and "2"
    // P3P.
    EXPECT_EQ("0", block.get("algo"));

    // These two methods accept all twenty points. P3P needs its own count and is tried separately
    // at the end.
    for (const char* method : {"0", "1"})
    {
        SCOPED_TRACE(method);
        block.set("algo", method);
        feedPose(images, scene.objectPoints(), scene.imagePoints(), scene.camera,
                 scene.noDistortion, 1.0);
        harness.pass();
        EXPECT_TRUE(isPose(scene, images.output("rotationVector"),
                           images.output("translationVector"), 1e-6));
    }
    // Points as one row of many channels are lists too.
    block.set("algo", "0");
    // reshape keeps the data and only regroups it: 20 x 3 of one channel becomes 20 x 1 of three
    // channels, and 20 x 2 becomes 20 x 1 of two.
    feedPose(images, scene.objectPoints().reshape(3), scene.imagePoints().reshape(2), scene.camera,
             scene.noDistortion, 2.0);
    harness.pass();
    EXPECT_TRUE(
        isPose(scene, images.output("rotationVector"), images.output("translationVector"), 1e-6));

    // P3P takes four points, not twenty.
    block.set("algo", "2");
    feedPose(images, scene.objectPoints(), scene.imagePoints(), scene.camera, scene.noDistortion,
             3.0);
    // The wrong count is not filtered by the block: OpenCV's own exception comes out of the pass.
    // The passes after it show that the block still works afterwards.
    EXPECT_THROW(harness.pass(), cv::Exception);
    feedPose(images, scene.objectPoints(4), scene.imagePoints(4), scene.camera, scene.noDistortion,
             4.0);
    harness.pass();
    EXPECT_TRUE(
        isPose(scene, images.output("rotationVector"), images.output("translationVector"), 1e-6));
}

TEST(PoseBlocksTest, SolvePnPStartsFromItsLastPoseWhenAsked)
{
    const Scene scene;
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingSolvePnP");
    ImagePins images(harness, block);
    // Set before the first pass, so that pass covers the case where a guess is asked for and none
    // exists yet.
    block.set("useExtrinsicGuess", "1");
    // The first pass has no pose to start from and solves without one.
    for (double time : {1.0, 2.0})
    {
        SCOPED_TRACE(time);
        // Both passes get identical data, so the second must arrive at the same pose when it
        // starts from the first one's result.
        feedPose(images, scene.objectPoints(), scene.imagePoints(), scene.camera,
                 scene.noDistortion, time);
        harness.pass();
        EXPECT_TRUE(isPose(scene, images.output("rotationVector"),
                           images.output("translationVector"), 1e-6));
    }
    // Three points suffice only with a starting pose.
    feedPose(images, scene.objectPoints(3), scene.imagePoints(3), scene.camera, scene.noDistortion,
             3.0);
    // The starting pose is the one this same block solved at time 2.0, so the loop above has to
    // run first.
    harness.pass();
    EXPECT_TRUE(
        isPose(scene, images.output("rotationVector"), images.output("translationVector"), 1e-6));
}

// Point lists of the wrong shape are dropped without an exception and without output, but the
// camera and distortion fed along with them stay in use for the next lists.
TEST(PoseBlocksTest, SolvePnPKeepsTheCameraForTheNextPointLists)
{
    const Scene scene;
    // Each row breaks one rule: pixels with three columns, object points with two, and 19 object
    // points against 20 pixels.
    const struct
    {
        const char* name;
        cv::Mat object;
        cv::Mat pixels;
    } refused[] = {
        {"pixelsOfThree", scene.objectPoints(), cv::Mat(20, 3, CV_64FC1, cv::Scalar(1))},
        {"objectOfTwo", scene.imagePoints(), scene.imagePoints()},
        {"rowCounts", scene.objectPoints(19), scene.imagePoints()},
    };
    BlockTest::BlockHarness harness(Plugin);
    for (const auto& row : refused)
    {
        SCOPED_TRACE(row.name);
        // A new block for each row, so a camera kept from an earlier row cannot make a later one
        // succeed.
        BlockTest::TestedBlock& block = harness.create("FilterImagingSolvePnP");
        {
            // The inner scope ends the pins before the block they were made from is destroyed
            // below.
            ImagePins images(harness, block);
            feedPose(images, row.object, row.pixels, scene.camera, scene.noDistortion, 1.0);
            harness.pass();
            EXPECT_FALSE(images.output("rotationVector").has_value());
            EXPECT_FALSE(images.output("translationVector").has_value());
            // The camera and distortion were kept for these.
            images.feed("objectPoints", scene.objectPoints(), 2.0);
            // Neither the camera nor the distortion is fed at time 2.0, so a pose can come out
            // only if the block held on to those from time 1.0.
            images.feed("imagePoints", scene.imagePoints(), 2.0);
            harness.pass();
            EXPECT_TRUE(isPose(scene, images.output("rotationVector"),
                               images.output("translationVector"), 1e-6));
        }
        harness.destroy(block);
    }
}

TEST(PoseBlocksTest, SolvePnPRansacLeavesTheOutliersOut)
{
    const Scene scene;
    // Four of the twenty points, which leaves sixteen good ones. Their shift of 75 pixels is far
    // beyond the default reprojection error of 8, so they cannot pass for noise.
    const std::set<int> outliers = {2, 7, 11, 16};
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingSolvePnPRansac");
    ImagePins images(harness, block);
    EXPECT_EQ("100", block.get("nbIterations"));
    EXPECT_EQ("100", block.get("minInlinersCount"));
    EXPECT_EQ("8", block.get("reprojectionError"));
    const auto& algo = dynamic_cast<const Weft::Core::EnumProperty<std::string>&>(
        block.filter().getProperty("algo"));
    EXPECT_EQ((std::vector<std::string>{"ITERATIVE", "EPNP", "P3P"}), algo.getChoices());

    for (const char* method : {"0", "1"})
    {
        SCOPED_TRACE(method);
        block.set("algo", method);
        // Unlike FilterImagingSolvePnP, this block wants the pixels as 20 x 1 of two channels,
        // hence the reshape.
        feedPose(images, scene.objectPoints(), scene.imagePoints(20, outliers).reshape(2),
                 scene.camera, scene.noDistortion, 1.0);
        harness.pass();
        EXPECT_TRUE(isPose(scene, images.output("rotationVectors"),
                           images.output("translationVectors"), 1e-6));
        // A fatal check, because the next line dereferences the output.
        ASSERT_TRUE(images.output("inliners").has_value());
        const cv::Mat inliers = images.output("inliners")->image;
        // The element type has to be known before the iterators below read the matrix as int.
        ASSERT_EQ(CV_32SC1, inliers.type());
        // The output holds row indices of the accepted points. A set makes the comparison
        // independent of their order.
        std::set<int> kept(inliers.begin<int>(), inliers.end<int>());
        std::set<int> expected;
        for (int i = 0; i < 20; ++i)
            if (outliers.count(i) == 0)
                expected.insert(i);
        EXPECT_EQ(expected, kept);
    }

    // Image points must be one column of two channels.
    feedPose(images, scene.objectPoints(), scene.imagePoints(), scene.camera, scene.noDistortion,
             2.0);
    // The pixels just fed are 20 x 2 of one channel. The pass ends normally and sends nothing.
    harness.pass();
    EXPECT_FALSE(images.output("inliners").has_value());
    images.feed("objectPoints", scene.objectPoints(), 3.0);
    // Again only the point lists are fed, so this pass also depends on the camera and distortion
    // kept from before.
    images.feed("imagePoints", scene.imagePoints().reshape(2), 3.0);
    harness.pass();
    EXPECT_TRUE(images.output("inliners").has_value());
}

TEST(PoseBlocksTest, ProjectPointsWithADistortionRow)
{
    const Scene scene;
    // The outputs are compared with the scene's own pixels, so the block gets exactly the pose
    // that project() used.
    const cv::Mat rvec = d(3, 1, {scene.rvec[0], scene.rvec[1], scene.rvec[2]});
    const cv::Mat tvec = d(3, 1, {scene.tvec[0], scene.tvec[1], scene.tvec[2]});
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingProjectPoints");
    ImagePins images(harness, block);
    // The first row is the plain accepted case and the others change one input each. Four
    // coefficients are accepted as well as five, but not as a column; points must be N x 3 of one
    // channel, with N above zero.
    const struct
    {
        const char* name;
        cv::Mat points;
        cv::Mat camera;
        cv::Mat distortion;
        bool projected;
    } rows[] = {
        {"row", scene.objectPoints(), scene.camera, scene.noDistortion, true},
        {"column", scene.objectPoints(), scene.camera, scene.noDistortion.t(), false},
        {"fourCoefficients", scene.objectPoints(), scene.camera, d(1, 4, {0, 0, 0, 0}), true},
        {"cameraNotThreeByThree", scene.objectPoints(), scene.camera.rowRange(0, 2),
         scene.noDistortion, false},
        {"threeChannels", scene.objectPoints().reshape(3), scene.camera, scene.noDistortion, false},
        {"noPoints", cv::Mat(0, 3, CV_64FC1), scene.camera, scene.noDistortion, false},
    };
    double time = 0.0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The increment happens in this first feed and the other four reuse the value, so each row
        // has one time of its own, from 1.0 to 6.0.
        images.feed("points", row.points, ++time);
        images.feed("rvec", rvec, time);
        images.feed("tvec", tvec, time);
        images.feed("cameraMatrix", row.camera, time);
        images.feed("distortionCoeff", row.distortion, time);
        harness.pass();
        const ImageOutput& out = images.output("projectedPoints");
        // Fatal in both directions: an output where none is due stops the test, and a missing one
        // is never dereferenced.
        ASSERT_EQ(row.projected, out.has_value());
        if (!row.projected)
            continue;
        // at<cv::Vec2d> below is valid only for two channels of double, so the type is settled
        // first.
        ASSERT_EQ(CV_64FC2, out->image.type());
        ASSERT_EQ(20, out->image.rows);
        for (int i = 0; i < 20; ++i)
        {
            const cv::Vec2d pixel = out->image.at<cv::Vec2d>(i, 0);
            EXPECT_NEAR(scene.pixels[i].x(), pixel[0], 1e-9);
            EXPECT_NEAR(scene.pixels[i].y(), pixel[1], 1e-9);
        }
    }
}

// A known plane-to-plane mapping and points on a grid.
struct Homography
{
    // h is initialised before this body runs, although it is declared after it.
    Homography()
    {
        for (int i = 0; i < 12; ++i)
        {
            // i / 4 is integer division and gives the grid row. The small extra shifts keep the
            // points off a regular grid: i = 5 gives x = 30 + 3 = 33 and y = 25 + 4 = 29.
            const double x = (i % 4) * 30.0 + (i / 4) * 3.0;
            const double y = (i / 4) * 25.0 + (i % 3) * 2.0;
            // The mapping works on homogeneous coordinates, so the first two components must be
            // divided by the third. With x and y never negative that divisor is at least 1.
            const cv::Mat p = h * d(3, 1, {x, y, 1});
            // Appending 1 x 2 rows builds a 12 x 2 matrix of one channel, and row i of src pairs
            // with row i of dst.
            src.push_back(d(1, 2, {x, y}));
            dst.push_back(
                d(1, 2, {p.at<double>(0) / p.at<double>(2), p.at<double>(1) / p.at<double>(2)}));
        }
    }

    // The two small entries of the last row make this a true perspective mapping rather than an
    // affine one. The last entry is 1, which the comparison in the test relies on.
    const cv::Mat h = d(3, 3, {1.2, 0.1, 5, -0.05, 0.9, -3, 1e-4, 2e-4, 1});
    cv::Mat src;
    cv::Mat dst;
};

TEST(PoseBlocksTest, FindHomographyRecoversAKnownMapping)
{
    const Homography known;
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingFindHomography");
    ImagePins images(harness, block);
    EXPECT_EQ("8", block.get("algo"));
    EXPECT_EQ("3", block.get("ransacReprojThreshold"));
    // A number that is not among the choices is refused when set, before any pass runs.
    EXPECT_THROW(block.set("algo", "5"), Poco::RangeException);

    for (const char* method : {"8", "4", "0"})
    {
        SCOPED_TRACE(method);
        block.set("algo", method);
        images.feed("srcPoints", known.src, 1.0);
        images.feed("dstPoints", known.dst, 1.0);
        harness.pass();
        ASSERT_TRUE(images.output("homography").has_value());
        cv::Mat found = images.output("homography")->image;
        // A homography is defined only up to a factor, so it is scaled until its last entry is 1,
        // as in known.h, before the two are compared.
        found = found / found.at<double>(2, 2);
        EXPECT_LE(cv::norm(found, known.h, cv::NORM_INF), 1e-6) << found;
        ASSERT_TRUE(images.output("mask").has_value());
        const cv::Mat mask = images.output("mask")->image;
        // With method "0" the mask only has to be sent; its contents are not checked.
        if (std::string(method) != "0")
        {
            EXPECT_EQ(12, mask.rows);
            // The pairs are exact, so none of the twelve may be marked as an outlier.
            EXPECT_EQ(12, cv::countNonZero(mask));
        }
    }

    // Six pairs are too few, while seven are accepted further down, so these two cases hold the
    // lower bound in place. The two-channel layout is refused here, although the PnP blocks take
    // it.
    const struct
    {
        const char* name;
        cv::Mat src;
        cv::Mat dst;
    } refused[] = {
        {"sixPairs", known.src.rowRange(0, 6), known.dst.rowRange(0, 6)},
        {"twoChannels", known.src.reshape(2), known.dst.reshape(2)},
        {"rowCounts", known.src.rowRange(0, 9), known.dst.rowRange(0, 8)},
    };
    for (const auto& row : refused)
    {
        SCOPED_TRACE(row.name);
        images.feed("srcPoints", row.src, 2.0);
        images.feed("dstPoints", row.dst, 2.0);
        harness.pass();
        EXPECT_FALSE(images.output("homography").has_value());
        EXPECT_FALSE(images.output("mask").has_value());
    }
    images.feed("srcPoints", known.src.rowRange(0, 7), 3.0);
    images.feed("dstPoints", known.dst.rowRange(0, 7), 3.0);
    // The loop above left algo at "0", whose mask is not examined, so a method with a checked mask
    // is restored before this pass.
    block.set("algo", "8");
    harness.pass();
    ASSERT_TRUE(images.output("mask").has_value());
    EXPECT_EQ(7, images.output("mask")->image.rows);
}

TEST(PoseBlocksTest, EstimateRigidTransformRecoversASimilarity)
{
    const double angle = M_PI / 6.0;
    const double scale = 1.5;
    // A rotation by 30 degrees with scale 1.5 and a shift of (4, -2), which is roughly 1.299,
    // -0.75, 4 in the first row and 0.75, 1.299, -2 in the second.
    const cv::Mat similarity = d(2, 3,
                                 {scale * std::cos(angle), -scale * std::sin(angle), 4,
                                  scale * std::sin(angle), scale * std::cos(angle), -2});
    cv::Mat a(10, 2, CV_64FC1);
    for (int i = 0; i < 10; ++i)
    {
        a.at<double>(i, 0) = (i * 37) % 50;
        a.at<double>(i, 1) = (i * 13) % 40;
    }
    // The points are rows, so the 2 x 2 part is transposed and multiplied from the right. The
    // shift is added below and must equal the last column of similarity. Point (37, 13) ends at
    // about (42.31, 42.64).
    cv::Mat b = a * similarity.colRange(0, 2).t();
    b.col(0) += 4.0;
    b.col(1) -= 2.0;
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingEstimateRigidTransform");
    ImagePins images(harness, block);
    EXPECT_EQ("1", block.get("fullAffine"));
    // A similarity is also an affine transform, so the full model and the restricted one must both
    // find the same matrix.
    for (const char* full : {"1", "0"})
    {
        SCOPED_TRACE(full);
        block.set("fullAffine", full);
        images.feed("inA", a, 1.0);
        images.feed("inB", b, 1.0);
        harness.pass();
        ASSERT_TRUE(images.output("out").has_value());
        EXPECT_LE(cv::norm(images.output("out")->image, similarity, cv::NORM_INF), 1e-6)
            << images.output("out")->image;
    }

    // No transform fits points that all coincide: the empty result is sent.
    const cv::Mat same(6, 2, CV_64FC1, cv::Scalar(3));
    images.feed("inA", same, 2.0);
    images.feed("inB", same, 2.0);
    harness.pass();
    // An empty result counts as sent. That differs from the refused inputs below, where the output
    // has no value at all.
    ASSERT_TRUE(images.output("out").has_value());
    EXPECT_TRUE(images.output("out")->image.empty());

    images.feed("inA", a, 3.0);
    // Nine points against ten: the lists must have equal length.
    images.feed("inB", b.rowRange(0, 9), 3.0);
    harness.pass();
    EXPECT_FALSE(images.output("out").has_value());
    // Two channels in one column are refused, even though the values are the same as in the
    // accepted lists.
    images.feed("inA", a.reshape(2), 4.0);
    images.feed("inB", b.reshape(2), 4.0);
    harness.pass();
    EXPECT_FALSE(images.output("out").has_value());
}

} // namespace
