// The sensor type catalogue against the table written by make_catalogue_table.py.
#include "Hub/SensorCatalogue.h"

#include "BlockTest/OracleTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace
{

const char* const sCatalogueTable = HUB_SOURCE_DIR "/sensors/tests/catalogue.csv";

TEST(SensorCatalogueTest, EveryTypeMatchesTheTable)
{
    const auto rows = BlockTest::readCsvRows(sCatalogueTable);
    ASSERT_EQ(2u * 64 + 4, rows.size());
    for (const auto& row : rows)
    {
        ASSERT_EQ(4u, row.size());
        const std::uint32_t type = static_cast<std::uint32_t>(std::stoul(row[0]));
        SCOPED_TRACE(row[0]);
        EXPECT_EQ(row[1], sensor_type_name(type));
        EXPECT_EQ(row[2], sensor_type_enum_name(type));
        EXPECT_EQ(row[3], Hub::sensorDisplayName(static_cast<std::int32_t>(type)));
        if (!row[1].empty())
        {
            EXPECT_EQ(type & SENSOR_ID_MASK, sensor_type_from_name(row[1].c_str()));
        }
    }
}

TEST(SensorCatalogueTest, SpotChecks)
{
    EXPECT_STREQ("SENSOR_3AXIS", sensor_type_enum_name(29));
    EXPECT_STREQ("SENSOR_DOUBLE_TAP", sensor_type_enum_name(48 | SENSOR_WAKE_UP_FLAG));
    EXPECT_STREQ("SENSOR_SMD_WU", sensor_type_enum_name(17 | SENSOR_WAKE_UP_FLAG));
    EXPECT_STREQ("", sensor_type_enum_name(70));
    EXPECT_STREQ("ACCELEROMETER", sensor_type_name(1 | SENSOR_WAKE_UP_FLAG));
    EXPECT_EQ("Significant Motion Detector", Hub::sensorDisplayName(17));
    EXPECT_EQ("Smd", Hub::sensorDisplayName(static_cast<std::int32_t>(17 | SENSOR_WAKE_UP_FLAG)));
    EXPECT_EQ("Unknown", Hub::sensorDisplayName(0));
    EXPECT_EQ("Unknown", Hub::sensorDisplayName(64));
    EXPECT_EQ("Custom 0", Hub::sensorDisplayName(49));
    EXPECT_EQ(0u, sensor_type_from_name("accelerometer"));
    EXPECT_EQ(0u, sensor_type_from_name(""));
    EXPECT_EQ(52u, sensor_type_from_name("CUSTOM_3"));
}

// Views read the payload's bytes in place, without gaps between fields.
TEST(SensorCatalogueTest, PayloadViews)
{
    SensorEvent event{};
    const float values[] = {1.5f, -2.0f, 0.25f, 3.0f, 4.0f, 5.0f};
    std::memcpy(event.payload, values, sizeof values);
    event.payload[24] = 3;
    const auto vector = Hub::payloadView<SensorVector3Payload>(event);
    EXPECT_EQ(1.5f, vector.x);
    EXPECT_EQ(0.25f, vector.z);
    EXPECT_EQ(5.0f, vector.biasZ);
    EXPECT_EQ(3, vector.accuracy);

    const auto quaternion = Hub::payloadView<SensorQuaternionPayload>(event);
    EXPECT_EQ(-2.0f, quaternion.quat[1]);
    EXPECT_EQ(4.0f, quaternion.headingAccuracy);
    event.payload[20] = 2; // the quaternion's accuracy byte is the vector's biasZ
    EXPECT_EQ(2, Hub::payloadView<SensorQuaternionPayload>(event).accuracy);

    const std::uint8_t ones[] = {0xFF, 0xFF, 0xFF, 0xFF};
    std::memcpy(event.payload, ones, sizeof ones);
    const auto scalar = Hub::payloadView<SensorScalarPayload>(event);
    EXPECT_EQ(4294967295u, scalar.value.u);
    EXPECT_EQ(-1, scalar.value.s);
}

} // namespace
