// What the built system sensor plug-in says about itself; on this machine
// without IIO devices its block lists none.
#include "BlockTest/PluginCheck.h"
#include "Weft/Core/AbstractProperty.h"

#include <gtest/gtest.h>

TEST(WindowsSensorsPluginTest, DescribesItselfAndRegistersItsBlock)
{
    // The version in the library's name is the one the description below has to state.
    BlockTest::BlockHarness harness("WeftPluginWindowsSensors-1.3.0");
    BlockTest::expectPluginDescription(
        harness, {"WindowsSensors", "1.3.0", "Wed 08/24/2016", {"FilterWindowsSensor"}});

    BlockTest::TestedBlock& block = harness.create("FilterWindowsSensor");
    std::vector<std::string> names;
    block.filter().properties().enumerate(names);
    // Compares spelling and order as well as the set of names, so renaming, moving or adding a
    // property fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"id", "enableData", "readProperties", "effectiveCS",
                                               "requestCS", "effectiveRI", "requestRI", "minimumRI",
                                               "manufacturer", "model", "serial", "friedlyName",
                                               "description", "type", "sensorCount"}));
    std::vector<std::string> saved;
    for (const std::string& name : names)
    {
        if (block.filter().getProperty(name).isSerializable())
            saved.push_back(name);
    }
    // Only the chosen sensor and the data switch are stored with a flow. The other thirteen
    // properties, the requested settings among them, are not restored on loading.
    EXPECT_EQ(saved, (std::vector<std::string>{"id", "enableData"}));
    std::vector<std::string> outputs;
    block.filter().getOutputPins().enumerate(outputs);
    // The block has a single output pin, which the listing tests read by this name.
    EXPECT_EQ(outputs, std::vector<std::string>{"out"});
}
