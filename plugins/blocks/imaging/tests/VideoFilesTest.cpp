// The video file blocks on MJPG files written in a temporary folder.
#include "ImagingTest/ImagePassTable.h"
#include "ImagingTest/TestFiles.h"
#include "Weft/Blocks/Imaging/VideoFileBlocks.h"

#include <opencv2/videoio.hpp>

#include <gtest/gtest.h>

namespace
{

using namespace ImagingTest;

// fourcc() puts the first character in the lowest byte; writeVideo() codes its clips with this.
const int mjpg = cv::VideoWriter::fourcc('M', 'J', 'P', 'G');

// Frame i is filled with 60 * (i + 1): far apart after lossy coding.
cv::Mat frame(int i)
{
    // The levels are 60, 120, 180 and 240 for i = 0 to 3. At i = 4 the value 300 would saturate to
    // 255, which levelSent() reads as 3, so a clip can tell at most four frames apart.
    return cv::Mat(48, 64, CV_8UC3, cv::Scalar::all(60 * (i + 1)));
}

std::string writeVideo(const TempFolder& folder, int frames)
{
    const std::string file = folder.file("clip.avi");
    // cv::Size is width then height, while the cv::Mat in frame() takes rows then columns.
    cv::VideoWriter writer(file, mjpg, 10.0, cv::Size(64, 48), true);
    for (int i = 0; i < frames; ++i)
        writer.write(frame(i));
    // The writer is a local, so its destructor closes the file before the caller plays it.
    return file;
}

// The level of the frame sent in the last pass, or -1 for none.
int levelSent(const ImagePins& images)
{
    const ImageOutput& output = images.output("video");
    if (!output)
        return -1;
    // Rounding absorbs a coding loss of just under 30 grey levels: a mean of 117 gives 1.95,
    // rounds to 2 and yields frame 1. One channel is enough because the frames are grey.
    return static_cast<int>(std::lround(cv::mean(output->image)[0] / 60.0)) - 1;
}

TEST(VideoFilesTest, FourccTexts)
{
    using namespace Weft::Blocks::Imaging;
    EXPECT_EQ("XVID", fourccText(cv::VideoWriter::fourcc('X', 'V', 'I', 'D')));
    EXPECT_EQ("", fourccText(0));
    EXPECT_EQ("MJPG", fourccText(mjpg + 0.7));
    EXPECT_EQ(mjpg, fourccCode("MJPG"));
    EXPECT_EQ(mjpg, fourccCode("-1"));
    // A short text fills the low bytes and leaves the others zero: 72 + 256 * 50 = 12872.
    EXPECT_EQ('H' + 256 * '2', fourccCode("H2"));
}

TEST(VideoFilesTest, FrameDelayIsBounded)
{
    using Weft::Blocks::Imaging::frameDelayMs;
    const long cases[][2] = {{-5, 0}, {0, 0}, {40, 40}, {5000, 5000}, {86400000, 5000}};
    for (const auto& c : cases)
        EXPECT_EQ(c[1], frameDelayMs(c[0])) << c[0];
}

TEST(VideoFilesTest, PlaysEachFrameOnceThenStops)
{
    TempFolder folder;
    const std::string file = writeVideo(folder, 3);
    BlockTest::BlockHarness harness(Plugin);
    for (const char* type : {"FilterImagingPlayVideo", "FilterImagingReplayVideo"})
    {
        SCOPED_TRACE(type);
        const bool play = std::string(type) == "FilterImagingPlayVideo";
        const char* onOff = play ? "Connected" : "Replay";
        BlockTest::TestedBlock& block = harness.create(type);
        {
            // The inner scope ends the pins before harness.destroy(block), since their destructor
            // takes the helper filters linked to the block out of the flow.
            ImagePins images(harness, block);
            block.set(play ? "load_file" : "Load File", file);
            block.set(onOff, "1");
            // The file is locked while the block is on. The refused name must leave the loaded
            // clip in place, as the passes below still play it.
            EXPECT_THROW(block.set(play ? "load_file" : "Load File", "other.avi"),
                         Poco::NoPermissionException);
            for (int i = 0; i < 3; ++i)
            {
                harness.pass();
                EXPECT_EQ(i, levelSent(images));
                ASSERT_TRUE(block.textOutput("FourCC").has_value());
                EXPECT_EQ("MJPG", block.textOutput("FourCC")->value);
                EXPECT_EQ(3.0, block.output("frameNumber")->value(0, 0));
                EXPECT_EQ(10.0, block.output("FPS")->value(0, 0));
                EXPECT_EQ(i + 1.0, block.output("posNextFrame")->value(0, 0));
            }
            // The end shows in the pass after the last frame: no image goes out and the on/off
            // property drops back to 0 by itself.
            harness.pass();
            EXPECT_EQ(-1, levelSent(images));
            EXPECT_EQ("0", block.get(onOff));
            harness.pass();
            EXPECT_EQ(-1, levelSent(images));
            // Again from the start.
            block.set(onOff, "1");
            harness.pass();
            EXPECT_EQ(0, levelSent(images));
        }
        harness.destroy(block);
    }
}

TEST(VideoFilesTest, PauseLetsOneFrameThroughPerStep)
{
    TempFolder folder;
    const std::string file = writeVideo(folder, 3);
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingPlayVideo");
    ImagePins images(harness, block);
    block.set("load_file", file);
    block.set("pause", "1");
    block.set("Connected", "1");
    harness.passes(2);
    EXPECT_EQ(-1, levelSent(images));
    // One step frees one frame, and the pass after it is silent again. The second step yields
    // frame 1, so paused passes skip nothing.
    block.command("oneStep");
    harness.pass();
    EXPECT_EQ(0, levelSent(images));
    harness.pass();
    EXPECT_EQ(-1, levelSent(images));
    block.command("oneStep");
    harness.pass();
    EXPECT_EQ(1, levelSent(images));
    block.set("pause", "0");
    harness.pass();
    EXPECT_EQ(2, levelSent(images));
}

TEST(VideoFilesTest, MissingFileSwitchesOffWithRateMinusOne)
{
    TempFolder folder;
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingPlayVideo");
    ImagePins images(harness, block);
    // Setting a missing path is accepted; the failure appears in the first pass, as an FPS of -1
    // sent once while the switch goes off.
    block.set("load_file", folder.file("missing.avi"));
    block.set("Connected", "1");
    harness.pass();
    ASSERT_TRUE(block.output("FPS").has_value());
    EXPECT_EQ(-1.0, block.output("FPS")->value(0, 0));
    EXPECT_FALSE(block.output("frameNumber").has_value());
    EXPECT_FALSE(images.output("video").has_value());
    EXPECT_EQ("0", block.get("Connected"));
    harness.pass();
    EXPECT_FALSE(block.output("FPS").has_value());
}

TEST(VideoFilesTest, SaveVideoWritesOnceConnected)
{
    TempFolder folder;
    const std::string file = folder.file("saved.avi");
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingSaveVideo");
    {
        ImagePins images(harness, block);
        block.set("sizeX", "64");
        block.set("sizeY", "48");
        block.set("SaveFile", file);
        // This image arrives while the block is off. It stays pending and becomes the first frame
        // of the file, which the mean of 60 at the end confirms.
        images.feed("in", frame(0), 1.0);
        harness.passes(2);
        EXPECT_FALSE(fileExists(file));

        block.set("Connected", "1");
        EXPECT_THROW(block.set("sizeX", "32"), Poco::NoPermissionException);
        for (int i = 1; i < 4; ++i)
        {
            harness.pass();
            images.feed("in", frame(i), 1.0 + i);
        }
        harness.pass();
        block.set("Connected", "0");
        images.feed("in", frame(0), 9.0);
        // The next image closes the file and waits.
        harness.pass();
    }
    cv::VideoCapture capture(file);
    ASSERT_TRUE(capture.isOpened());
    // The loop runs its pass before it feeds, so its first pass writes the waiting frame 0 and the
    // pass after the loop writes frame 3. The image fed after switching off is not counted.
    EXPECT_EQ(4.0, capture.get(cv::CAP_PROP_FRAME_COUNT));
    EXPECT_EQ("MJPG", Weft::Blocks::Imaging::fourccText(capture.get(cv::CAP_PROP_FOURCC)));
    cv::Mat first;
    ASSERT_TRUE(capture.read(first));
    EXPECT_NEAR(60.0, cv::mean(first)[0], 3.0);
}

} // namespace
