// The generation-3 properties: their order, defaults and access, the pod
// selection range and the sensor registry scan.
#include "Tmbl3TestSupport.h"

#include "WeftTest/ExpectFailure.h"

#include <algorithm>

using namespace Tmbl3Test;
using WeftTest::expectFailure;

namespace
{

// Adds one helper to the fixture: property access is asked of the block itself, so the tests see
// the state the block left after the last setting.
class Tmbl3PropertiesTest : public Tmbl3Fixture
{
protected:
    bool writable(BlockTest::TestedBlock& tested, const char* name)
    {
        return tested.filter().getProperty(name).isWritable();
    }
};

// The order matters here: the first test compares this list element by element with the end of the
// block's property list.
const char* const kOwn[] = {"Sensor Index",
                            "Reset Calib to Manuf.",
                            "Copy Calib to Manuf.",
                            "Acc mode",
                            "Mag mode",
                            "Gyro On",
                            "Gyro mode",
                            "Scan Sensor Registry",
                            "Sensor types"};

} // namespace

TEST_F(Tmbl3PropertiesTest, ANewBlockAddsNinePropertiesAfterTheSharedOnes)
{
    BlockTest::TestedBlock& tested = block({}, false, false);
    std::vector<std::string> names;
    tested.filter().properties().enumerate(names);
    // An assertion rather than an expectation, because end() - 9 below would be out of range on a
    // shorter list.
    ASSERT_GE(names.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 9, names.end()),
              std::vector<std::string>(std::begin(kOwn), std::end(kOwn)));
    const std::pair<const char*, const char*> defaults[] = {
        {"Sensor Index", "0"}, {"Acc mode", "2"},  {"Mag mode", "4"},
        {"Gyro On", "1"},      {"Gyro mode", "0"}, {"Sensor types", ""}};
    for (const auto& entry : defaults)
        EXPECT_EQ(tested.get(entry.first), entry.second) << entry.first;
    // With no pods listed, eight of the nine must be read-only; the registry scan is exempted,
    // whatever its access.
    for (const char* name : kOwn)
        EXPECT_FALSE(writable(tested, name) && std::string(name) != "Scan Sensor Registry") << name;
    EXPECT_FALSE(tested.filter().getProperty("Sensor types").isSerializable());
}

TEST_F(Tmbl3PropertiesTest, AccessFollowsConnectionStreamingAndPods)
{
    const char* const options[] = {"Acc mode", "Mag mode", "Gyro On", "Gyro mode"};
    const char* const maintenance[] = {"Sensor Index", "Reset Calib to Manuf.",
                                       "Copy Calib to Manuf."};
    struct State
    {
        const char* name;
        bool options;
        bool maintenance;
    };
    // Starts with one pod listed but no connection, so each later check differs from the one
    // before by the setting just made.
    BlockTest::TestedBlock& tested = block({kSerial}, false, false);
    auto check = [&](const State& state)
    {
        SCOPED_TRACE(state.name);
        for (const char* name : options)
            EXPECT_EQ(writable(tested, name), state.options) << name;
        for (const char* name : maintenance)
            EXPECT_EQ(writable(tested, name), state.maintenance) << name;
    };
    // The options need a listed pod and no stream; the maintenance properties need a connection as
    // well.
    check({"disconnected", true, false});
    tested.set("connection", "1");
    check({"connected", true, true});
    tested.set("transmission", "1");
    check({"streaming", false, false});
    // The stream is stopped before the list is emptied, so the lock found next comes from the
    // missing pods and not from streaming.
    tested.set("transmission", "0");
    tested.set("serial", "");
    check({"no pods", false, false});
}

TEST_F(Tmbl3PropertiesTest, SensorIndexRangesOverThePods)
{
    BlockTest::TestedBlock& tested = block({kSerial, kSecond, 0xA00014}, true, false);
    // The reference is kept over the later list and connection changes, so these must adjust the
    // range of the same property object. A property of another type would make the cast throw.
    auto& index = dynamic_cast<const Weft::Core::RangeProperty<int>&>(
        tested.filter().getProperty("Sensor Index"));
    EXPECT_EQ(index.getMinimum(), 0);
    EXPECT_EQ(index.getMaximum(), 2);
    tested.set("Sensor Index", "2");
    expectFailure([&] { tested.set("Sensor Index", "3"); }, "Out of range",
                  "3 does not fit in [0;2], (step : 1)");
    // The index still holds 2 from above. Two pods allow 0 to 1, and the value falls back to 0
    // instead of being clamped to 1.
    tested.set("serial", serialText({kSerial, kSecond}));
    EXPECT_EQ(index.getMaximum(), 1);
    EXPECT_EQ(tested.get("Sensor Index"), "0") << "outside the new range";
    tested.set("connection", "0");
    EXPECT_EQ(index.getMaximum(), 0) << "no pod objects";
}

TEST_F(Tmbl3PropertiesTest, TheRegistryScanReadsEveryRegisterOfEveryPodWhenIdle)
{
    BlockTest::TestedBlock& tested = block({kSerial, kSecond});
    // Discards the requests recorded so far, so that the next call returns just what the scan
    // caused.
    rig.requests();
    tested.command("Scan Sensor Registry");
    EXPECT_TRUE(rig.requests().empty()) << "not while streaming";
    tested.set("transmission", "0");
    rig.requests();
    tested.command("Scan Sensor Registry");
    const std::vector<std::string> sent = rig.requests();
    const auto reads = std::count_if(sent.begin(), sent.end(),
                                     [](const std::string& request)
                                     {
                                         // Without the unsigned cast, a register number from 0x80
                                         // up would turn negative where char is signed, and the
                                         // range check would miss it.
                                         const int number = static_cast<unsigned char>(request[1]);
                                         return request[0] == 3 && number >= 0x80 && number <= 0x8F;
                                     });
    // The filter admits 16 numbers, but 15 reads are expected of each pod, so the two pods give
    // 30.
    EXPECT_EQ(reads, 30) << "15 registers per pod";
    rig.silence(true);
    expectFailure([&] { tested.command("Scan Sensor Registry"); }, "I/O error",
                  "Error while scanning Sensor Registry");
    // The radio answers again before the disconnect, so the last scan is about the missing
    // connection alone. It has no expectation: the test fails if the command throws.
    rig.silence(false);
    tested.set("connection", "0");
    tested.command("Scan Sensor Registry");
}
