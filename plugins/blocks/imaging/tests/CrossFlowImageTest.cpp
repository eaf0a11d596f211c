// An image sent to another flow stays as it was sent while the writer goes
// on writing its next results in place: the writer gives its held image a new
// buffer whenever a reader still shares the old one. Runs under the race
// build too.
#include "Weft/Blocks/Imaging/ImagingSkeleton.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace
{

const int frames = 10000;

// The frame number in the first four bytes, and every other byte derived
// from it: a frame whose bytes disagree was written while being read.
void stamp(cv::Mat& frame, std::uint32_t number)
{
    frame.setTo(cv::Scalar::all(number % 251));
    std::memcpy(frame.data, &number, sizeof number);
}

bool isWhole(const cv::Mat& frame, std::uint32_t& number)
{
    std::memcpy(&number, frame.data, sizeof number);
    const uchar fill = static_cast<uchar>(number % 251);
    const std::size_t bytes = frame.total() * frame.elemSize();
    for (std::size_t i = sizeof number; i < bytes; ++i)
        if (frame.data[i] != fill)
            return false;
    return true;
}

// Writes each frame into its held image, as the imaging blocks do.
class FrameWriter : public Weft::Core::Filter
{
public:
    FrameWriter() : Filter("writer", true), out("out", this) {}
    const char* getType() const override { return "TestFrameWriter"; }
    void processData() override
    {
        if (written == frames)
            return;
        CvMatDeriv_3_1_0& frame = Weft::Blocks::Imaging::writable(out);
        frame.create(48, 64, CV_8UC3);
        stamp(frame, static_cast<std::uint32_t>(++written));
        out.flush();
    }

    ImageOutputPin out;
    std::atomic<int> written{0};
};

// Checks every frame it receives, and that the one it kept from its last
// pass did not change since.
class FrameChecker : public Weft::Core::Filter
{
public:
    FrameChecker() : Filter("checker", true), in("in", this) {}
    const char* getType() const override { return "TestFrameChecker"; }
    void processData() override
    {
        std::uint32_t number = 0;
        if (!_kept.empty() && (!isWhole(_kept, number) || number != _keptNumber))
            ++changed;
        if (!in.updateData())
            return;
        _kept = in.data(true);
        if (!isWhole(_kept, _keptNumber))
            ++torn;
        last = static_cast<int>(_keptNumber);
        ++received;
    }

    ImageInputPin in;
    std::atomic<int> received{0};
    std::atomic<int> last{0};
    std::atomic<int> torn{0};
    std::atomic<int> changed{0};

private:
    CvMatDeriv_3_1_0 _kept;
    std::uint32_t _keptNumber = 0;
};

TEST(CrossFlowImageTest, FramesDoNotChangeUnderTheReader)
{
    // OpenCV's own worker threads are invisible to the race checker.
    cv::setNumThreads(0);
    Weft::Core::FlowManager flows;
    Weft::Core::FilterManager& writing = flows.createFilterManager("writing");
    Weft::Core::FilterManager& reading = flows.createFilterManager("reading");
    FrameWriter writer;
    FrameChecker checker;
    writing.injectFilter(writer);
    reading.injectFilter(checker);
    writer.out.addTarget(checker.in);

    reading.start();
    writing.start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(100);
    while (checker.last < frames && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    writing.stop();
    reading.stop();

    EXPECT_EQ(frames, writer.written);
    EXPECT_EQ(frames, checker.last);
    EXPECT_GT(checker.received, 0);
    EXPECT_EQ(0, checker.torn);
    EXPECT_EQ(0, checker.changed);
    writing.extractFilter(writer);
    reading.extractFilter(checker);
}

} // namespace
