// Which sensors the blocks list, as sensors come and go.
#include "SensorBlockFixture.h"

namespace SensorBlockTest
{
namespace
{

class SensorListingTest : public SensorBlockFixture
{
protected:
    // Two accelerometers and a compass, and a gyrometer that cannot be read.
    void makeTree()
    {
        Files lid = sAccelerometer;
        lid["label"] = "Lid";
        sysfs.iioDevice("iio:device0", lid, {{"manufacturer", "Acme"}});
        Files base = sAccelerometer;
        base["label"] = "Base";
        sysfs.iioDevice("iio:device1", base, {{"manufacturer", "Acme"}});
        sysfs.iioDevice("iio:device2", {{"name", "magn_3d"}}, {{"manufacturer", "Bosch"}});
        // The unreadable gyrometer is left out of the list below and out of the count of 3.
        sysfs.iioDevice("iio:device3", {{"name", "gyro_3d"}, {"in_anglvel_x_raw", "<dir>"}});
    }

    // The position in this list is the value of "id": 0 is None and 1 the first sensor. An entry
    // reads "manufacturer: label", with the device name in place of a missing label, as for the
    // compass.
    const std::vector<std::string> _listed = {"None", "Acme: Lid", "Acme: Base", "Bosch: magn_3d"};
};

TEST_F(SensorListingTest, BlocksListTheReadableSensorsInTheServicesOrder)
{
    makeTree();
    BlockTest::TestedBlock& first = harness->create("FilterWindowsSensor", "first");
    EXPECT_EQ(choices(first), _listed);
    EXPECT_EQ(first.get("sensorCount"), "3");

    // A block created after the sensors were first listed must get the whole list, not just later
    // arrivals.
    BlockTest::TestedBlock& later = harness->create("FilterWindowsSensor", "later");
    EXPECT_EQ(choices(later), _listed);
    EXPECT_EQ(later.get("sensorCount"), "3");
}

TEST_F(SensorListingTest, WithoutTheRootOnlyNoneIsListed)
{
    BlockTest::TestedBlock& block = harness->create("FilterWindowsSensor");
    EXPECT_EQ(choices(block), std::vector<std::string>{"None"});
    EXPECT_EQ(block.get("sensorCount"), "0");
    // With None alone, 0 is the only valid "id", so 1 is refused.
    BlockTest::expectFailure([&] { block.set("id", "1"); }, "Out of range", "");
}

TEST_F(SensorListingTest, ArrivalsAreAppendedAndReturningSensorsKeepTheirEntry)
{
    makeTree();
    BlockTest::TestedBlock& one = harness->create("FilterWindowsSensor", "one");
    BlockTest::TestedBlock& two = harness->create("FilterWindowsSensor", "two");

    Files plugged = sAccelerometer;
    plugged["label"] = "Dongle";
    sysfs.iioDevice("iio:device4", plugged, {{"manufacturer", "Plug"}});
    // Both blocks already exist, so the rescan has to reach each of them. The new entry goes to
    // the end, which leaves the positions in use unchanged.
    service->rescan();
    std::vector<std::string> withDongle = _listed;
    withDongle.push_back("Plug: Dongle");
    EXPECT_EQ(choices(one), withDongle);
    EXPECT_EQ(choices(two), withDongle);
    EXPECT_EQ(two.get("sensorCount"), "4");

    // Entry 4 is the dongle, after None, the two accelerometers and the compass.
    one.set("id", "4");
    reportAndPass();
    EXPECT_TRUE(BlockTest::isOutput(one.output("out"), BlockTest::matrix(1, 4, {1, 2, 3, 0}),
                                    seconds(), near()));

    sysfs.removeIioDevice("iio:device4");
    service->rescan();
    // The entry stays although the sensor is gone. Removing it would shift later positions and
    // leave the block's "id" of 4 without an entry. Only the output stops.
    EXPECT_EQ(choices(one), withDongle);
    reportAndPass();
    EXPECT_TRUE(BlockTest::isNoOutput(one.output("out")));

    // The same device id returns, so its old entry is used again instead of a second one. The
    // block still has "id" 4 and delivers without being set anew.
    sysfs.iioDevice("iio:device4", plugged, {{"manufacturer", "Plug"}});
    service->rescan();
    EXPECT_EQ(choices(one), withDongle);
    reportAndPass();
    EXPECT_TRUE(BlockTest::isOutput(one.output("out"), BlockTest::matrix(1, 4, {1, 2, 3, 0}),
                                    seconds(), near()));

    // A fresh connection lists each sensor once.
    harness->destroy(one);
    harness->destroy(two);
    BlockTest::TestedBlock& fresh = harness->create("FilterWindowsSensor", "fresh");
    // The list is built from nothing here, yet matches, because device4 also comes last in the
    // service's own order.
    EXPECT_EQ(choices(fresh), withDongle);
}

} // namespace
} // namespace SensorBlockTest
