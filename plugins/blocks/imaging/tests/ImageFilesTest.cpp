// The image file blocks on real files in a temporary folder.
#include "ImagingTest/ImagePassTable.h"
#include "ImagingTest/TestFiles.h"
#include "Weft/Blocks/Imaging/ImageFileNames.h"

#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

namespace
{

using namespace ImagingTest;
using BlockTest::m;

cv::Mat colours(int seed)
{
    cv::Mat image(3, 5, CV_8UC3);
    for (int i = 0; i < 3 * 5 * 3; ++i)
        image.data[i] = static_cast<uchar>(seed * 40 + i * 3);
    return image;
}

TEST(ImageFileNamesTest, NamesOfSeriesAndSuffixes)
{
    using namespace Weft::Blocks::Imaging;
    EXPECT_EQ("00000", paddedNumber(0, 5));
    EXPECT_EQ("00001", paddedNumber(1, 5));
    EXPECT_EQ("0", paddedNumber(0, 0));
    EXPECT_EQ("7", paddedNumber(7, -3));
    EXPECT_EQ("123456", paddedNumber(123456, 5));
    EXPECT_EQ(std::string(31, '0') + "1", paddedNumber(1, 1000000));
    EXPECT_EQ("C:/data/image_00000.bmp", seriesName("C:\\data", "image_", "00000", ".bmp"));

    const struct
    {
        const char* base;
        int suffix;
        const char* name;
    } suffixes[] = {
        {"/out/shot.png", 12, "/out/shot_12.png"},
        {"/out/shot.png", -3, "/out/shot_-3.png"},
        {"/out.d/frame", 12, "/out.d/frame_12"},
        {"C:\\out.d\\frame.jpg", 1, "C:/out.d/frame_1.jpg"},
        {"frame", 0, "frame_0"},
        {"a.b.png", 2, "a.b_2.png"},
    };
    for (const auto& s : suffixes)
        EXPECT_EQ(s.name, suffixedName(s.base, s.suffix)) << s.base;

    EXPECT_EQ(12, truncatedInt(12.7));
    EXPECT_EQ(-3, truncatedInt(-3.9));
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 1e300, -3e9})
        EXPECT_FALSE(truncatedInt(bad).has_value()) << bad;
}

TEST(ImageFilesTest, LoadImage)
{
    TempFolder folder;
    const std::string file = folder.file("picture.bmp");
    writeBmp(file, colours(1));
    const std::string missing = folder.file("missing.bmp");
    const std::vector<ImageCase> cases = {
        {"nothingToRead", "FilterImagingLoadImage", {}, {{{}, {nothing("out")}}}},
        {"everyPass",
         "FilterImagingLoadImage",
         {{"LoadFile", file}},
         {{{}, {{"out", colours(1)}}}, {{}, {{"out", colours(1)}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, cases);

    BlockTest::TestedBlock& block = harness.create("FilterImagingLoadImage");
    ImagePins images(harness, block);
    block.set("LoadFile", missing);
    testing::internal::CaptureStderr();
    harness.passes(2);
    // OpenCV's own warnings may come between.
    std::istringstream written(testing::internal::GetCapturedStderr());
    int messages = 0;
    for (std::string line; std::getline(written, line);)
        messages += line == "Can not load image " + missing;
    EXPECT_EQ(2, messages);
    ASSERT_TRUE(images.output("out").has_value());
    EXPECT_TRUE(images.output("out")->image.empty());
    // A name on the pin comes first.
    block.feedText("filename", file, 1.0);
    harness.pass();
    EXPECT_TRUE(sameImage(colours(1), images.output("out")->image));
}

TEST(ImageFilesTest, ReplayImageSendsOncePerReplay)
{
    TempFolder folder;
    writeBmp(folder.file("a.bmp"), colours(1));
    writeBmp(folder.file("b.bmp"), colours(2));
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, {{"replays",
                             "FilterImagingReplayImage",
                             {{"Load File", folder.file("a.bmp")}},
                             {{{}, {nothing("out")}},
                              {{}, {{"out", colours(1)}}, {}, {{"Replay", "1"}}},
                              {{}, {nothing("out")}},
                              {{}, {{"out", colours(1)}}, {}, {{"Replay", "1"}}}}}});

    BlockTest::TestedBlock& block = harness.create("FilterImagingReplayImage");
    ImagePins images(harness, block);
    block.feedText("filename", folder.file("b.bmp"), 1.0);
    harness.pass();
    EXPECT_FALSE(images.output("out").has_value());
    block.set("Replay", "1");
    harness.pass();
    EXPECT_TRUE(isImage(images.output("out"), colours(2), BlockTest::Now, 0.0, 1e300));
    EXPECT_EQ("0", block.get("Replay"));
}

TEST(ImageFilesTest, LoadSeveralImagesReadsANumberedSeries)
{
    TempFolder folder;
    for (int i = 0; i < 6; ++i)
        writeBmp(folder.file("image_0000" + std::to_string(i) + ".bmp"), colours(i));
    writeBmp(folder.file("shot_3.bmp"), colours(3));
    // Stored with '\' separators.
    std::string stored = folder.path();
    std::replace(stored.begin(), stored.end(), '/', '\\');
    const auto sent = [](int i) { return ImageExpect{"out", colours(i)}; };
    const auto index = [](int i) { return ImageExpect{"index", m({double(i)})}; };
    const std::vector<ImageCase> cases = {
        {"range",
         "FilterImagingLoadSeveralImages",
         {{"folder", stored}, {"firstIndex", "3"}, {"lastIndex", "5"}},
         {{{}, {nothing("out")}},
          {{}, {sent(3), index(3)}, {}, {{"connect", "1"}}},
          {{}, {sent(4), index(4)}},
          {{}, {sent(5), index(5)}},
          {{}, {nothing("out"), nothing("index")}},
          {{}, {nothing("out")}}}},
        // A missing file ends the series.
        {"toTheEnd",
         "FilterImagingLoadSeveralImages",
         {{"folder", folder.path()}},
         {{{}, {sent(0)}, {}, {{"connect", "1"}}},
          {{}, {sent(1)}},
          {{}, {sent(2)}},
          {{}, {sent(3)}},
          {{}, {sent(4)}},
          {{}, {sent(5)}},
          {{}, {nothing("out")}}}},
        {"noPadding",
         "FilterImagingLoadSeveralImages",
         {{"folder", folder.path()},
          {"firstNamePart", "shot_"},
          {"nbDigits", "0"},
          {"firstIndex", "3"}},
         {{{}, {nothing("out")}}, {{}, {sent(3)}, {}, {{"connect", "1"}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, cases);

    BlockTest::TestedBlock& block = harness.create("FilterImagingLoadSeveralImages");
    block.set("folder", folder.path());
    block.set("connect", "1");
    harness.pass();
    ASSERT_TRUE(block.textOutput("filename").has_value());
    EXPECT_EQ(folder.file("image_00000.bmp"), block.textOutput("filename")->value);
    harness.passes(6);
    EXPECT_EQ("0", block.get("connect"));
}

TEST(ImageFilesTest, SaveImageWaitsForAName)
{
    TempFolder folder;
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingSaveImage");
    ImagePins images(harness, block);
    images.feed("in", colours(1), 1.0);
    harness.pass();
    EXPECT_FALSE(images.output("savedImage").has_value());

    block.feedText("filename", folder.file("saved.bmp"), 2.0);
    harness.pass();
    EXPECT_TRUE(sameImage(colours(1), readBmp(folder.file("saved.bmp"))));
    EXPECT_TRUE(sameImage(colours(1), images.output("savedImage")->image));

    block.set("SaveFile", folder.file("property.bmp"));
    images.feed("in", colours(2), 3.0);
    harness.pass();
    EXPECT_TRUE(sameImage(colours(2), readBmp(folder.file("property.bmp"))));
}

TEST(ImageFilesTest, FailedWritesAreLoggedAndNotSent)
{
    TempFolder folder;
    const std::string nowhere = folder.file("missing/img");
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& save = harness.create("FilterImagingSaveImage");
    BlockTest::TestedBlock& several = harness.create("FilterImagingSaveSeveralImages", "several");
    ImagePins saveImages(harness, save);
    ImagePins severalImages(harness, several);
    save.set("SaveFile", nowhere + ".bmp");
    several.set("fileName", nowhere);
    several.set("suffix", "4");
    several.set("connected", "1");
    saveImages.feed("in", colours(1), 1.0);
    severalImages.feed("in", colours(1), 1.0);
    harness.pass();
    EXPECT_FALSE(saveImages.output("savedImage").has_value());
    EXPECT_EQ("4", several.get("suffix"));
    std::vector<std::string> logged = harness.logTexts();
    std::sort(logged.begin(), logged.end());
    EXPECT_EQ(
        (std::vector<std::string>{"[block] cannot write the image file " + nowhere + ".bmp",
                                  "[several] cannot write the image file " + nowhere + "_4.jpg"}),
        logged);
}

TEST(ImageFilesTest, SaveImageWithSuffix)
{
    TempFolder folder;
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingSaveImageWithSuffix");
    ImagePins images(harness, block);
    block.set("SaveBaseNameFile", folder.file("shot.bmp"));
    const struct
    {
        CvxMatrixXd suffix;
        const char* written;
    } cases[] = {
        {m({12.7}), "shot_12.bmp"},   {m({-3.9}), "shot_-3.bmp"}, {BlockTest::Empty, nullptr},
        {m({std::nan("")}), nullptr}, {m({1e300}), nullptr},
    };
    int pass = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(++pass);
        images.feed("in", colours(pass), pass);
        block.feed("suffixNumber", c.suffix, pass);
        harness.pass();
        if (c.written)
        {
            EXPECT_TRUE(sameImage(colours(pass), readBmp(folder.file(c.written))));
            EXPECT_TRUE(images.output("savedImage").has_value());
        }
        else
            EXPECT_FALSE(images.output("savedImage").has_value());
    }
    // Nothing else was written.
    const auto files = std::filesystem::directory_iterator(folder.path());
    EXPECT_EQ(2, std::distance(begin(files), end(files)));

    // The number goes into the file's own name, never into a folder's.
    std::filesystem::create_directory(folder.file("out.d"));
    block.set("SaveBaseNameFile", folder.file("out.d/frame"));
    images.feed("in", colours(1), 9.0);
    block.feed("suffixNumber", m({5}), 9.0);
    EXPECT_THROW(harness.pass(), cv::Exception);
    block.set("SaveBaseNameFile", folder.file("out.d/frame.bmp"));
    images.feed("in", colours(1), 10.0);
    block.feed("suffixNumber", m({5}), 10.0);
    harness.pass();
    EXPECT_TRUE(sameImage(colours(1), readBmp(folder.file("out.d/frame_5.bmp"))));
}

TEST(ImageFilesTest, SaveSeveralImagesCountsUp)
{
    TempFolder folder;
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingSaveSeveralImages");
    ImagePins images(harness, block);
    block.set("fileName", folder.file("img"));
    block.set("suffix", "7");
    block.set("extention", "bmp");
    images.feed("in", colours(1), 1.0);
    harness.pass();
    EXPECT_FALSE(fileExists(folder.file("img_7.bmp")));
    block.set("connected", "1");
    harness.pass();
    images.feed("in", colours(2), 2.0);
    harness.pass();
    EXPECT_TRUE(sameImage(colours(1), readBmp(folder.file("img_7.bmp"))));
    EXPECT_TRUE(sameImage(colours(2), readBmp(folder.file("img_8.bmp"))));
    EXPECT_EQ("9", block.get("suffix"));
    block.set("extention", "png");
    images.feed("in", colours(3), 3.0);
    harness.pass();
    EXPECT_TRUE(sameImage(colours(3), cv::imread(folder.file("img_9.png"), cv::IMREAD_COLOR)));
}

} // namespace
