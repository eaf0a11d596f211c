// The camera block against a capture of the test's own that records what
// the block asks of it.
#include "Weft/Blocks/Imaging/CameraBlock.h"
#include "BlockTest/PassTable.h"
#include "Weft/Core/Filter.h"
#include "WeftTest/LogCapture.h"

#include <opencv2/videoio.hpp>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace
{

using Weft::Blocks::FilterImagingCamera;

// Runs the camera block's processData() against a fake capture, so opens, settings, reads and
// releases can be checked without a device. The camera owns the fake, which records what it is
// asked in the CaptureLog kept by the fixture; tests read that log and also use it to script
// failures and readings. Frames and values leave the camera through its pins into the Watcher,
// where they wait until a test takes them. Properties are set as text before the processData()
// call that is to act on them.
struct CaptureLog
{
    std::vector<std::pair<int, int>> opens;
    std::vector<std::pair<int, double>> sets;
    int releases = 0;
    int reads = 0;
    // This and the map below go the other way: the tests fill them in and the fake obeys.
    bool opensFail = false;
    std::map<int, double> values;
};

class FakeCapture : public Weft::Blocks::Imaging::VideoSource
{
public:
    // Kept by reference, because the capture itself is handed over to the camera and the tests can
    // no longer reach it. The log has to outlive the camera.
    explicit FakeCapture(CaptureLog& log) : _log(log) {}
    bool open(int device, int api) override
    {
        _log.opens.emplace_back(device, api);
        _open = !_log.opensFail;
        return _open;
    }
    // Opening by name fails and leaves no entry; the camera is expected to use a device number and
    // an API.
    bool open(const std::string&) override { return false; }
    bool isOpened() const override { return _open; }
    bool set(int property, double value) override
    {
        _log.sets.emplace_back(property, value);
        return true;
    }
    double get(int property) const override
    {
        const auto it = _log.values.find(property);
        return it == _log.values.end() ? 0.0 : it->second;
    }
    bool read(cv::OutputArray frame) override
    {
        ++_log.reads;
        frame.create(2, 3, CV_8UC3);
        // Fills the frame with its number, so a test can tell which read it came from: the first
        // holds 1 everywhere.
        frame.getMat().setTo(cv::Scalar::all(_log.reads));
        return true;
    }
    void release() override
    {
        ++_log.releases;
        _open = false;
    }

private:
    CaptureLog& _log;
    bool _open = false;
};

// Counts what each output of the camera sent.
class Watcher : public Weft::Core::Filter
{
public:
    explicit Watcher(FilterImagingCamera& camera)
        : Filter("watcher", true), image("image", this), fps("fps", this), pos("pos", this)
    {
        camera.getOutputPin("out").addTarget(image);
        camera.getOutputPin("FPS").addTarget(fps);
        camera.getOutputPin("posMsec").addTarget(pos);
    }
    const char* getType() const override { return "TestWatcher"; }
    void processData() override {}

    // What the camera sent since the last call.
    bool took(ImageInputPin& pin)
    {
        if (!pin.updateData())
            return false;
        // Taking the value with data(true) uses it up, so the next call reports only what came
        // later.
        pin.data(true);
        return true;
    }

    ImageInputPin image;
    Weft::Core::InputPin<CvxMatrixXd> fps;
    Weft::Core::InputPin<CvxMatrixXd> pos;
};

class CameraBlockTest : public ::testing::Test
{
protected:
    CameraBlockTest() : camera("camera", std::make_unique<FakeCapture>(log)), watcher(camera) {}
    void set(const std::string& property, const std::string& text)
    {
        camera.getProperty(property).deSerialize(text);
    }
    std::string get(const std::string& property) const
    {
        return camera.getProperty(property).serialize();
    }

    // Members are built in this order and destroyed in reverse: the log has to exist before the
    // camera, whose capture refers to it, and the camera before the watcher, which connects to its
    // pins.
    WeftTest::LogCapture engineLog;
    CaptureLog log;
    FilterImagingCamera camera;
    Watcher watcher;
};

TEST_F(CameraBlockTest, OpensTheDeviceOnVideoForLinuxWithTheSettingsGiven)
{
    set("camera_id", "3");
    set("width", "640");
    set("frame_rate", "25");
    set("Connected", "1");
    camera.processData();
    EXPECT_EQ((std::vector<std::pair<int, int>>{{3, cv::CAP_V4L2}}), log.opens);
    // No height was asked for, so none is set.
    EXPECT_EQ((std::vector<std::pair<int, double>>{{cv::CAP_PROP_FRAME_WIDTH, 640},
                                                   {cv::CAP_PROP_FPS, 25}}),
              log.sets);
    EXPECT_EQ(1, log.reads);
}

TEST_F(CameraBlockTest, DefaultSettingsSendNothingToTheCamera)
{
    set("Connected", "1");
    camera.processData();
    EXPECT_EQ(1u, log.opens.size());
    EXPECT_TRUE(log.sets.empty());
}

// The lock starts with the switch itself, before any processData(), and a refused camera number
// leaves the old one in place. The switch stays writable, so turning it off frees the settings
// again.
TEST_F(CameraBlockTest, SettingsAreLockedWhileConnected)
{
    set("Connected", "1");
    for (const char* property : {"camera_id", "width", "height", "frame_rate"})
        BlockTest::expectFailure([&] { set(property, "2"); }, "No permission",
                                 std::string("Property '") + property + "' is not writable");
    EXPECT_EQ("0", get("camera_id"));
    set("Connected", "0");
    set("camera_id", "2");
    EXPECT_EQ("2", get("camera_id"));
}

TEST_F(CameraBlockTest, ConnectingAgainReopensAndAppliesTheSettingsAgain)
{
    set("height", "480");
    set("Connected", "1");
    camera.processData();
    set("Connected", "1");
    camera.processData();
    // Writing 1 to a switch that is already on counts as a new request, so there are two opens and
    // the height goes out twice.
    EXPECT_EQ(2u, log.opens.size());
    EXPECT_EQ((std::vector<std::pair<int, double>>{{cv::CAP_PROP_FRAME_HEIGHT, 480},
                                                   {cv::CAP_PROP_FRAME_HEIGHT, 480}}),
              log.sets);
}

TEST_F(CameraBlockTest, SendsFramesStampedWithTheEngineClock)
{
    log.values[cv::CAP_PROP_POS_MSEC] = 2000.0;
    log.values[cv::CAP_PROP_FPS] = 30.0;
    set("Connected", "1");
    // The two readings enclose the pass, so the stamp can be checked without knowing the exact
    // time. The capture's own 2000 ms goes out unchanged on its separate pin.
    const double before = BlockTest::engineNow();
    camera.processData();
    const double after = BlockTest::engineNow();
    ASSERT_TRUE(watcher.image.updateData());
    EXPECT_GE(watcher.image.getWhen(), before);
    EXPECT_LE(watcher.image.getWhen(), after);
    EXPECT_EQ(1, watcher.image.data(true).at<cv::Vec3b>(0, 0)[0]);
    ASSERT_TRUE(watcher.fps.updateData());
    EXPECT_EQ(30.0, watcher.fps.data(true)(0, 0));
    ASSERT_TRUE(watcher.pos.updateData());
    EXPECT_EQ(2000.0, watcher.pos.data(true)(0, 0));
}

TEST_F(CameraBlockTest, DisconnectedSendsNothing)
{
    camera.processData();
    set("frame_rate", "10");
    camera.processData();
    EXPECT_FALSE(watcher.took(watcher.image));
    EXPECT_TRUE(log.opens.empty());
    EXPECT_EQ(0, log.reads);

    set("Connected", "1");
    camera.processData();
    set("Connected", "0");
    camera.processData();
    // Takes the frame left from the connected pass, so that the check below sees only what the
    // last pass sent.
    watcher.took(watcher.image);
    camera.processData();
    EXPECT_FALSE(watcher.took(watcher.image));
    // The frame rate set while disconnected released the closed capture too.
    EXPECT_EQ(2, log.releases);
}

TEST_F(CameraBlockTest, FailedOpenTurnsTheSwitchOffWithOneWarning)
{
    log.opensFail = true;
    set("camera_id", "7");
    set("Connected", "1");
    camera.processData();
    // The second pass must not try again: the failed open has turned the switch off, so there is
    // one open and one warning.
    camera.processData();
    EXPECT_EQ("0", get("Connected"));
    EXPECT_EQ(1u, log.opens.size());
    EXPECT_EQ(0, log.reads);
    EXPECT_FALSE(watcher.took(watcher.image));
    const auto lines = engineLog.lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(Poco::Message::PRIO_WARNING, lines[0].priority);
    EXPECT_EQ("[camera] cannot open the camera 7", lines[0].text);
    // Settings are free again.
    set("camera_id", "8");
}

} // namespace
