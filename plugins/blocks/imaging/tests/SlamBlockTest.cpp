// The SLAM block with the test's pose-estimation modules: what each pass
// flushes, in order, for each configuration; the records the module gets;
// reloading after a change of either file.
#include "FakeSlamModule.h"
#include "ImagingTest/ImagePins.h"
#include "ImagingTest/TestFiles.h"

#include "BlockTest/PushOrderProbe.h"
#include "Util/System/CodeTrust.h"
#include "Weft/Core/FileNameProperty.h"

#include <Poco/AutoPtr.h>
#include <Poco/Util/XMLConfiguration.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace ImagingTest;
using BlockTest::BlockHarness;
using BlockTest::TestedBlock;

namespace
{

// FlushOrder pairs its probes with these names by index, so the list must not change while one
// exists. The order here is not the order of flushing.
const std::vector<std::string> outputs = {"position",   "positionError", "rotationMatrix",
                                          "angleError", "moduleVersion", "diagnostic"};

std::string module(const std::string& variant)
{
    return std::string(FAKE_SLAM_MODULE_DIR) + "/" + variant + ".so";
}

// Keeps a module loaded for the test, so that its notes outlive the block's
// unloading, and reads them.
class LoadedModule
{
public:
    // The loader counts references per library, so while this handle is open the block's own load
    // and unload of the same file reach the same copy and its static data. If dlopen fails the
    // constructor throws, and the destructor, which would close a null handle, does not run.
    explicit LoadedModule(const std::string& variant)
        : _handle(dlopen(module(variant).c_str(), RTLD_NOW | RTLD_LOCAL))
    {
        if (!_handle)
            throw std::runtime_error(dlerror());
        // The state lives inside the module and is shared by every test that loads it, so it is
        // cleared here to start the counts at zero.
        _state = reinterpret_cast<FakeSlamStateFunction>(dlsym(_handle, "fakeSlamState"))();
        *_state = FakeSlamState{};
    }
    ~LoadedModule() { dlclose(_handle); }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    // A live view, not a snapshot: the values change as the block calls the module, and the
    // reference is valid only while this object keeps the module loaded.
    const FakeSlamState& state() const { return *_state; }

private:
    void* _handle;
    FakeSlamState* _state = nullptr;
};

// Notes the order in which the block's outputs flush.
class FlushOrder
{
public:
    // All probes append to the one list, which is what turns separate pins into a single order.
    // The block must outlive this object, since the destructor detaches the probes from its pins.
    explicit FlushOrder(TestedBlock& block) : _block(block)
    {
        for (const std::string& pin : outputs)
        {
            _probes.push_back(std::make_unique<BlockTest::PushOrderProbe>(pin, _pushes));
            block.filter().getOutputPin(pin).addTarget(*_probes.back());
        }
    }
    ~FlushOrder()
    {
        for (std::size_t i = 0; i < outputs.size(); ++i)
            _block.filter().getOutputPin(outputs[i]).removeTarget(*_probes[i]);
    }

    // The pins flushed since the last call.
    std::vector<std::string> take()
    {
        // The swap leaves the list empty, so each call returns just what was flushed since the one
        // before, and a pass is not blamed for the flushes of an earlier one.
        std::vector<std::string> taken;
        taken.swap(_pushes);
        return taken;
    }

private:
    TestedBlock& _block;
    std::vector<std::string> _pushes;
    std::vector<std::unique_ptr<BlockTest::PushOrderProbe>> _probes;
};

// Reads the value the pin holds, which is there even when the last pass flushed nothing on it.
double number(const TestedBlock& block, const std::string& pin)
{
    return block.heldValue(pin)(0, 0);
}

CvxMatrixXd poseRotation()
{
    CvxMatrixXd rotation(3, 3);
    // The nine numbers are stored row by row: k = 5 goes to row 1, column 2.
    for (int k = 0; k < 9; ++k)
        rotation(k / 3, k % 3) = fakeSlamRotation[k];
    return rotation;
}

const cv::Mat grey = cv::Mat(4, 6, CV_8UC1, cv::Scalar(9));
const cv::Mat deep = cv::Mat(4, 6, CV_16UC1, cv::Scalar(9));

// A block using the full module, which the test keeps loaded.
class SlamModuleTest : public ::testing::Test
{
protected:
    // Members are built in the order of their declaration, so harness exists before block and
    // images refer to it. Destruction runs the other way: loaded goes last, after the block has
    // let go of its module.
    SlamModuleTest() : block(harness.create("FilterImagingSLAM", "slam")), images(harness, block)
    {
        block.set("SlamDLL", module("FakeSlamModule"));
    }

    const FakeSlamState& state() const { return loaded.state(); }

    LoadedModule loaded{"FakeSlamModule"};
    TempFolder folder;
    BlockHarness harness{Plugin};
    TestedBlock& block;
    ImagePins images;
};

} // namespace

// Runs each configuration through its passes and compares the exact list of flushed pins. A module
// that fails to load or refuses its settings flushes the diagnostic on every pass, with or without
// an image; a working one flushes its version each time and the diagnostic only when an image was
// handled.
TEST(SlamBlockTest, WhatEachPassFlushes)
{
    const std::vector<std::string> pose = {"moduleVersion", "rotationMatrix", "angleError",
                                           "position",      "positionError",  "diagnostic"};
    const std::vector<std::string> diagnosticOnly = {"diagnostic"};
    const std::vector<std::string> versionOnly = {"moduleVersion"};
    const std::vector<std::string> noPose = {"moduleVersion", "diagnostic"};
    struct Pass
    {
        // None feeds nothing on that pass, which differs from feeding an empty cv::Mat, though
        // both end with only the version flushed.
        std::optional<cv::Mat> image;
        std::vector<std::string> flushed;
        double diagnostic; // held after the pass
    };
    struct Row
    {
        const char* name;
        std::optional<std::string> slamDll; // none: never set
        std::string settings;
        std::vector<Pass> passes;
    };
    TempFolder folder;
    const std::string settings = folder.file("slam.yml");
    // The held diagnostic tells the stages apart: -10 before any image was handled, -9 for a file
    // that is not loaded, -8 for a missing function, -7 for refused settings, -1 for a 16-bit
    // image, 0 for no pose and 1 for a pose. In "a pose", pass 2 has no image, so the diagnostic
    // is not flushed but still holds the 1 of pass 1.
    const std::vector<Row> rows = {
        {"never configured",
         std::nullopt,
         "",
         {{std::nullopt, diagnosticOnly, -10}, {grey, diagnosticOnly, -10}}},
        {"a missing file",
         folder.file("missing.so"),
         "",
         {{grey, diagnosticOnly, -9}, {grey, diagnosticOnly, -9}}},
        {"no computeRelativePose",
         module("FakeSlamModuleWithoutPoseFunction"),
         "",
         {{grey, diagnosticOnly, -8}, {std::nullopt, diagnosticOnly, -8}}},
        {"settings refused",
         module("FakeSlamModuleRefusingSettings"),
         settings,
         {{grey, diagnosticOnly, -7}}},
        {"no image yet", module("FakeSlamModule"), "", {{std::nullopt, versionOnly, -10}}},
        {"an empty image", module("FakeSlamModule"), settings, {{cv::Mat(), versionOnly, -10}}},
        {"a pose",
         module("FakeSlamModule"),
         settings,
         {{grey, pose, 1}, {std::nullopt, versionOnly, 1}, {grey, pose, 1}}},
        {"16 bits, then 8",
         module("FakeSlamModule"),
         "",
         {{deep, noPose, -1}, {grey, pose, 1}, {deep, noPose, -1}}},
        {"no pose found", module("FakeSlamModuleWithoutPose"), "", {{grey, noPose, 0}}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new harness per row, so no module, held value or image carries over to the next
        // configuration.
        BlockHarness harness(Plugin);
        TestedBlock& block = harness.create("FilterImagingSLAM");
        ImagePins images(harness, block);
        FlushOrder order(block);
        if (row.slamDll)
            block.set("SlamDLL", *row.slamDll);
        if (!row.settings.empty())
            block.set("settings", row.settings);
        int index = 0;
        for (const Pass& pass : row.passes)
        {
            // The index is raised here and then serves as the image's time stamp, so the first
            // pass is 1 and stamps grow from pass to pass.
            SCOPED_TRACE("pass " + std::to_string(++index));
            if (pass.image)
                images.feed("in", *pass.image, index);
            harness.pass();
            // Must be taken on every pass, even where nothing is expected, or the flushes would
            // add up in the next comparison.
            EXPECT_EQ(pass.flushed, order.take());
            EXPECT_EQ(pass.diagnostic, number(block, "diagnostic"));
            // The pose outputs are compared only on passes that should flush them; on the others
            // they have no new value to read.
            const bool posed = pass.flushed == pose;
            if (posed)
            {
                EXPECT_TRUE(BlockTest::matricesMatch(poseRotation(),
                                                     block.output("rotationMatrix")->value));
                EXPECT_TRUE(BlockTest::matricesMatch(BlockTest::matrix(1, 3, {1.5, -2.0, 3.25}),
                                                     block.output("position")->value));
                EXPECT_EQ(fakeSlamPositionError, block.output("positionError")->value(0, 0));
                EXPECT_EQ(fakeSlamAngleError, block.output("angleError")->value(0, 0));
            }
            if (!pass.flushed.empty() && pass.flushed.front() == "moduleVersion")
            {
                EXPECT_EQ(fakeSlamVersion, block.output("moduleVersion")->value(0, 0));
            }
        }
    }
}

// A pass without a pose leaves the pose outputs alone: after the second module reports 0, the
// rotation and angle error are still those the first module gave. A reader must therefore use the
// diagnostic to know whether the held pose is current.
TEST(SlamBlockTest, PoseOutputsKeepTheLastPoseAndStartAtZero)
{
    BlockHarness harness(Plugin);
    TestedBlock& block = harness.create("FilterImagingSLAM");
    EXPECT_TRUE(BlockTest::matricesMatch(CvxMatrixXd::Zero(1, 3), block.heldValue("position")));
    EXPECT_TRUE(
        BlockTest::matricesMatch(CvxMatrixXd::Zero(3, 3), block.heldValue("rotationMatrix")));
    for (const char* pin : {"positionError", "angleError", "moduleVersion"})
        EXPECT_TRUE(BlockTest::matricesMatch(CvxMatrixXd::Zero(1, 1), block.heldValue(pin))) << pin;
    EXPECT_EQ(-10, number(block, "diagnostic"));

    ImagePins images(harness, block);
    block.set("SlamDLL", module("FakeSlamModule"));
    images.feed("in", grey, 1.0);
    harness.pass();
    // Replaces the module in a block that already holds a pose; the change takes effect on the
    // next pass.
    block.set("SlamDLL", module("FakeSlamModuleWithoutPose"));
    images.feed("in", grey, 2.0);
    harness.pass();
    EXPECT_EQ(0, number(block, "diagnostic"));
    EXPECT_TRUE(BlockTest::matricesMatch(poseRotation(), block.heldValue("rotationMatrix")));
    EXPECT_EQ(fakeSlamAngleError, number(block, "angleError"));
}

TEST_F(SlamModuleTest, TheModuleGetsTheImageAndTheSettings)
{
    block.set("settings", folder.file("slam.yml"));
    // Both values differ from the defaults, 1 and 45, so a block that passed on its defaults would
    // be caught. 62.5 is exact in binary, which allows the plain equality below.
    block.set("isRectified", "0");
    block.set("fieldOfView(Deg)", "62.5");
    // Rows and columns differ, so swapped width and height would show: 5 rows and 4 columns must
    // arrive as height 5 and width 4.
    cv::Mat colour(5, 4, CV_8UC3);
    cv::randu(colour, 0, 256);
    images.feed("in", colour, 1.0);
    harness.pass();

    EXPECT_EQ(1, state().settingsCalls);
    EXPECT_EQ(folder.file("slam.yml"), state().settingsPath);
    ASSERT_EQ(1, state().poseCalls);
    EXPECT_EQ(4, state().input.width);
    EXPECT_EQ(5, state().input.height);
    EXPECT_EQ(3, state().input.channels);
    EXPECT_EQ(0, state().input.isRectified);
    EXPECT_EQ(62.5, state().input.fieldOfView);
    // Covers every pixel byte, here 5 * 4 * 3 = 60, so a wrong channel order or a truncated buffer
    // changes the sum.
    EXPECT_EQ(fakeSlamChecksum(colour.data, colour.total() * colour.elemSize()),
              state().inputChecksum);
}

TEST_F(SlamModuleTest, AViewIntoALargerImageReachesTheModuleRowByRow)
{
    cv::Mat whole(8, 10, CV_8UC3);
    cv::randu(whole, 0, 256);
    // A row of the view is 5 * 3 = 15 bytes, but the next row starts 30 bytes on, since the parent
    // is 10 pixels wide. Reading 60 bytes straight from the view's start would take in pixels
    // outside it.
    const cv::Mat view = whole(cv::Rect(2, 1, 5, 4));
    ASSERT_FALSE(view.isContinuous());
    images.feed("in", view, 1.0);
    harness.pass();

    // The clone packs the rows without gaps, giving the bytes the module should have received.
    const cv::Mat rows = view.clone();
    ASSERT_EQ(1, loaded.state().poseCalls);
    EXPECT_EQ(5, loaded.state().input.width);
    EXPECT_EQ(4, loaded.state().input.height);
    EXPECT_EQ(fakeSlamChecksum(rows.data, rows.total() * rows.elemSize()),
              loaded.state().inputChecksum);
}

TEST_F(SlamModuleTest, TheOutputRecordIsClearedBeforeEachCall)
{
    // The second pass is the one that matters: by then the first call has filled in a pose, which
    // would still be there if the block reused its record without clearing it.
    for (int pass = 1; pass <= 2; ++pass)
    {
        images.feed("in", grey, pass);
        harness.pass();
        const SlamOutput& found = loaded.state().outputOnEntry;
        const SlamOutput zero{};
        EXPECT_EQ(0, std::memcmp(&zero, &found, sizeof zero)) << "pass " << pass;
    }
    EXPECT_EQ(2, loaded.state().poseCalls);
}

// Setting a property only marks the change: creates stays at 1 until the next pass, which destroys
// the old instance, makes a new one and gives it the settings before the image. Destroying the
// block releases the second instance, so creates and destroys end equal at 2.
TEST_F(SlamModuleTest, ChangingTheSettingsMakesANewInstanceBeforeTheNextImage)
{
    images.feed("in", grey, 1.0);
    harness.pass();
    const FakeSlamState& state = loaded.state();
    EXPECT_EQ(1, state.creates);
    EXPECT_EQ(0, state.settingsCalls);

    block.set("settings", folder.file("other.yml"));
    EXPECT_EQ(1, state.creates);
    images.feed("in", grey, 2.0);
    harness.pass();
    EXPECT_EQ(2, state.creates);
    EXPECT_EQ(1, state.destroys);
    EXPECT_EQ(1, state.settingsCalls);
    // The image went to the instance made last, not to the one just destroyed.
    EXPECT_EQ(state.lastCreated, state.poseInstance);
    EXPECT_EQ(2, state.poseCalls);

    harness.destroy(block);
    EXPECT_EQ(2, state.destroys);
}

// With the module's folder set as the project's, the bare name loads from there and no image is
// needed for the version to be flushed.
TEST(SlamBlockTest, ABareFileNameIsTakenFromTheProjectFolderOnly)
{
    LoadedModule loaded("FakeSlamModule");
    Util::System::CodeTrust::trust(FAKE_SLAM_MODULE_DIR);
    // A destructor, so that the setting is put back even if an assertion or exception ends the
    // test early; it is not tied to any object and would otherwise reach later tests. Being
    // declared before the harness, it runs after the block is gone.
    struct Restore
    {
        ~Restore() { Util::System::CodeTrust::trust(""); }
    } restore;

    BlockHarness harness(Plugin);
    TestedBlock& block = harness.create("FilterImagingSLAM", "slam");
    block.set("SlamDLL", "FakeSlamModule.so");
    harness.pass();
    EXPECT_EQ(fakeSlamVersion, number(block, "moduleVersion"));
    EXPECT_EQ(1, loaded.state().creates);
    // A system library's bare name is not looked up along the search path.
    block.set("SlamDLL", "libm.so.6");
    harness.pass();
    // The system loader would find this library by its bare name. Had it been opened, the missing
    // pose function would have given -8, as in the table of passes; -9 means it was not loaded at
    // all.
    EXPECT_EQ(-9, number(block, "diagnostic"));

    const std::vector<std::string> log = harness.logTexts();
    for (const std::string& line :
         {std::string("[slam] loading the SLAM module FakeSlamModule.so (its folder: .)"),
          std::string("[slam] loading the SLAM module libm.so.6 (its folder: .)")})
        EXPECT_NE(log.end(), std::find(log.begin(), log.end(), line)) << line;
}

// While the project's folder is restricted the module is not even created, and the block reports
// -9 as for a missing file. Granting trust is enough to load it on the next pass, without setting
// SlamDLL again.
TEST(SlamBlockTest, AModuleWaitsForItsProjectsTrust)
{
    LoadedModule loaded("FakeSlamModule");
    Util::System::CodeTrust::restrict(FAKE_SLAM_MODULE_DIR);
    struct Restore
    {
        ~Restore() { Util::System::CodeTrust::trust(""); }
    } restore;

    BlockHarness harness(Plugin);
    TestedBlock& block = harness.create("FilterImagingSLAM", "slam");
    block.set("SlamDLL", "FakeSlamModule.so");
    harness.pass();
    harness.pass();
    EXPECT_EQ(-9, number(block, "diagnostic"));
    EXPECT_EQ(0, loaded.state().creates);
    const std::vector<std::string> log = harness.logTexts();
    // Two passes were refused but one line is logged, so a running flow does not fill the log with
    // the same message.
    EXPECT_EQ(1, std::count(log.begin(), log.end(),
                            "[slam] the SLAM module FakeSlamModule.so does not run: the project "
                            "is not trusted"));

    Util::System::CodeTrust::trust(FAKE_SLAM_MODULE_DIR);
    harness.pass();
    EXPECT_EQ(fakeSlamVersion, number(block, "moduleVersion"));
    EXPECT_EQ(1, loaded.state().creates);
}

TEST(SlamBlockTest, Properties)
{
    BlockHarness harness(Plugin);
    TestedBlock& block = harness.create("FilterImagingSLAM");
    // The cast to a reference throws std::bad_cast if the property is of another type, so the type
    // is checked as well.
    const auto& slamDll =
        dynamic_cast<const Weft::Core::FileNameProperty&>(block.filter().getProperty("SlamDLL"));
    const auto& settings =
        dynamic_cast<const Weft::Core::FileNameProperty&>(block.filter().getProperty("settings"));
    EXPECT_EQ("*.so", slamDll.getFilter());
    EXPECT_EQ("*", settings.getFilter());
    for (const Weft::Core::FileNameProperty* file : {&slamDll, &settings})
    {
        EXPECT_TRUE(file->isInput());
        EXPECT_TRUE(file->expandedVariables());
        EXPECT_EQ("", file->getRaw());
    }
    EXPECT_EQ("1", block.get("isRectified"));
    // Compared as a number, so the way the text is formatted does not matter.
    EXPECT_EQ(45.0, std::stod(block.get("fieldOfView(Deg)")));
}

TEST(SlamBlockTest, TheHelpPageSaysAModuleIsCode)
{
    Poco::AutoPtr<Poco::Util::XMLConfiguration> help(new Poco::Util::XMLConfiguration(
        BlockTest::executableDir() + "help/WeftPluginImaging-0.2.0.xml"));
    // Looks up the filter element by its name attribute; a missing entry throws and fails the test
    // just as a missing phrase does.
    const std::string detailed = help->getString("filter[@name=FilterImagingSLAM].detailed");
    EXPECT_NE(std::string::npos, detailed.find("is code, not data")) << detailed;
}
