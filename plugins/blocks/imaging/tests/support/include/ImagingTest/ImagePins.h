// Image pins of a block under the block harness, which links only matrix and
// text pins: every image input gets a source of the test's own and every
// image output a recorder, in the harness's flow. Destroy it before the harness.
//
//   BlockTest::BlockHarness harness(ImagingTest::Plugin);
//   BlockTest::TestedBlock& block = harness.create("FilterImagingIdentity");
//   ImagingTest::ImagePins images(harness, block);
//   images.feed("in", cv::Mat(2, 2, CV_8UC1, cv::Scalar(7)), 1.0);
//   harness.pass();
//   EXPECT_TRUE(ImagingTest::isImage(images.output("out"), expected, BlockTest::Now));
#pragma once

#include "BlockTest/BlockHarness.h"
#include "BlockTest/TestSource.h"
#include "CvMatDeriv_3_1_0.h"
#include "Weft/Core/CvxMatrixXd.h"

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ImagingTest
{

// The plug-in file the tests load.
extern const char* const Plugin;

// What an image output flushed in one pass: a copy of the image, and the
// address of the pixels it was sent with.
struct ImageSample
{
    double time;
    cv::Mat image;
    const uchar* data;
};
using ImageOutput = std::optional<ImageSample>;

class ImageRecorder;

class ImagePins
{
public:
    ImagePins(BlockTest::BlockHarness& harness, BlockTest::TestedBlock& block);
    ~ImagePins();
    ImagePins(const ImagePins&) = delete;
    ImagePins& operator=(const ImagePins&) = delete;

    // Sent, shared, at the start of the next pass.
    void feed(const std::string& input, const cv::Mat& image, double time);
    // Takes an input off its source, as if nothing were linked.
    void unlink(const std::string& input);

    const ImageOutput& output(const std::string& pin) const;
    const std::vector<ImageOutput>& outputs(const std::string& pin) const;

private:
    BlockTest::BlockHarness& _harness;
    std::string _block;
    std::map<std::string, std::unique_ptr<BlockTest::Source<CvMatDeriv_3_1_0>>> _sources;
    std::map<std::string, std::unique_ptr<ImageRecorder>> _recorders;
};

// Same size, type and elements; two empty images are equal.
::testing::AssertionResult sameImage(const cv::Mat& expected, const cv::Mat& actual);

// The pass flushed expected at time (BlockTest::Now: between before and after).
::testing::AssertionResult isImage(const ImageOutput& output, const cv::Mat& expected, double time,
                                   double before = 0.0, double after = 0.0);

// A small image of one type from its elements, row by row.
cv::Mat image(int rows, int cols, int type, std::initializer_list<double> elements);

// Its doubles (CV_64FC1), and a row of bytes (CV_8UC1).
inline cv::Mat d(int rows, int cols, std::initializer_list<double> elements)
{
    return image(rows, cols, CV_64FC1, elements);
}
inline cv::Mat u8(std::initializer_list<double> row)
{
    return image(1, static_cast<int>(row.size()), CV_8UC1, row);
}

// A matrix of a table (rows x (cols * channels), channels interleaved) as an
// image of type, and back as doubles.
cv::Mat imageOf(const CvxMatrixXd& values, int type);
CvxMatrixXd valuesOf(const cv::Mat& image);

} // namespace ImagingTest
