#include "FirmwareFiles.h"
#include "PodRig.h"

#include "Tidelink/CalibrationValues.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using Tidelink::Controller;
using Tidelink::Tumblet2;
using Tidelink::Tumblet2EEPROM;
using TidelinkTest::body;
using TidelinkTest::kEnd;
using TidelinkTest::PodRig;
using TidelinkTest::record;
using Bytes = Tumblet2EEPROM::Bytes;
using Strings = std::vector<std::string>;

namespace
{

// Words 0x1000 = 0x1234, 0x1002 = 0x5678 and the single byte 0xAB at 0x1004,
// once the pods' offset of 3 is added.
std::string tumblet2ImageText()
{
    return record(0x0FFD, {0x12, 0x34, 0x56, 0x78, 0xAB}) + kEnd;
}

// Word writes that reached the pod: page selections with the write enable.
int wordWrites(const Strings& requests)
{
    return static_cast<int>(
        std::count_if(requests.begin(), requests.end(),
                      [](const std::string& request)
                      { return request == body(2, Tumblet2::EEPROM_OFFSET, 0x9000); }));
}

long settleWaits(const PodRig& rig)
{
    const std::vector<long> sleeps = rig.time.sleeps();
    return std::count(sleeps.begin(), sleeps.end(), 2L);
}

// Operation 0 verifies, 1 upgrades.
bool verifyOrUpgrade(PodRig& rig, int operation, const std::string& path)
{
    return operation == 0 ? rig.pod->eeprom().verify(5, path) : rig.pod->eeprom().upgrade(5, path);
}

} // namespace

TEST(Tumblet2EEPROMTest, CalibrationAreasRoundTrip)
{
    struct Area
    {
        const char* name;
        void (Tumblet2EEPROM::*write)(const Bytes&);
        void (Tumblet2EEPROM::*read)(Bytes&);
        int address;
        std::size_t size;
    };
    const Area areas[] = {{"accelerometer gain", &Tumblet2EEPROM::writeAccelerometerGain,
                           &Tumblet2EEPROM::readAccelerometerGain, 0x2100, 72},
                          {"accelerometer offset", &Tumblet2EEPROM::writeAccelerometerOffset,
                           &Tumblet2EEPROM::readAccelerometerOffset, 0x2148, 24},
                          {"magnetometer gain", &Tumblet2EEPROM::writeMagnetometerGain,
                           &Tumblet2EEPROM::readMagnetometerGain, 0x2160, 72},
                          {"magnetometer offset", &Tumblet2EEPROM::writeMagnetometerOffset,
                           &Tumblet2EEPROM::readMagnetometerOffset, 0x21A8, 24}};
    for (int generation : {1, 2})
        for (const Area& area : areas)
        {
            SCOPED_TRACE(std::string(area.name) + " on controller generation " +
                         std::to_string(generation));
            PodRig rig(generation);
            Tumblet2EEPROM& eeprom = rig.pod->eeprom();
            Bytes written(area.size);
            for (std::size_t i = 0; i < written.size(); ++i)
                written[i] = static_cast<std::uint8_t>(i * 7 + area.address);
            (eeprom.*area.write)(written);

            const int page = area.address & 0xFF80;
            const int window = area.address & 0x7F;
            const int first = written[0] << 8 | written[1];
            const Strings sent = rig.podRequests();
            ASSERT_EQ(sent.size(), area.size * 2) << "4 requests per word";
            EXPECT_EQ(
                Strings(sent.begin(), sent.begin() + 4),
                (Strings{body(2, Tumblet2::EEPROM_OFFSET, page | 0x8000), body(2, window, first),
                         body(2, Tumblet2::EEPROM_OFFSET, page), body(3, window, 0)}));
            EXPECT_EQ(rig.model().eepromWord(area.address), first);
            EXPECT_EQ(rig.model().eepromWord(area.address + static_cast<int>(area.size) - 2),
                      written[area.size - 2] << 8 | written[area.size - 1]);
            EXPECT_EQ(settleWaits(rig), static_cast<long>(area.size / 2));

            Bytes read;
            (eeprom.*area.read)(read);
            EXPECT_EQ(read, written);
            EXPECT_EQ(rig.podRequests().size(), area.size) << "2 requests per word";
        }
}

TEST(Tumblet2EEPROMTest, AWordThatNeverTakesItsValueFailsTheCalibrationWrite)
{
    PodRig rig;
    rig.model().pinWord(0x2150);
    try
    {
        rig.pod->eeprom().writeAccelerometerOffset(Bytes(24, 0x11));
        FAIL() << "no error";
    }
    catch (const Poco::IOException& e)
    {
        EXPECT_EQ(e.message(), "Could not write EEPROM word: 2150");
    }
    EXPECT_EQ(settleWaits(rig), 4 + 50) << "four words, then 50 attempts";
    EXPECT_FALSE(rig.pod->eeprom().writeWord(0x2150, 0x1234));
    EXPECT_THROW(rig.pod->eeprom().writeMagnetometerGain(Bytes(24)),
                 Poco::InvalidArgumentException);
}

TEST(Tumblet2EEPROMTest, CalibrationValuesAreLittleEndianDoubles)
{
    const std::pair<Bytes, double> cases[] = {
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F}, 1.0},
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, 0.0},
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0}, -2.0},
        {{0x18, 0x2D, 0x44, 0x54, 0xFB, 0x21, 0x09, 0x40}, M_PI}};
    Bytes all;
    std::vector<double> values;
    for (const auto& c : cases)
    {
        EXPECT_EQ(Tidelink::decodeCalibration(c.first), std::vector<double>{c.second});
        EXPECT_EQ(Tidelink::encodeCalibration({c.second}), c.first);
        all.insert(all.end(), c.first.begin(), c.first.end());
        values.push_back(c.second);
    }
    EXPECT_EQ(Tidelink::decodeCalibration(all), values);
    EXPECT_THROW(Tidelink::decodeCalibration(Bytes(7)), Poco::InvalidArgumentException);
}

TEST(Tumblet2EEPROMTest, VerifyReadsWithoutWriting)
{
    const std::pair<int, bool> cases[] = {{0x5678, true}, {0x5679, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        TestSupport::TempDir dir;
        const std::string path = TidelinkTest::writeImage(dir, tumblet2ImageText());
        PodRig rig;
        rig.model().setEepromWord(0x1000, 0x1234);
        rig.model().setEepromWord(0x1002, c.first);
        rig.model().setEepromWord(0x1004, 0xAB11);
        EXPECT_EQ(rig.pod->eeprom().verify(5, path), c.second);
        const Strings sent = rig.podRequests();
        EXPECT_EQ(wordWrites(sent), 0);
        EXPECT_NE(std::find(sent.begin(), sent.end(), body(3, 0x04, 0)), sent.end());
        EXPECT_EQ(rig.model().rfCode(), Controller::channelCode(0));
        EXPECT_EQ(rig.device->rfCode(), Controller::channelCode(0));
    }
}

TEST(Tumblet2EEPROMTest, UpgradeWritesOnlyTheWordsThatDiffer)
{
    TestSupport::TempDir dir;
    const std::string path = TidelinkTest::writeImage(dir, tumblet2ImageText());
    PodRig rig;
    rig.model().setEepromWord(0x1000, 0x1234);
    rig.model().setEepromWord(0x1002, 0x0000);
    rig.model().setEepromWord(0x1004, 0x00CD);
    EXPECT_TRUE(rig.pod->eeprom().upgrade(5, path));
    const Strings sent = rig.podRequests();
    EXPECT_EQ(wordWrites(sent), 2);
    EXPECT_NE(std::find(sent.begin(), sent.end(), body(2, 0x04, 0xABCD)), sent.end())
        << "the single byte keeps the device's low byte";
    EXPECT_EQ(rig.model().eepromWord(0x1002), 0x5678);
    EXPECT_EQ(rig.model().eepromWord(0x1004), 0xABCD);
    EXPECT_EQ(sent.back(), body(2, Tumblet2::ID, 0x0400)) << "the pod restarts";
    EXPECT_EQ(rig.device->rfCode(), Controller::channelCode(0));
}

TEST(Tumblet2EEPROMTest, AFailedUpgradeSendsThePodBackToChannelZero)
{
    TestSupport::TempDir dir;
    const std::string path = TidelinkTest::writeImage(dir, tumblet2ImageText());
    PodRig rig;
    rig.model().setEepromWord(0x1000, 0x1234);
    rig.model().pinWord(0x1002);
    EXPECT_FALSE(rig.pod->eeprom().upgrade(5, path));
    const Strings sent = rig.podRequests();
    EXPECT_EQ(wordWrites(sent), 50 + 1) << "the pinned word, then the single byte";
    EXPECT_EQ(sent.back(), body(2, Tumblet2::RF_CHANNEL, 0));
    EXPECT_EQ(rig.model().rfCode(), Controller::channelCode(0));
    EXPECT_EQ(rig.device->rfCode(), Controller::channelCode(0));
}

TEST(Tumblet2EEPROMTest, ImagesThatDoNotLoadAreRefusedBeforeAnyTraffic)
{
    for (int operation = 0; operation < 2; ++operation)
        for (const std::string& text : {tumblet2ImageText(), std::string(kEnd)})
        {
            TestSupport::TempDir dir;
            const std::string path = TidelinkTest::writeImage(dir, text);
            if (text != kEnd)
                dir.write("image.hex.md5", std::string(32, '0') + "\n");
            PodRig rig;
            try
            {
                verifyOrUpgrade(rig, operation, path);
                ADD_FAILURE() << "no error";
            }
            catch (const Poco::FileException& e)
            {
                EXPECT_EQ(e.message(), "Invalid firmware file");
            }
            EXPECT_TRUE(rig.requests().empty());
        }
}

TEST(Tumblet2EEPROMTest, NoQuietChannelIsReportedPerOperation)
{
    TestSupport::TempDir dir;
    const std::string path = TidelinkTest::writeImage(dir, tumblet2ImageText());
    std::set<int> all;
    for (int index = 0; index < Controller::kNoChannel; ++index)
        all.insert(index);
    for (int operation = 0; operation < 2; ++operation)
    {
        PodRig rig;
        rig.device->setBusyChannels(all);
        try
        {
            verifyOrUpgrade(rig, operation, path);
            ADD_FAILURE() << "no error";
        }
        catch (const Poco::NoPermissionException& e)
        {
            EXPECT_EQ(e.message(),
                      operation == 0
                          ? "Could not find any available channel to start upgrade process"
                          : "Could not find any available channel to start upgrading "
                            "process");
        }
        EXPECT_EQ(wordWrites(rig.podRequests()), 0);
    }
}

TEST(Tumblet2EEPROMTest, ARegisterErrorLeavesTheControllerOnChannelZero)
{
    TestSupport::TempDir dir;
    const std::string path = TidelinkTest::writeImage(dir, tumblet2ImageText());
    PodRig rig;
    rig.model().setReg(Tumblet2::RF_CHANNEL, 0x7FFF); // out of reach
    try
    {
        rig.pod->eeprom().verify(5, path);
        FAIL() << "no error";
    }
    catch (const Poco::IOException& e)
    {
        EXPECT_EQ(e.message(), "Could not write register: 87");
    }
    EXPECT_EQ(rig.requests().back(), body(4, Controller::RF_CHANNEL, 0x0F00))
        << "the controller is sent back to channel 0";
}
