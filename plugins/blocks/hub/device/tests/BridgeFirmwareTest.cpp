// The bridge board's firmware files and OpenOCD run on them, with a
// stand-in tool that records how it was started.
#include "Hub/BridgeFirmware.h"
#include "ScopedVariables.h"
#include "TestSupport.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/Path.h>
#include <Poco/StreamCopier.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sys/stat.h>

namespace
{

std::string readText(const std::string& path)
{
    if (!Poco::File(path).exists())
        return "(missing)";
    Poco::FileInputStream in(path);
    std::string text;
    Poco::StreamCopier::copyToString(in, text);
    return text;
}

// An SDK folder (named folder, inside a temporary one) with the flashing
// configuration and a stand-in OpenOCD that writes its arguments and working
// folder, and counts its runs, beside the SDK folder.
class FlashSdk
{
public:
    explicit FlashSdk(const std::string& body = "exit 0", const std::string& folder = "sdk")
        : _folder(folder)
    {
        Poco::File(file("openocd/bin")).createDirectories();
        _dir.write(_folder + "/flash-arduino-zero.cfg", "# config\n");
        setTool(body);
    }
    void setTool(const std::string& body)
    {
        const std::string tool = _dir.write(
            _folder + "/openocd/bin/openocd",
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + _dir.file("argv") + "\"\npwd > \"" +
                _dir.file("cwd") + "\"\necho run >> \"" + _dir.file("runs") +
                "\"\necho 'Open On-Chip Debugger'\nprintf 'done\\r\\n'\n" + body + "\n");
        ::chmod(tool.c_str(), 0755);
    }
    std::string path() const { return root() + "/"; }
    std::string root() const { return _dir.file(_folder); }
    std::string file(const std::string& name) const { return path() + name; }
    std::string argv() const { return readText(_dir.file("argv")); }
    std::string cwd() const { return readText(_dir.file("cwd")); }
    std::string runs() const { return readText(_dir.file("runs")); }
    std::string base() const { return _dir.path(); }
    void write(const std::string& name, const std::string& content) const
    {
        _dir.write(_folder + "/" + name, content);
    }

private:
    TestSupport::TempDir _dir;
    std::string _folder;
};

} // namespace

TEST(BridgeFirmwareTest, VersionsComeFromTheImageName)
{
    struct Case
    {
        const char* path;
        const char* version; // "" for a refused name
    };
    const Case cases[] = {
        {"arduino-bridge-2.0.1.bin", "2.0.1-0"},
        {"/sdk/arduino-bridge-10.0.255-7.bin", "10.0.255-7"},
        {"ARDUINO-BRIDGE-1.2.3-4.BIN", "1.2.3-4"},
        {"arduino-bridge-1.2.256.bin", ""},
        {"arduino-bridge-1.2.3-256.bin", ""},
        {"arduino-bridge-1.2.bin", ""},
        {"arduino-bridge-1.2.3-x.bin", ""},
        {"arduino-bridge-1.2.3-4\"$[exit].bin", ""},
        {"arduino-bridge-.bin", ""},
        {"bridge-1.2.3.bin", ""},
    };
    for (const Case& c : cases)
    {
        std::string got;
        try
        {
            got = Hub::formatBridgeVersion(Hub::parseBridgeFirmwareVersion(c.path));
        }
        catch (const Poco::DataFormatException& e)
        {
            EXPECT_EQ(e.message(), "Invalid Arduino firmware image filename") << c.path;
        }
        EXPECT_EQ(got, c.version) << c.path;
    }
}

TEST(BridgeFirmwareTest, OnlyASingleImageIsFound)
{
    TestSupport::TempDir sdk;
    const std::string root = sdk.file("");
    std::string image = "unchanged";
    EXPECT_FALSE(Hub::findBridgeFirmwareImage(root, image));
    sdk.write("Arduino-Bridge-1.0.0.BIN", "x");
    sdk.write("arduino-bridge-notes.txt", "x");
    ASSERT_TRUE(Hub::findBridgeFirmwareImage(root, image));
    EXPECT_EQ(Poco::Path(image).getFileName(), "Arduino-Bridge-1.0.0.BIN");
    sdk.write("arduino-bridge-1.0.1.bin", "x");
    EXPECT_FALSE(Hub::findBridgeFirmwareImage(root, image));
}

TEST(BridgeFirmwareTest, BridgeUsbIdsComeFromTheSetting)
{
    TestSupport::ScopedVariables unset({"QB_HUB_BRIDGE_USB_IDS"}, {});
    using Ids = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Hub::getBridgeUsbIds(), (Ids{{0x03eb, 0x2157}}));
    {
        TestSupport::ScopedVariables set({}, {{"QB_HUB_BRIDGE_USB_IDS", "2341:804d, 03EB:2157"}});
        EXPECT_EQ(Hub::getBridgeUsbIds(), (Ids{{0x2341, 0x804d}, {0x03eb, 0x2157}}));
    }
    for (const char* bad : {"2341", "2341:zz", "12345:1", ":1"})
    {
        TestSupport::ScopedVariables set({}, {{"QB_HUB_BRIDGE_USB_IDS", bad}});
        EXPECT_THROW(Hub::getBridgeUsbIds(), Poco::DataFormatException) << bad;
    }
}

TEST(BridgeFirmwareTest, OpenOcdGetsTheImageAsOneTclWordAndRunsInTheSdk)
{
    FlashSdk sdk;
    std::vector<std::string> lines;
    Hub::BridgeFlasher flasher([&](const std::string& line) { lines.push_back(line); });
    const std::string image = sdk.file("arduino-bridge-1.2.4.bin");
    ASSERT_NO_THROW(flasher.flash(image, sdk.path()));
    EXPECT_EQ(sdk.argv(), "-c\nset ARDUINOIMAGE \"" + image + "\"\n-f\n" +
                              sdk.file("flash-arduino-zero.cfg") + "\n");
    EXPECT_EQ(sdk.cwd(), sdk.root() + "\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"Open On-Chip Debugger", "done"}));
}

TEST(BridgeFirmwareTest, FlashingFailuresAndRefusals)
{
    struct Case
    {
        const char* what;
        std::function<void(FlashSdk&)> script;
        std::string image;
        const char* error;
        bool started;
    };
    const char* const failed =
        "Error while flashing the Arduino adapter firmware. See console dock for details.";
    const Case cases[] = {
        {"exit code 1", [](FlashSdk& s) { s.setTool("exit 1"); }, "arduino-bridge-1.0.0.bin",
         failed, true},
        {"no tool", [](FlashSdk& s) { Poco::File(s.file("openocd/bin/openocd")).remove(); },
         "arduino-bridge-1.0.0.bin", "Cannot find OpenOCD tool to flash Arduino adapter", false},
        {"no configuration",
         [](FlashSdk& s) { Poco::File(s.file("flash-arduino-zero.cfg")).remove(); },
         "arduino-bridge-1.0.0.bin", "Cannot find firmaware configuration to flash Arduino adapter",
         false},
        {"a name of another form", [](FlashSdk&) {}, "arduino-bridge-1.0.0-[exit].bin",
         "Invalid Arduino firmware image filename", false},
        {"a lone brace in the image's folder", [](FlashSdk&) {}, "x}/arduino-bridge-1.0.0.bin", "",
         true},
        {"a line break in the folder", [](FlashSdk&) {}, "x\n/arduino-bridge-1.0.0.bin",
         "Arduino firmware image path cannot be passed to OpenOCD", false},
    };
    for (const Case& c : cases)
    {
        FlashSdk sdk;
        c.script(sdk);
        Hub::BridgeFlasher flasher(nullptr);
        std::string error;
        try
        {
            flasher.flash(sdk.file(c.image), sdk.path());
        }
        catch (const Poco::Exception& e)
        {
            error = e.message();
        }
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.what;
        EXPECT_EQ(sdk.argv() != "(missing)", c.started) << c.what;
    }
}

TEST(BridgeFirmwareTest, GlobCharactersInTheSdkFolderArePlainText)
{
    struct Case
    {
        const char* folder;
        const char* word; // the folder in the image's Tcl word; null: refused
    };
    const Case cases[] = {
        {"a b[1]$x *?{y}", "a b\\[1\\]\\$x *?{y}"},
        {"q\"t", "q\\\"t"},
        {"a}b{", nullptr},
        {"back\\slash", nullptr},
    };
    for (const Case& c : cases)
    {
        FlashSdk sdk("exit 0", c.folder);
        sdk.write("arduino-bridge-1.0.0.bin", "x");
        // A sibling the folder's name would match as a pattern.
        Poco::File(sdk.base() + "/a b1$x *?y").createDirectories();
        std::string image;
        ASSERT_TRUE(Hub::findBridgeFirmwareImage(sdk.root(), image)) << c.folder;
        EXPECT_EQ(image, sdk.file("arduino-bridge-1.0.0.bin")) << c.folder;
        Hub::BridgeFlasher flasher(nullptr);
        if (!c.word)
        {
            EXPECT_THROW(flasher.flash(image, sdk.path()), Poco::DataFormatException) << c.folder;
            EXPECT_EQ(sdk.runs(), "(missing)") << c.folder;
            continue;
        }
        ASSERT_NO_THROW(flasher.flash(image, sdk.path())) << c.folder;
        EXPECT_EQ(sdk.runs(), "run\n") << c.folder;
        EXPECT_EQ(sdk.argv(), "-c\nset ARDUINOIMAGE \"" + sdk.base() + "/" + c.word +
                                  "/arduino-bridge-1.0.0.bin\"\n-f\n" +
                                  sdk.file("flash-arduino-zero.cfg") + "\n")
            << c.folder;
        EXPECT_EQ(sdk.cwd(), sdk.root() + "\n") << c.folder;
    }
}

TEST(BridgeFirmwareTest, AToolThatNeverEndsIsStoppedAtTheLimit)
{
    FlashSdk sdk("exec sleep 60");
    std::vector<std::string> lines;
    Hub::BridgeFlasher flasher([&](const std::string& line) { lines.push_back(line); },
                               std::chrono::milliseconds(1000));
    const auto start = std::chrono::steady_clock::now();
    try
    {
        flasher.flash(sdk.file("arduino-bridge-1.0.0.bin"), sdk.path());
        ADD_FAILURE() << "no failure";
    }
    catch (const Poco::RuntimeException& e)
    {
        EXPECT_EQ(
            e.message(),
            "Error while flashing the Arduino adapter firmware. See console dock for details.");
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "OpenOCD did not end within 1 s: stopped");
}
