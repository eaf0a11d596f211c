// The KX5170 device block against the bridge board and the chip fake on a
// pseudo-terminal, listed in a fake sysfs tree, with a small SDK folder and
// a stand-in OpenOCD: which adapter is used, when the bridge is flashed,
// the properties of each state and the mounting matrices.
#include "Hub/BlockKX5170.h"
#include "Hub/KX5170Plugin.h"
#include "HubTest/BridgeBench.h"
#include "Weft/Core/EnumKeyProperty.h"
#include "WeftTest/ExpectFailure.h"
#include "WeftTest/LogCapture.h"

#include "BlockTest/BlockHarness.h"

#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/StreamCopier.h>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace
{

// The board as a case wants it. The defaults describe a bridge that answers, so {} is the working
// one and {false} a silent one on the same USB id.
struct BridgeSetup
{
    bool answers = true;
    std::string usb = "03eb:2157"; // "" for no bridge port at all
};

class KxBlockBench : public HubTest::BridgeBench
{
public:
    KxBlockBench()
    {
        sdkFolder.write("bin/default.flash.m0.bin", std::string(64, '\x5A'));
        sdkFolder.write("bin/default.sram.m0.bin", std::string(32, '\x33'));
        sdkFolder.write("bin/default.sram.kpx4.bin", std::string(16, '\x44'));
        sdkFolder.write("flash-arduino-zero.cfg", "# config\n");
        Poco::File(sdkFolder.file("openocd/bin")).createDirectories();
        // By default the tool succeeds; a test can replace it with another script body.
        setTool("exit 0");
        // Sensors 1 and 2 answer a ping, which is why AvailableSensors later offers exactly
        // Accelerometer and Magnetometer.
        chip->firmware().setPing(1, 1);
        chip->firmware().setPing(2, 1);
    }
    ~KxBlockBench() { _harness.reset(); }

    void setTool(const std::string& body)
    {
        // The script writes its arguments to "argv", one per line, before it runs the body, so a
        // run counts for toolRan() even when the body fails. It has to be made executable
        // afterwards.
        const std::string tool = sdkFolder.write("openocd/bin/openocd",
                                                 "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" +
                                                     sdkFolder.file("argv") + "\"\n" + body + "\n");
        ::chmod(tool.c_str(), 0755);
    }
    // Nothing here removes the file, so the answer covers the bench's whole life; a test that
    // needs a fresh answer needs a new bench.
    bool toolRan() const { return Poco::File(sdkFolder.file("argv")).exists(); }
    void image(const std::string& name) { sdkFolder.write(name, "image"); }
    void plugBridge(const BridgeSetup& setup, const std::string& info = bridgeInfo())
    {
        BridgeBench::plugBridge(setup.answers, setup.usb, info);
    }

    // A second call replaces the harness, so references from an earlier call are then no longer
    // valid. The time limit of 5000 ms bounds how long a flash may take in a test.
    Hub::BlockKX5170& makeBlock()
    {
        _harness = std::make_unique<BlockTest::BlockHarness>(std::make_unique<Hub::KX5170Plugin>());
        _tested = &_harness->create("BlockKX5170", "D");
        auto& block = dynamic_cast<Hub::BlockKX5170&>(_tested->filter());
        block.setFlashTimeLimit(std::chrono::milliseconds(5000));
        return block;
    }
    BlockTest::TestedBlock& tested() { return *_tested; }
    // "" when connecting succeeds, else the failure's message.
    std::string connect()
    {
        // Poco::Exception derives from std::exception and has to be caught first: its what() gives
        // only the kind of exception, while message() holds the text the tests compare.
        try
        {
            _tested->set("Connected", "1");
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
    // Matches any part of a line, so callers need not know what surrounds the text.
    bool logged(const std::string& text) const
    {
        for (const auto& line : _harness->logLines())
            if (line.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::unique_ptr<BlockTest::BlockHarness> _harness;
    BlockTest::TestedBlock* _tested = nullptr;
};

} // namespace

// Runs each case through a connection and checks four things: the error, whether the flash tool
// ran, the Connected property and, where the case names one, a log line.
TEST(BlockKX5170Test, TheBridgeIsUsedAsItIsOrFlashedFirst)
{
    // error is compared with the complete message, logLine only with a part of a line. flashed
    // tells whether the tool ran, not whether the connection succeeded.
    struct Case
    {
        const char* what;
        BridgeSetup bridge;
        bool flashAllowed;
        std::vector<std::string> images;
        const char* ids; // QB_HUB_BRIDGE_USB_IDS, "" unset
        const char* error;
        bool flashed;
        const char* logLine;
    };
    const char* const busy = "Cannot connect to the device (already used or in a wrong state)";
    // The bridge reports 1.2.3-4. An image of that version leads to no flash, while
    // arduino-bridge-1.2.4.bin, read as 1.2.4-0, does. With two images no version can be chosen: a
    // bridge that answers is used as it is, but a silent one cannot be connected. A silent board
    // is flashed only if its USB id is known as a bridge's, by default or through the variable; in
    // that case the tool runs and the connection still fails, as the fake stays silent.
    const Case cases[] = {
        {"same version",
         {},
         true,
         {"arduino-bridge-1.2.3-4.bin"},
         "",
         "",
         false,
         "Arduino bridge firmware version: 1.2.3-4"},
        {"another version",
         {},
         true,
         {"arduino-bridge-1.2.4.bin"},
         "",
         "",
         true,
         "Flashing Arduino Bridge FW (version 1.2.4-0)"},
        {"two images",
         {},
         true,
         {"arduino-bridge-1.0.0.bin", "arduino-bridge-1.0.1.bin"},
         "",
         "",
         false,
         "Cannot check if Arduino Bridge firmware version is up to date"},
        {"no check", {}, false, {"arduino-bridge-1.2.4.bin"}, "", "", false, ""},
        {"silent, no flash", {false}, false, {"arduino-bridge-1.2.4.bin"}, "", busy, false, ""},
        {"silent, two images",
         {false},
         true,
         {"arduino-bridge-1.0.0.bin", "arduino-bridge-1.0.1.bin"},
         "",
         "Cannot find Arduino Bridge FW image (from SDK directory)",
         false,
         "Cannot detect Arduino Bridge FW: flash required"},
        {"silent, not a bridge board",
         {false, "2341:804d"},
         true,
         {"arduino-bridge-1.2.4.bin"},
         "",
         busy,
         false,
         ""},
        {"silent, a bridge by the setting",
         {false, "2341:804d"},
         true,
         {"arduino-bridge-1.2.4.bin"},
         "2341:804d",
         "Cannot communicate with the device",
         true,
         "Cannot detect Arduino Bridge FW: flash required"},
        {"no board",
         {true, ""},
         true,
         {},
         "",
         "Cannot connect to the device: could not find a compatible host adapter",
         false,
         ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case gets its own bench, so images, the tool's "argv" file and log lines cannot
        // carry over.
        KxBlockBench fixture;
        TestSupport::ScopedVariables ids(
            {}, *c.ids ? std::map<std::string, std::string>{{"QB_HUB_BRIDGE_USB_IDS", c.ids}}
                       : std::map<std::string, std::string>{});
        for (const std::string& name : c.images)
            fixture.image(name);
        fixture.plugBridge(c.bridge);
        fixture.makeBlock();
        // Set ahead of connect(), because the property is not writable while the block is
        // connected.
        fixture.tested().set("FlashBridgeImage", c.flashAllowed ? "1" : "0");
        EXPECT_EQ(fixture.connect(), c.error);
        EXPECT_EQ(fixture.toolRan(), c.flashed);
        // A failed connection must leave the property at 0, so the block does not claim a link it
        // does not have.
        EXPECT_EQ(fixture.tested().get("Connected"), *c.error ? "0" : "1");
        if (*c.logLine)
        {
            EXPECT_TRUE(fixture.logged(c.logLine)) << c.logLine;
        }
    }
}

// Follows one block through its states: before the connection, connected, and disconnected again.
// The steps build on each other, so their order matters.
TEST(BlockKX5170Test, PropertiesOfEachStateAndTheMountingMatrices)
{
    KxBlockBench bench;
    bench.image("arduino-bridge-1.2.3-4.bin");
    bench.plugBridge({});
    Hub::BlockKX5170& block = bench.makeBlock();
    BlockTest::TestedBlock& tested = bench.tested();
    std::vector<std::string> names;
    block.properties().enumerate(names);
    // The block's own properties come after the inherited ones, so the last five names are taken;
    // the comparison fixes their order too.
    const std::vector<std::string> own(names.end() - 5, names.end());
    EXPECT_EQ(own, (std::vector<std::string>{"HostAdapter", "SerialPort", "FlashBridgeImage",
                                             "MountingMatrixMag", "MountingMatrixAccGyr"}));
    EXPECT_FALSE(block.getProperty("HostAdapter").isSerializable());
    ASSERT_NE(nullptr, block.getFirmwareGenerator());
    EXPECT_STREQ("kx5170", block.getFirmwareGenerator()->getDeviceName());
    EXPECT_TRUE(block.getProperty("MountingMatrixMag").isSerializable());
    CvxMatrixXd mag(3, 3);
    // The default for the magnetometer is a quarter turn about z: (x, y, z) becomes (-y, x, z).
    // The other matrix defaults to the identity.
    mag << 0, -1, 0, 1, 0, 0, 0, 0, 1;
    const auto& magProperty = dynamic_cast<const Weft::Core::ValueProperty<CvxMatrixXd>&>(
        block.getProperty("MountingMatrixMag"));
    const auto& accProperty = dynamic_cast<const Weft::Core::ValueProperty<CvxMatrixXd>&>(
        block.getProperty("MountingMatrixAccGyr"));
    EXPECT_EQ(magProperty.get(), mag);
    EXPECT_EQ(accProperty.get(), CvxMatrixXd::Identity(3, 3));
    // A 3 x 1 matrix is refused, and the check after it shows that the old value stays in place.
    WeftTest::expectFailure([&] { magProperty.set(CvxMatrixXd::Zero(3, 1)); }, "Invalid argument",
                            "Wrong matrix size");
    EXPECT_EQ(magProperty.get(), mag);
    EXPECT_EQ(tested.get("FlashBridgeImage"), "1");

    // An ASSERT, since the checks that follow make no sense without a connection.
    ASSERT_EQ(bench.connect(), "");
    EXPECT_EQ(tested.get("HostAdapter"), "SPI_Bridge");
    EXPECT_EQ(tested.get("FirmwareVersion"), "3.1.0-dev");
    const auto& available = dynamic_cast<const Weft::Core::EnumKeyProperty<int, std::string, 0>&>(
        block.getProperty("AvailableSensors"));
    EXPECT_EQ(available.getChoices(), (std::vector<std::string>{"Accelerometer", "Magnetometer"}));
    EXPECT_FALSE(block.getProperty("SerialPort").isWritable());
    EXPECT_FALSE(block.getProperty("FlashBridgeImage").isWritable());
    // A refused write throws and leaves the value as it was, which the next line confirms.
    EXPECT_THROW(tested.set("SerialPort", "ttyACM5"), Poco::Exception);
    EXPECT_EQ(tested.get("SerialPort"), "");

    // The mounting matrices went once each at the connection; a change goes once more.
    const auto matrixCommands = [&]
    {
        // Counts over the fake's list of commands, so a single result means little; the test
        // compares it before and after a change.
        int count = 0;
        for (const auto& command : bench.chip->firmware().commands())
            count += command.command == 10 ? 1 : 0;
        return count;
    };
    const int sent = matrixCommands();
    // Two matrices need at least two commands. The exact number is left open, and later checks use
    // the difference from it.
    EXPECT_GE(sent, 2);
    // Differs from the identity held so far, so this is a real change and must be sent once.
    accProperty.set(-CvxMatrixXd::Identity(3, 3));
    EXPECT_EQ(matrixCommands(), sent + 1);

    // Disconnecting clears the adapter's name and makes the port and flash properties writable
    // again.
    tested.set("Connected", "0");
    EXPECT_EQ(tested.get("HostAdapter"), "");
    EXPECT_NO_THROW(tested.set("SerialPort", "ttyACM5"));
    EXPECT_NO_THROW(tested.set("FlashBridgeImage", "0"));
    magProperty.set(CvxMatrixXd::Identity(3, 3));
    EXPECT_EQ(matrixCommands(), sent + 1) << "nothing is sent while disconnected";
}
