// The HBX4090 plug-in's device block: its board's default image, no SDK
// choice, and flashing with OpenOCD (a stand-in script) before connecting
// to the fake hub on a pseudo-terminal.
#include "Hub/BlockHBX4090.h"
#include "Hub/HBX4090Plugin.h"
#include "HubTest/EnvironmentSnapshot.h"
#include "HublineFake/FakeHub.h"
#include "RadioFake/PtyPeer.h"

#include "BlockTest/BlockHarness.h"
#include "Hub/ProjectFiles.h"
#include "WeftTest/LogCapture.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

TEST(BlockHbx4090Test, TheBoardsImageFlashedWithOpenOcd)
{
    // Taken before the variables below are set, because they belong to the whole process and other
    // tests share it.
    HubTest::EnvironmentSnapshot environment;
    // This yields a name and creates nothing; the directories are made in the next step.
    const std::string root = Poco::TemporaryFile::tempName();
    std::filesystem::create_directories(root + "/sdk/bin/linaro-cm4-nucleo");
    std::ofstream(root + "/sdk/bin/linaro-cm4-nucleo/hubline.elf.bin") << "image";
    // The script stands in for OpenOCD: it writes its arguments to argv, one to a line, and its
    // working directory to cwd. Its output ends in a carriage return and a line feed, so the log
    // check below also covers the removal of the carriage return.
    std::ofstream(root + "/openocd")
        << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << root << "/argv\"\npwd > \"" << root
        << "/cwd\"\nprintf 'flashed\\r\\n'\n";
    // The block runs the script as a program, so it needs the execute permission.
    std::filesystem::permissions(root + "/openocd", std::filesystem::perms::owner_all);
    Poco::Environment::set("VLTN_CURRENT_SDK_PATH", root + "/sdk");
    Poco::Environment::set("VLTN_DEVICE_HBX_OPENOCD_PATH", root + "/openocd");
    // Declared outside the inner scope, so the hub's terminal outlives the harness and the block
    // connected to it.
    RadioFake::PtyPeer peer(std::make_shared<HublineFake::FakeHub>());
    {
        BlockTest::BlockHarness harness(std::make_unique<Hub::HBX4090Plugin>());
        BlockTest::TestedBlock& tested = harness.create("BlockHBX4090", "hub");
        auto& block = dynamic_cast<Hub::BlockHBX4090&>(tested.filter());
        // The property gives back the text with its variable in place; expansion shows up later,
        // in the path passed to OpenOCD.
        EXPECT_EQ("${VLTN_CURRENT_SDK_PATH}/bin/linaro-cm4-nucleo/hubline.elf.bin",
                  tested.get("FirmwareImagePath"));
        EXPECT_EQ("*.bin", block.getFirmwareImagePathProperty().getFilter());
        EXPECT_THROW(block.getProperty("DeviceSdkName"), Poco::Exception);
        // A second block of this type is refused while the first exists.
        EXPECT_THROW(harness.create("BlockHBX4090", "second"), Poco::ExistsException);
        // Only the file names are compared.
        for (const auto& [image, isDefault] : {std::pair<std::string, bool>{"", false},
                                               {"/elsewhere/hubline.elf.bin", true},
                                               {root + "/sdk/bin/other.bin", false}})
        {
            tested.set("FirmwareImagePath", image);
            EXPECT_EQ(isDefault, block.isDefaultImagePath(block.getFirmwareImagePathProperty()))
                << image;
        }

        // The loop above left another image selected, so the default is put back before flashing.
        tested.set("FirmwareImagePath",
                   "${VLTN_CURRENT_SDK_PATH}/bin/linaro-cm4-nucleo/hubline.elf.bin");
        tested.set("SerialPort", peer.slavePath());
        // Flashing happens inside this call, before the connection, so the script's files can be
        // read as soon as it returns.
        tested.set("Connected", "1");
        EXPECT_EQ("1", tested.get("Connected"));
        const std::string argv = Hub::readWholeFile(root + "/argv");
        // The command is a single argument with the path in quotes. The line feed at the end of
        // the search text shows that nothing follows bin in that argument.
        EXPECT_NE(std::string::npos,
                  argv.find("flash write_image \"" + root +
                            "/sdk/bin/linaro-cm4-nucleo/hubline.elf.bin\" 0x08000000 bin\n"))
            << argv;
        // OpenOCD is started in the SDK directory; the line feed comes from pwd.
        EXPECT_EQ(root + "/sdk\n", Hub::readWholeFile(root + "/cwd"));
        bool logged = false;
        for (const auto& line : harness.logLines())
            logged = logged || (line.text == "[OpenOCD] flashed" &&
                                line.priority == Poco::Message::PRIO_TRACE);
        EXPECT_TRUE(logged);
        tested.set("Connected", "0");
    }
    std::filesystem::remove_all(root);
}

} // namespace
