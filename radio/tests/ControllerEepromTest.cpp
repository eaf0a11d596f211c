#include "ControllerRig.h"
#include "FirmwareFiles.h"

#include "Tidelink/ProtocolLogger.h"

#include "TestSupport.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using Tidelink::Controller;
using Tidelink::ControllerV2;
using TidelinkTest::ControllerRig;
using TidelinkTest::kEnd;
using TidelinkTest::record;
using TidelinkTest::WorkingFolder;

namespace
{

// Words 0x6000 = 0x1234, 0x6002 = 0x5678 and the single byte 0xAB at 0x6004.
std::string imageText()
{
    return record(0x6000, {0x12, 0x34, 0x56, 0x78, 0xAB}) + kEnd;
}

std::string fileText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

ControllerV2& v2(std::unique_ptr<Controller>& controller)
{
    return dynamic_cast<ControllerV2&>(*controller);
}

} // namespace

TEST(ControllerEepromTest, AnImageThatDoesNotLoadIsRefusedBeforeAnyTraffic)
{
    const std::string texts[] = {imageText(), kEnd};
    for (int i = 0; i < 2; ++i)
    {
        TestSupport::TempDir dir;
        ControllerRig rig;
        auto controller = rig.make();
        std::string path = TidelinkTest::writeImage(dir, texts[i]);
        if (i == 0)
            dir.write("image.hex.md5", std::string(32, '0') + "\n");
        for (auto call : {&Controller::upgradeEEPROM, &Controller::verifyEEPROM})
            EXPECT_EQ(TestSupport::failureOf<Poco::FileException>(
                          [&] { (controller.get()->*call)(path); }),
                      "Invalid firmware file");
        EXPECT_TRUE(rig.requests().empty());
    }
}

TEST(ControllerEepromTest, UpgradeWritesReadsBackAndRestoresTheRegisters)
{
    TestSupport::TempDir dir;
    ControllerRig rig;
    auto controller = rig.make();
    controller->setRfChannel(6);
    controller->setFrequency(100);
    const int period = rig.device->reg(Controller::TDMA_PERIOD);

    EXPECT_TRUE(controller->upgradeEEPROM(TidelinkTest::writeImage(dir, imageText())));
    EXPECT_EQ(rig.device->eepromWord(0x6000), 0x1234);
    EXPECT_EQ(rig.device->eepromWord(0x6002), 0x5678);
    EXPECT_EQ(rig.device->eepromWord(0x6004), 0xABFF) << "a lone byte gets 0xFF below it";
    EXPECT_EQ(rig.device->rfCode(), 0x12);
    EXPECT_EQ(rig.device->reg(Controller::TDMA_PERIOD), period);
    EXPECT_EQ(rig.device->reg(Controller::EEPTROM_CTRL) & 0xFF, 2) << "access ended";
}

TEST(ControllerEepromTest, AWordThatNeverSticksFailsTheUpgrade)
{
    TestSupport::TempDir dir;
    ControllerRig rig;
    rig.device->pinWord(0x6002);
    auto controller = rig.make();
    EXPECT_FALSE(v2(controller).writeEEPROMWord(0x6002, 0x5678));
    EXPECT_EQ(rig.time.sleeps(), std::vector<long>(50, 2));

    Poco::Logger* logger = Tidelink::createLogger(dir.file("protocol.log"));
    rig.protocol->setLogger(logger);
    EXPECT_FALSE(controller->upgradeEEPROM(TidelinkTest::writeImage(dir, imageText())));
    rig.protocol->setLogger(nullptr);
    Tidelink::destroyLogger(logger);
    EXPECT_EQ(rig.device->eepromWord(0x6000), 0x1234);
    std::ifstream log(dir.file("protocol.log"));
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("Controller EEPROM word 6002 did not take 5678"), std::string::npos);
    EXPECT_EQ(text.str().find("word 6000"), std::string::npos);
}

// A mismatch is answered with false in every case; its listing replaces the
// previous one in one step, or, where it cannot be saved, is logged as an
// error and the previous file stays.
TEST(ControllerEepromTest, VerifyWritesTheDifferenceIntoTheWorkingFolder)
{
    const struct
    {
        const char* name;
        bool blocked; // the listing's name is taken by a folder
        bool match;
    } cases[] = {
        {"mismatch", false, false},
        {"mismatch, folder cannot take the listing", true, false},
        {"match", false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir;
        const std::string image = TidelinkTest::writeImage(dir, imageText());
        WorkingFolder folder(dir.file(""));
        ControllerRig rig;
        auto controller = rig.make();
        const std::string diff = dir.file("check_diff_firmware.txt");
        if (c.blocked)
            Poco::File(diff + "/kept").createDirectories();
        else
            dir.write("check_diff_firmware.txt", "previous listing");
        if (c.match)
        {
            rig.device->setEepromWord(0x6000, 0x1234);
            rig.device->setEepromWord(0x6002, 0x5678);
            rig.device->setEepromWord(0x6004, 0xAB00);
        }
        Poco::Logger* logger = Tidelink::createLogger(dir.file("protocol.log"));
        rig.protocol->setLogger(logger);
        EXPECT_EQ(controller->verifyEEPROM(image), c.match);
        rig.protocol->setLogger(nullptr);
        Tidelink::destroyLogger(logger);

        const std::string log = fileText(dir.file("protocol.log"));
        const bool logged = log.find("The firmware differs from the image, but its listing could "
                                     "not be saved") != std::string::npos;
        EXPECT_EQ(logged, c.blocked) << log;
        if (c.blocked)
            EXPECT_TRUE(Poco::File(diff + "/kept").exists());
        else if (c.match)
            EXPECT_EQ(fileText(diff), "previous listing");
        else
        {
            const std::string text = fileText(diff);
            EXPECT_NE(text.find("File is valid"), std::string::npos) << text;
            EXPECT_EQ(text.back(), '\n');
        }
    }
}

TEST(ControllerEepromTest, ALostControllerFailsWithTheOperationsText)
{
    TestSupport::TempDir dir;
    const std::string image = TidelinkTest::writeImage(dir, imageText());
    ControllerRig rig;
    auto controller = rig.make();
    rig.device->faults().silent = true;
    EXPECT_EQ(TestSupport::failureOf<Poco::IOException>([&] { controller->upgradeEEPROM(image); }),
              "Could not upgrade ctrl EEPROM");
    EXPECT_EQ(TestSupport::failureOf<Poco::IOException>([&] { controller->verifyEEPROM(image); }),
              "Could not verify ctrl EEPROM");
}
