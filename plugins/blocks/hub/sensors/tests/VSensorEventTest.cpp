// The firmware form of sensor events against make_vsensor_table.py, the
// "sensorHandle" value type, and the custom sensor id property.
#include "Hub/VSensorEvent.h"
#include "Hub/SensorIdProperty.h"

#include "BlockTest/OracleTable.h"
#include "HubTest/Hex.h"
#include "WeftTest/ExpectFailure.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

TEST(VSensorEventTest, MatchesTheTable)
{
    const auto rows = BlockTest::readCsvRows(HUB_SOURCE_DIR "/sensors/tests/vsensor.csv");
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows)
    {
        ASSERT_EQ(4u, row.size());
        SCOPED_TRACE(row[0]);
        SensorEvent event{};
        event.sensorType = static_cast<std::uint32_t>(std::stoul(row[0]));
        const std::vector<std::uint8_t> payload = HubTest::fromHex(row[1]);
        ASSERT_EQ(64u, payload.size());
        std::memcpy(event.payload, payload.data(), 64);
        Hub::BlockSensorEvent target;
        target.size = 64;
        std::memset(target.data, 0xAA, sizeof target.data); // what an earlier event left
        if (row[3][0] == '!')
        {
            try
            {
                Hub::VSensorEvent(target, event);
                ADD_FAILURE() << "no exception";
            }
            catch (const Poco::Exception& e)
            {
                EXPECT_EQ(row[3].substr(1), e.message());
                EXPECT_STREQ((event.sensorType & SENSOR_ID_MASK) < 64 ? "Invalid argument"
                                                                      : "Not implemented",
                             e.name());
            }
            EXPECT_EQ(0, target.size);
            continue;
        }
        Hub::VSensorEvent(target, event);
        EXPECT_EQ(event.sensorType, target.sensorType);
        EXPECT_EQ(std::stoul(row[2]), target.size);
        EXPECT_EQ(row[3] == "-" ? "" : row[3], HubTest::toHex(target.data, target.size));
    }
}

TEST(VSensorEventTest, CopyingCopiesTheBytesInUse)
{
    Hub::BlockSensorEvent source;
    const std::uint8_t bytes[] = {1, 2, 3};
    source.sensorType = 7;
    source.setData(bytes, 3);
    source.data[3] = 9; // not in use
    Hub::BlockSensorEvent copy;
    copy = source;
    EXPECT_EQ(7u, copy.sensorType);
    EXPECT_EQ(3, copy.size);
    EXPECT_EQ(0, std::memcmp(bytes, copy.data, 3));
    EXPECT_EQ(0, copy.data[3]);
    const Hub::BlockSensorEvent empty;
    EXPECT_EQ(0u, empty.sensorType);
    EXPECT_EQ(0, empty.size);
}

TEST(SensorIdPropertyTest, IdsAndTheirTextForms)
{
    Hub::SensorIdProperty property("SensorId");
    EXPECT_EQ((std::vector<std::string>{"#0", "#1", "#2", "#3"}), property.getChoices());
    EXPECT_EQ(49u, property.getSensorId());
    const struct
    {
        const char* text;
        unsigned index;
    } cases[] = {{"31", 1}, {"2", 2}, {"33", 3}, {"30", 0}};
    for (const auto& c : cases)
    {
        property.deSerialize(c.text);
        EXPECT_EQ(c.index, property.get()) << c.text;
        EXPECT_EQ(49 + c.index, property.getSensorId()) << c.text;
    }
    WeftTest::expectFailure([&] { property.deSerialize("x"); }, "Bad data format",
                            "Not a sensor id: x");
    EXPECT_THROW(property.deSerialize("34"), Poco::RangeException);
    EXPECT_THROW(property.setSensorId(48), Poco::RangeException);
    property.setSensorId(52);
    EXPECT_EQ(3u, property.get());
}

} // namespace
