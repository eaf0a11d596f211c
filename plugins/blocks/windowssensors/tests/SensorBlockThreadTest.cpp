// The service's own thread delivering while a flow runs, and another thread
// switching a block's sensor and creating and destroying blocks.
#include "SensorBlockFixture.h"

#include "Weft/Core/FilterManager.h"

#include <atomic>
#include <future>

namespace SensorBlockTest
{
namespace
{

class SensorBlockThreadTest : public SensorBlockFixture
{
protected:
    // The fixture's constructor gets true here, and every test of this class relies on reports
    // being delivered without the test polling for them.
    SensorBlockThreadTest() : SensorBlockFixture(true) {}
};

TEST_F(SensorBlockThreadTest,
       SwitchingAndCreatingBlocksWhileReportsArriveNeitherHangsNorLosesBlocks)
{
    // Reports every millisecond, arrivals within a second.
    Files fast = sAccelerometer;
    fast["sampling_frequency"] = "1000";
    sysfs.iioDevice("iio:device0", fast);
    sysfs.iioDevice("iio:device1", fast);

    Weft::Core::FlowManager& flows = harness->getFlowManager();
    // Only "running" is started. "side" stays stopped, so its blocks come and go while "watched"
    // keeps receiving in the other flow.
    Weft::Core::FilterManager& running = flows.createFilterManager("running");
    Weft::Core::FilterManager& side = flows.createFilterManager("side");
    const std::string plugin = harness->getPlugin().name;
    const std::string version = harness->getPlugin().version.toString();
    Weft::Core::Filter& watched = running.createFilter("watched", "FilterWindowsSensor", plugin,
                                                       version, Weft::Core::FactoryResolver::Exact);
    running.start();

    std::atomic<bool> arrived{false};
    auto switcher = std::async(std::launch::async,
                               [&]
                               {
                                   int made = 0;
                                   // Runs at least 200 rounds, then goes on until some new block
                                   // has counted the third device, however late that arrival is
                                   // noticed.
                                   for (int round = 0; round < 200 || !arrived; ++round)
                                   {
                                       // Even rounds choose entry 2 and odd rounds entry 1. Both
                                       // exist from the start, so each round really changes the
                                       // sensor of the running block.
                                       watched.getProperty("id").deSerialize(round % 2 ? "1" : "2");
                                       Weft::Core::Filter& extra = side.createFilter(
                                           "extra", "FilterWindowsSensor", plugin, version,
                                           Weft::Core::FactoryResolver::Exact);
                                       std::string count;
                                       extra.getProperty("sensorCount").serialize(count);
                                       // A new block counts 2 sensors until the arrival is known
                                       // and 3 afterwards. No device is removed, so another count
                                       // would mean a lost or doubled entry.
                                       EXPECT_TRUE(count == "2" || count == "3") << count;
                                       arrived = arrived || count == "3";
                                       // The next round creates a block of the same name in this
                                       // flow, so this one has to go first.
                                       side.destroyFilter("extra");
                                       ++made;
                                       // Halfway through the 200 rounds, so blocks are created
                                       // both before and after the device appears.
                                       if (round == 100)
                                           sysfs.iioDevice("iio:device2", fast);
                                   }
                                   return made;
                               });
    const bool finished = switcher.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    ASSERT_TRUE(finished) << "the switching thread hangs";
    // One block is made per round, hence at least 200. get() also rethrows an exception that ended
    // the thread.
    EXPECT_GE(switcher.get(), 200);
    running.stop();

    std::string count;
    watched.getProperty("sensorCount").serialize(count);
    // This block was created before the third device, so it must have learned of the arrival while
    // running.
    EXPECT_EQ(count, "3");
    EXPECT_FALSE(side.hasFilters());
}

} // namespace
} // namespace SensorBlockTest
