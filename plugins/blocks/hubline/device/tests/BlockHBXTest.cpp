// The Hubline device block of the HBX plug-in: its SDK choice on SDK folders
// the test writes, flashing with a stand-in flasher (a script that records
// its arguments, folder and environment), and connecting to the fake hub on
// a pseudo-terminal with the mounting matrices sent.
#include "Hub/BlockHBX.h"
#include "Hub/HBXPlugin.h"
#include "HubTest/EnvironmentSnapshot.h"
#include "HublineFake/FakeHub.h"
#include "RadioFake/PtyPeer.h"

#include "BlockTest/BlockHarness.h"
#include "Hub/ProjectFiles.h"
#include "Hub/SdkEnvironment.h"
#include "WeftTest/LogCapture.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace BlockHbxTest
{

using HublineFake::FakeHub;

// A root folder with the current SDK (built-in: no sdk.properties), the SDK
// root and the kit's folder, a stand-in flasher, and the block in a harness.
class BlockHbx : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _root = Poco::TemporaryFile::tempName();
        for (const char* folder : {"/current", "/sdks", "/kestrel/devices", "/elsewhere"})
            std::filesystem::create_directories(_root + folder);
        for (const char* name :
             {"VLTN_DEFAULT_SDK_PATH", "VLTN_DEVICE_HBX_OPENOCD_PATH", "VLTN_SDK_MY_SDK_PATH",
              "VLTN_SDK_EMPTY_PATH", "HBX_TEST_EXPORTED"})
            Hub::unsetEnvironmentVariable(name);
        Poco::Environment::set("VLTN_CURRENT_SDK_PATH", _root + "/current");
        Poco::Environment::set("VLTN_DEVICE_SDK_ROOT_DIR", _root + "/sdks");
        Poco::Environment::set("VLTN_KESTREL_HOME", _root + "/kestrel");
        Poco::Environment::set("QB_FTD2XX_LIBRARY", _root + "/no-libftd2xx.so");
        flasher("exit 0");
        Poco::Environment::set("VLTN_DEVICE_HBX_OPENOCD_PATH", _root + "/flasher");
    }
    void TearDown() override
    {
        _harness.reset();
        _peer.reset();
        std::filesystem::remove_all(_root);
    }

    void write(const std::string& path, const std::string& text) const
    {
        std::filesystem::create_directories(
            std::filesystem::path(_root + "/" + path).parent_path());
        std::ofstream(_root + "/" + path, std::ios::binary) << text;
    }
    std::string read(const std::string& path) const
    {
        return Hub::readWholeFile(_root + "/" + path);
    }
    bool exists(const std::string& path) const
    {
        return std::filesystem::exists(_root + "/" + path);
    }

    // The flasher records its arguments, folder and one variable, then runs body.
    void flasher(const std::string& body, const std::string& path = "flasher") const
    {
        write(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + _root + "/argv\"\npwd > \"" + _root +
                        "/cwd\"\necho \"$HBX_TEST_EXPORTED\" > \"" + _root + "/env\"\n" + body +
                        "\n");
        std::filesystem::permissions(_root + "/" + path, std::filesystem::perms::owner_all);
    }
    std::string sdk(const std::string& folder, const std::string& lines,
                    const std::string& device = "hbx") const
    {
        write(folder + "/sdk.properties",
              "version = 2\nsdk.version = 1\nsdk.device = " + device + "\n" + lines);
        return _root + "/" + folder;
    }

    Hub::BlockHBX& makeBlock()
    {
        _harness = std::make_unique<BlockTest::BlockHarness>(std::make_unique<Hub::HBXPlugin>());
        _tested = &_harness->create("BlockHBX", "hbx");
        return dynamic_cast<Hub::BlockHBX&>(_tested->filter());
    }
    // "" when it is taken, else the failure's message.
    std::string set(const std::string& property, const std::string& text)
    {
        try
        {
            _tested->set(property, text);
        }
        catch (const Poco::Exception& e)
        {
            return e.message();
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
        return "";
    }
    std::string get(const std::string& property) const { return _tested->get(property); }
    bool logged(const std::string& text, Poco::Message::Priority priority) const
    {
        for (const auto& line : _harness->logLines())
            if (line.text == text && line.priority == priority)
                return true;
        return false;
    }
    // The hub on a pseudo-terminal, the block's serial port.
    std::shared_ptr<FakeHub> plugHub()
    {
        auto hub = std::make_shared<FakeHub>();
        hub->setSensors({1, 2, 4});
        _peer = std::make_unique<RadioFake::PtyPeer>(hub);
        EXPECT_EQ("", set("SerialPort", _peer->slavePath()));
        return hub;
    }
    std::vector<std::string> commands() const
    {
        return _peer->withModel<FakeHub>([](FakeHub& hub) { return hub.getCommands(); });
    }

    std::string _root;
    HubTest::EnvironmentSnapshot _environment;
    std::unique_ptr<RadioFake::PtyPeer> _peer;
    std::unique_ptr<BlockTest::BlockHarness> _harness;
    BlockTest::TestedBlock* _tested = nullptr;
};

const char* const kBuiltInImage =
    "${VLTN_CURRENT_SDK_PATH}/bin/kx3602-linaro-cm4-fpu-nucleo/hubline.elf.bin";

TEST_F(BlockHbx, DefaultsWithTheCurrentSdkOnly)
{
    Hub::BlockHBX& block = makeBlock();
    std::vector<std::string> names;
    block.properties().enumerate(names);
    EXPECT_EQ(std::vector<std::string>(
                  {"SerialPort", "MountingMatrixMag", "MountingMatrixAccGyr", "DeviceSdkName"}),
              std::vector<std::string>(names.end() - 4, names.end()));
    EXPECT_EQ(kBuiltInImage, get("FirmwareImagePath"));
    EXPECT_EQ("*.bin", block.getFirmwareImagePathProperty().getFilter());
    EXPECT_FALSE(block.getGenerator().hasSdkProperties());
    EXPECT_EQ(_root + "/current", block.getGenerator().getSdkDirectory());
    EXPECT_EQ(&block.getGenerator(), block.getFirmwareGenerator());
    EXPECT_EQ(4, block.getTypeCode());
    EXPECT_EQ("", get("SerialPort"));
    EXPECT_EQ("", get("DeviceSdkName"));
    EXPECT_TRUE(block.isDefaultImagePath(block.getFirmwareImagePathProperty()));
    const auto& mag = dynamic_cast<const Weft::Core::ValueProperty<CvxMatrixXd>&>(
        block.getProperty("MountingMatrixMag"));
    EXPECT_EQ(CvxMatrixXd::Identity(3, 3), mag.get());
    EXPECT_THROW(mag.set(CvxMatrixXd::Zero(3, 2)), Poco::InvalidArgumentException);
    try
    {
        mag.set(CvxMatrixXd::Zero(3, 2));
    }
    catch (const Poco::InvalidArgumentException& e)
    {
        EXPECT_EQ("Wrong matrix size", e.message());
    }
    EXPECT_EQ(CvxMatrixXd::Identity(3, 3), mag.get());

    try
    {
        _harness->create("BlockHBX", "second");
        ADD_FAILURE() << "a second block";
    }
    catch (const Poco::ExistsException& e)
    {
        EXPECT_EQ("Only one hbx block can be used", e.message());
    }
}

TEST_F(BlockHbx, ChoosingTheSdk)
{
    const std::string registered =
        sdk("elsewhere/my", "sdk.fw-image-default.path = out/fw.hex\nsdk.fw-image-suffix = .hex\n");
    Poco::Environment::set("VLTN_SDK_MY_SDK_PATH", registered);
    Poco::Environment::set("VLTN_SDK_EMPTY_PATH", _root + "/elsewhere");
    const std::string underRoot = sdk("sdks/mine", "sdk.fw-image-default.path = fw.bin\n");
    const std::string inKit = sdk("kestrel/devices/kit", "");
    const std::string foreign = sdk("elsewhere/foreign", "sdk.fw-image-default.path = evil.bin\n");
    const std::string other = sdk("elsewhere/other", "", "kx5170");
    Poco::Environment::set("VLTN_SDK_OTHER_PATH", other);
    Hub::BlockHBX& block = makeBlock();
    Hub::HBXFirmwareGenerator& generator = block.getGenerator();

    struct Case
    {
        std::string name;
        std::string error; // "" taken
        std::string directory;
        std::string image;
    };
    const Case cases[] = {
        {" My.Sdk ", "", registered + "/", "${VLTN_SDK_MY_SDK_PATH}/out/fw.hex"},
        {"empty", "'" + _root + "/elsewhere' does not contain any 'sdk.properties' file.",
         registered + "/", "${VLTN_SDK_MY_SDK_PATH}/out/fw.hex"},
        {"nope", "Cannot find location for SDK named 'nope'.", registered + "/",
         "${VLTN_SDK_MY_SDK_PATH}/out/fw.hex"},
        {"other", "Error loading SDK '" + other + "': SDK is not compatible with current device",
         registered + "/", "${VLTN_SDK_MY_SDK_PATH}/out/fw.hex"},
        {"", "", _root + "/current", kBuiltInImage},
        {underRoot, "", underRoot + "/", underRoot + "/fw.bin"},
        {"${VLTN_DEVICE_SDK_ROOT_DIR}/mine", "", underRoot + "/", underRoot + "/fw.bin"},
        // A folder outside the SDK folders: the default SDK, with one line.
        {foreign, "", _root + "/current", kBuiltInImage},
        {_root + "/sdks/../elsewhere/foreign", "", _root + "/current", kBuiltInImage},
        // No default image: none, and the empty path then stays.
        {inKit, "", inKit + "/", ""},
        {"", "", _root + "/current", ""},
    };
    std::string stored;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.error, set("DeviceSdkName", c.name));
        if (c.error.empty())
            stored = c.name;
        EXPECT_EQ(stored, get("DeviceSdkName"));
        EXPECT_EQ(c.directory, generator.getSdkDirectory());
        EXPECT_EQ(c.image, get("FirmwareImagePath"));
    }
    EXPECT_TRUE(logged("SDK '" + foreign + "' is not registered; the default SDK is used",
                       Poco::Message::PRIO_WARNING));

    // The default image follows the SDK; a path the user chose stays.
    EXPECT_EQ("", set("DeviceSdkName", "my sdk"));
    EXPECT_EQ("*.hex", block.getFirmwareImagePathProperty().getFilter());
    EXPECT_EQ("", set("FirmwareImagePath", _root + "/mine.hex"));
    EXPECT_EQ("", set("DeviceSdkName", ""));
    EXPECT_EQ(_root + "/mine.hex", get("FirmwareImagePath"));
    EXPECT_EQ("*.bin", block.getFirmwareImagePathProperty().getFilter());
    Poco::Environment::set("VLTN_DEFAULT_SDK_PATH", underRoot);
    EXPECT_EQ(underRoot, block.getDefaultSdkLocation());
}

TEST_F(BlockHbx, ConnectingFlashesFirst)
{
    write("fw/hub.bin", "image");
    write("fw/quote\".bin", "image");
    const std::string sdkFlasher = _root + "/sdk-flasher";
    flasher("exit 0", "sdk-flasher");
    const std::string sdkMode =
        sdk("sdks/flashing", "sdk.var.HBX_TEST_EXPORTED = from the sdk\n"
                             "sdk.var.HBX_TEST_EXPORTED.export = yes\n"
                             "sdk.command.flash.path = " +
                                 sdkFlasher +
                                 "\n"
                                 "sdk.command.flash.arg.1 = ${_IMAGE_PATH_}\n"
                                 "sdk.command.flash.working-dir = .\n");
    struct Case
    {
        std::string what;
        std::string port;  // "" none, else the hub's
        std::string image; // "FirmwareImagePath"
        std::string flasherBody;
        std::string sdkName;
        std::string error;
        bool flashed;
    };
    const std::string image = _root + "/fw/hub.bin";
    const Case cases[] = {
        {"no port", "", image, "exit 0", "",
         "Cannot connect to device: serial port is not specified", false},
        {"no image", "hub", "", "exit 3", "", "", false},
        {"built-in flash", "hub", image, "printf 'one\\r\\ntwo\\r\\n'", "", "", true},
        {"flasher fails", "hub", image, "exit 3", "",
         "Error while flashing the firmware. See console dock for details.", true},
        {"flasher hangs", "hub", image, "sleep 30", "", "Flashing did not finish within 1 s", true},
        {"quote in the path", "hub", _root + "/fw/quote\".bin", "exit 0", "",
         "Unsupported character in firmware image path", false},
        {"sdk flash", "hub", image, "exit 0", "sdks/flashing", "", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(_root + "/argv");
        flasher(c.flasherBody);
        Hub::BlockHBX& block = makeBlock();
        block.setFlashTimeLimit(std::chrono::seconds(1));
        if (!c.port.empty())
            plugHub();
        EXPECT_EQ("", set("DeviceSdkName", c.sdkName.empty() ? "" : _root + "/" + c.sdkName));
        EXPECT_EQ("", set("FirmwareImagePath", c.image));
        EXPECT_EQ(c.error, set("Connected", "1"));
        EXPECT_EQ(c.error.empty() ? "1" : "0", get("Connected"));
        EXPECT_EQ(c.flashed, exists("argv"));
        if (c.error.empty())
        {
            EXPECT_EQ("1.2.3-beta", get("FirmwareVersion"));
        }
        if (c.what == "built-in flash")
        {
            EXPECT_NE(std::string::npos,
                      read("argv").find("flash write_image \"" + image + "\" 0x08000000 bin\n"));
            EXPECT_EQ(_root + "/current\n", read("cwd"));
            EXPECT_TRUE(logged("[FLASH] one", Poco::Message::PRIO_TRACE));
            EXPECT_TRUE(logged("[FLASH] two", Poco::Message::PRIO_TRACE));
        }
        if (c.what == "sdk flash")
        {
            EXPECT_EQ(image + "\n", read("argv"));
            EXPECT_EQ(sdkMode + "\n", read("cwd"));
            EXPECT_EQ("from the sdk\n", read("env"));
        }
        EXPECT_EQ("", set("Connected", "0"));
        _harness.reset();
        _peer.reset();
    }
}

TEST_F(BlockHbx, MountingMatricesGoToTheHubOnConnect)
{
    Hub::BlockHBX& block = makeBlock();
    EXPECT_EQ("", set("FirmwareImagePath", ""));
    CvxMatrixXd turn(3, 3);
    turn << 0, 1, 0, -1, 0, 0, 0, 0, 1;
    const auto& accGyr = dynamic_cast<const Weft::Core::ValueProperty<CvxMatrixXd>&>(
        block.getProperty("MountingMatrixAccGyr"));
    accGyr.set(turn);
    plugHub();
    EXPECT_TRUE(commands().empty()) << "nothing while disconnected";
    EXPECT_EQ("", set("Connected", "1"));
    // Matrix configurations (command 35, type 1) by sensor, in the order sent.
    const auto matrices = [this]
    {
        std::vector<int> sensors;
        for (const std::string& command : commands())
            if (command.size() > 3 && command[1] == 35 && command[3] == 1)
                sensors.push_back(command[2]);
        return sensors;
    };
    EXPECT_EQ(std::vector<int>({1, 4, 2}), matrices());
    const std::string q30Turn =
        _peer->withModel<FakeHub>([](FakeHub& hub) { return hub.getConfig(4, 1); });
    EXPECT_EQ(std::string("\x00\x00\x00\x00\x00\x00\x00\x40", 8), q30Turn.substr(0, 8));
    accGyr.set(CvxMatrixXd::Identity(3, 3));
    EXPECT_EQ(std::vector<int>({1, 4, 2, 1, 4}), matrices());
    EXPECT_EQ("", set("Connected", "0"));
    EXPECT_EQ("", get("FirmwareVersion"));
    EXPECT_EQ(19, commands().back()[1]) << "the hub's firmware stopped";
}

} // namespace BlockHbxTest
