// The custom sensor block: its format, and the names and formats it takes
// from a connected device.
#include "Hub/BlockCustomSensor.h"
#include "HubTest/DeviceFixture.h"

#include "WeftTest/ExpectFailure.h"

#include <cstring>

namespace
{

using HubTest::DeviceFixture;
using HubTest::TestDeviceBlock;

// The device's custom sensor description: the format text, then the name.
std::string customDescription(const std::string& format, const std::string& name)
{
    // Each text follows one byte with its length, so neither may be longer than 255 characters.
    // "u8" and "Tilt" become 2, u8, 4, Tilt.
    return std::string(1, static_cast<char>(format.size())) + format +
           std::string(1, static_cast<char>(name.size())) + name;
}

// Adds to the device fixture the custom sensor block, a connected device and an event whose bytes
// are all different, so that a wrong offset shows in the decoded values.
class CustomSensorBlockTest : public DeviceFixture
{
protected:
    BlockTest::TestedBlock& makeCustom(const std::string& name = "C")
    {
        return harness->create("BlockCustomSensor", name);
    }
    // The cast to a reference throws std::bad_cast for a block of another type instead of
    // returning null.
    static Hub::BlockCustomSensor& customOf(BlockTest::TestedBlock& block)
    {
        return dynamic_cast<Hub::BlockCustomSensor&>(block.filter());
    }
    // A connected device "D" on which the custom sensors 49 to 52 answer.
    BlockTest::TestedBlock& connectedDevice()
    {
        BlockTest::TestedBlock& tested = harness->create("TestDeviceBlock", "D");
        tested.set("Connected", "1");
        return tested;
    }
    // One event of type with 64 payload bytes 1, 2, 3 ... at 2 s.
    static SensorEvent countingEvent(std::uint32_t type)
    {
        SensorEvent event = HubTest::makeEvent(type, 2000000);
        for (int i = 0; i < SENSOR_PAYLOAD_SIZE; ++i)
            event.payload[i] = static_cast<std::uint8_t>(i + 1);
        return event;
    }
};

// Runs good and bad formats through one linked block, so each case also shows that the block
// recovers from the one before.
TEST_F(CustomSensorBlockTest, FormatDecodesEventsAndIsChecked)
{
    BlockTest::TestedBlock& deviceBlock = connectedDevice();
    TestDeviceBlock& device = TestDeviceBlock::of(deviceBlock);
    BlockTest::TestedBlock& block = makeCustom();
    Hub::BlockCustomSensor& custom = customOf(block);
    HubTest::link(device, custom);
    harness->pass(); // registers for 49
    ASSERT_EQ(&device, custom.getAttachedDevice());
    EXPECT_EQ("int32q16", block.get("Format"));

    float floats[3];
    const SensorEvent event = countingEvent(49);
    // The expected floats are read from the payload's own bytes, which spares the table from
    // spelling out odd values.
    std::memcpy(floats, event.payload, sizeof floats);
    const struct
    {
        const char* format;
        const char* kind; // of the failure, or null
        const char* message;
        CvxMatrixXd decoded;
    } cases[] = {
        {"f@3", nullptr, "", BlockTest::matrix(1, 3, {floats[0], floats[1], floats[2]})},
        {"u8@65", "Out of range", "Cannot decode more than 64 bytes (maximum size of sensor event)",
         CvxMatrixXd(1, 0)},
        {"u8 *u8@62 U8", nullptr, "", BlockTest::matrix(1, 2, {1, 64})},
        {"", "Syntax error", "Invalid syntax", CvxMatrixXd(1, 0)},
        {"   ", "Syntax error", "Invalid syntax", CvxMatrixXd(1, 0)},
        {"x8", "Syntax error", "Invalid syntax", CvxMatrixXd(1, 0)},
    };
    // The third format sits exactly on the limit: it takes byte 1, skips 62 bytes and takes byte
    // 64, which gives the values 1 and 64.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        // A known text on the device tells the two outcomes apart: an accepted format replaces it,
        // a refused one must leave it alone.
        device.setCustomSensorFormat(49, "before");
        if (c.kind)
        {
            WeftTest::expectFailure([&] { block.set("Format", c.format); }, c.kind, c.message);
            // The refused format leaves no items, not those of the previous case, which is why the
            // event below still gives an output, but with no columns.
            EXPECT_EQ(0u, custom.getParsedFormat().items.size());
            EXPECT_EQ("before", device.getCustomSensorFormat(49));
        }
        else
        {
            block.set("Format", c.format);
            EXPECT_EQ(c.format, device.getCustomSensorFormat(49));
        }
        TestDeviceBlock::device().queueEvent(event);
        harness->pass();
        EXPECT_TRUE(BlockTest::isOutput(block.output("data"), c.decoded, 2.0));
    }
}

// The device is connected but not linked to the block, so the block's format must not reach it.
TEST_F(CustomSensorBlockTest, AnUnlinkedBlockKeepsItsFormatToItself)
{
    BlockTest::TestedBlock& deviceBlock = connectedDevice();
    BlockTest::TestedBlock& block = makeCustom();
    block.set("Format", "u16");
    EXPECT_EQ("", TestDeviceBlock::of(deviceBlock).getCustomSensorFormat(49));
}

TEST_F(CustomSensorBlockTest, ConnectingListsTheHubsNamesAndFormats)
{
    // The descriptions must be in place before the device connects, as connecting is what reads
    // them. Sensor 50 and 52 get none and stay bare numbers in the list.
    device().setTextConfig(49, "CUSTOM", customDescription("u8", "Tilt"));
    device().setTextConfig(51, "CUSTOM", customDescription("s16@2", "Step"));
    // Linked and passed before the device connects: connecting tells it.
    BlockTest::TestedBlock& deviceBlock = harness->create("TestDeviceBlock", "D");
    TestDeviceBlock& device = TestDeviceBlock::of(deviceBlock);
    BlockTest::TestedBlock& block = makeCustom();
    Hub::BlockCustomSensor& custom = customOf(block);
    HubTest::link(device, custom);
    harness->pass();
    const auto listed = [&] {
        return dynamic_cast<const Hub::SensorIdProperty&>(custom.getProperty("SensorID"))
            .getChoices();
    };
    EXPECT_EQ((std::vector<std::string>{"#0", "#1", "#2", "#3"}), listed());

    // Choice n stands for sensor 49 + n, so the names given to 49 and 51 appear at #0 and #2. The
    // block takes over the format of its current sensor, 49.
    deviceBlock.set("Connected", "1");
    EXPECT_EQ((std::vector<std::string>{"#0 : Tilt", "#1", "#2 : Step", "#3"}), listed());
    EXPECT_EQ("u8", block.get("Format"));
    harness->pass();
    ASSERT_EQ(&device, custom.getAttachedDevice());
    // Forgets the calls made while registering, so that the check below sees only what the change
    // of id causes.
    HubTest::TestDeviceBlock::device().clearCalls();

    // Moving to 51 loads that sensor's format and must not write it over the one of 49.
    block.set("SensorID", "2");
    EXPECT_EQ(51u, custom.getSensorType());
    EXPECT_EQ("s16@2", block.get("Format"));
    EXPECT_EQ("u8", device.getCustomSensorFormat(49));
    EXPECT_EQ("s16@2", device.getCustomSensorFormat(51));
    harness->pass();
    // The order counts: the old sensor is switched off before the new one is switched on.
    EXPECT_EQ((std::vector<std::string>{"enable_sensor(49, 0)", "enable_sensor(51, 1)"}),
              HubTest::TestDeviceBlock::device().callTexts("enable_sensor"));
    EXPECT_EQ("2", block.get("SensorID"));

    // Choosing the same id again changes nothing.
    HubTest::TestDeviceBlock::device().clearCalls();
    block.set("SensorID", "2");
    harness->pass();
    EXPECT_TRUE(HubTest::TestDeviceBlock::device().callTexts("enable_sensor").empty());

    // The format s16@2 reads payload bytes 1, 2, 3, 4 with the low byte first, as 0x0201 and
    // 0x0403.
    TestDeviceBlock::device().queueEvent(countingEvent(51));
    harness->pass();
    EXPECT_TRUE(
        BlockTest::isOutput(block.output("data"), BlockTest::matrix(1, 2, {0x0201, 0x0403}), 2.0));
}

} // namespace
