// Comparison, threshold and histograms, pass by pass.
#include "ImagingTest/ImagePassTable.h"
#include "Weft/Core/EnumProperty.h"

#include <gtest/gtest.h>

namespace
{

using namespace ImagingTest;
using BlockTest::m;

// Every row goes through runImageCases: a case names the block type, the settings made before the
// run, and a list of passes with their timed inputs and expected outputs. A pass may end with
// settings of its own, as the "types" case does to change the mode between two passes on the same
// block.
TEST(ComparisonBlocksTest, PassRules)
{
    // The three pixels lie below, at and above the 5 of the second image, so each of the six
    // relations gives a different triple and a mixed-up key can't pass by chance.
    const cv::Mat first = u8({1, 5, 9});
    const cv::Mat second = u8({5, 5, 5});
    // Builds one case per relation key with inMat1 as the left operand. Key "1" is strictly
    // greater, so only 9 > 5 holds and {0, 0, 255} is expected; swapped pins would give {255, 0,
    // 0}.
    const auto compare = [&](const char* key, std::initializer_list<double> expected)
    {
        return ImageCase{
            std::string("key") + key,
            "FilterImagingCompare",
            {{"relation", key}},
            {{{{"inMat1", first, 1.0}, {"inMat2", second, 1.0}}, {{"outMat", u8(expected)}}}}};
    };
    // The expected histogram is one float column with a row per grey level. The "sevens" image has
    // 10 x 10 pixels of value 7, so row 7 counts 100 and the rest stay 0.
    cv::Mat histogram = cv::Mat::zeros(256, 1, CV_32FC1);
    histogram.at<float>(7) = 100;
    // In "levelOnThePin" the 1 x 1 matrix replaces the threshold for its own pass only: the next
    // pass turns 51 into 0 because the level is back at 127.5. The 2 x 2 matrix is ignored, as a
    // level of 1 would have made 49 white. In "spreads" the running counts are 2, 3 and 4, so grey
    // 20 becomes (3 - 2) / (4 - 2) * 255 = 127.5, rounded to 128.
    const std::vector<ImageCase> cases = {
        compare("0", {0, 255, 0}),
        compare("1", {0, 0, 255}),
        compare("2", {0, 255, 255}),
        compare("3", {255, 0, 0}),
        compare("4", {255, 255, 0}),
        compare("5", {255, 0, 255}),
        {"greaterOnEqualImages",
         "FilterImagingCompare",
         {{"relation", "1"}},
         {{{{"inMat1", second, 1.0}, {"inMat2", second, 1.0}}, {{"outMat", u8({0, 0, 0})}}}}},
        {"defaults",
         "FilterImagingThreshold",
         {},
         {{{{"in", u8({127, 128, 0, 255}), 1.0}}, {{"out", u8({0, 255, 0, 255})}}}}},
        {"levelOnThePin",
         "FilterImagingThreshold",
         {},
         {{{{"in", u8({49, 51}), 1.0}, {"threshold", m({50}), 1.0}}, {{"out", u8({0, 255})}}},
          {{{"in", u8({49, 51}), 2.0}}, {{"out", u8({0, 0})}}},
          {{{"in", u8({49, 200}), 3.0}, {"threshold", BlockTest::matrix(2, 2, {1, 1, 1, 1}), 3.0}},
           {{"out", u8({0, 255})}}}}},
        {"types",
         "FilterImagingThreshold",
         {{"maxValue", "9"}, {"threshold", "100"}},
         {{{{"in", u8({50, 150}), 1.0}}, {{"out", u8({0, 9})}}},
          {{{"in", u8({50, 150}), 2.0}}, {{"out", u8({9, 0})}}, {}, {{"type", "1"}}},
          {{{"in", u8({50, 150}), 3.0}}, {{"out", u8({50, 100})}}, {}, {{"type", "2"}}},
          {{{"in", u8({50, 150}), 4.0}}, {{"out", u8({0, 150})}}, {}, {{"type", "3"}}},
          {{{"in", u8({50, 150}), 5.0}}, {{"out", u8({50, 0})}}, {}, {{"type", "4"}}}}},
        {"sevens",
         "FilterImagingGrayHistogram",
         {},
         {{{{"grayImage", cv::Mat(10, 10, CV_8UC1, cv::Scalar(7)), 1.0}},
           {{"numbers", histogram}}}}},
        {"wrongTypes",
         "FilterImagingGrayHistogram",
         {},
         {{{{"grayImage", cv::Mat(2, 2, CV_8UC3, cv::Scalar::all(7)), 1.0}}, {nothing("numbers")}},
          {{{"grayImage", cv::Mat(2, 2, CV_16UC1, cv::Scalar(7)), 2.0}}, {nothing("numbers")}}}},
        {"spreads",
         "FilterImagingEqualizeHist",
         {},
         {{{{"in", u8({10, 10, 20, 30}), 1.0}}, {{"out", u8({0, 0, 128, 255})}}}}},
        {"floats",
         "FilterImagingEqualizeHist",
         {},
         {{{{"in", image(1, 2, CV_32FC1, {1, 2}), 1.0}}, {nothing("out")}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, cases);
}

// A setting is stored as its position in the list of labels, so the order of the labels matters as
// much as their spelling. Six labels give positions 0 to 5, which is why "6" is out of range.
TEST(ComparisonBlocksTest, SettingsKeepTheirTexts)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& compare = harness.create("FilterImagingCompare");
    EXPECT_EQ("0", compare.get("relation"));
    EXPECT_THROW(compare.set("relation", "6"), Poco::RangeException);
    // A cast to a reference throws std::bad_cast when the property is of another type, so the test
    // fails here instead of reading wrong labels.
    const auto& relation = dynamic_cast<const Weft::Core::EnumProperty<std::string>&>(
        compare.filter().getProperty("relation"));
    EXPECT_EQ((std::vector<std::string>{"Equal", "Greater strict", "Greater equal", "Lower strict",
                                        "Lower equal", "Not equal"}),
              relation.getChoices());
    BlockTest::TestedBlock& threshold = harness.create("FilterImagingThreshold", "threshold");
    const auto& type = dynamic_cast<const Weft::Core::EnumProperty<std::string>&>(
        threshold.filter().getProperty("type"));
    EXPECT_EQ((std::vector<std::string>{"BINARY", "BINARY_INV", "TRUNC", "TO_ZERO", "TOZERO_INV"}),
              type.getChoices());
    // Half a grey level keeps 8-bit pixels off the limit itself: 127 falls below and 128 above, as
    // the "defaults" case expects.
    EXPECT_EQ("127.5", threshold.get("threshold"));
    EXPECT_THROW(threshold.set("type", "5"), Poco::RangeException);
}

} // namespace
