// What the serial-link plug-in registers, how it describes itself, and the
// saved order of each block's properties.
#include "IoSerialTestSupport.h"
#include "QuillbenchVersion.h"

#include "BlockTest/PluginCheck.h"
#include "BlockTest/PluginLibrary.h"

#include "Weft/Core/AbstractInputPin.h"

#include <gtest/gtest.h>

// The strings repeat what IoSerialPlugin passes to BlockPlugin, and the types stand in the order
// given to addBlocks(), so a change there has to be made here too.
TEST(IoSerialPluginTest, RegistersItsBlockTypesInOrder)
{
    BlockTest::BlockHarness harness(IoSerialTest::kPlugin);
    BlockTest::expectPluginDescription(
        harness, {"IoSerial",
                  "0.2.0",
                  "Wed 08/24/2016",
                  {"FilterRS232", "FilterRS232Reader", "FilterRS232WriterReader"}});
}

// Asks the library itself, without creating a block. EXPECT_STREQ compares the characters of the
// two C strings, not their addresses.
TEST(IoSerialPluginTest, NamesTheEngineVersionItIsBuiltFor)
{
    BlockTest::PluginLibrary library(IoSerialTest::kPlugin);
    EXPECT_STREQ(library.weftVersion(), QB_WEFT_VERSION);
}

TEST(IoSerialPluginTest, EachBlockHasItsPropertiesPinsAndDefaults)
{
    struct Case
    {
        const char* type;
        // Listed in saved order, which follows the order of the members in SerialLinkBlock; moving
        // a member there breaks this comparison.
        std::vector<std::string> properties;
        // One text for each property at the same position: for FilterRS232 the third name is
        // "timeout" and the third text "20".
        std::vector<std::string> defaults;
        bool hasInput;
    };
    const Case cases[] = {
        {"FilterRS232",
         {"opened", "name", "timeout", "baudrate", "max frame size", "min frame size"},
         {"0", "", "20", "115200", "1", "1"},
         true},
        {"FilterRS232Reader",
         {"opened", "name", "timeout", "max frame size", "min frame size"},
         {"0", "", "20", "1", "1"},
         false},
        {"FilterRS232WriterReader",
         {"blocking input", "opened", "name", "timeout", "max frame size", "min frame size"},
         {"0", "0", "", "20", "1", "1"},
         true},
    };
    BlockTest::BlockHarness harness(IoSerialTest::kPlugin);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        BlockTest::TestedBlock& block = harness.create(c.type);
        std::vector<std::string> names;
        block.filter().properties().enumerate(names);
        EXPECT_EQ(names, c.properties);
        std::vector<std::string> values;
        // Reads by the names the block reported, so a missing or extra property also shows up as a
        // difference in the values.
        for (const std::string& name : names)
            values.push_back(block.get(name));
        EXPECT_EQ(values, c.defaults);
        std::vector<std::string> inputs, outputs;
        block.filter().getInputPins().enumerate(inputs);
        block.filter().getOutputPins().enumerate(outputs);
        EXPECT_EQ(inputs,
                  c.hasInput ? std::vector<std::string>{"data"} : std::vector<std::string>{});
        EXPECT_EQ(outputs, std::vector<std::string>{"data"});
        // FilterRS232Reader has no input pin to ask. The other two start non-blocking, which for
        // FilterRS232WriterReader agrees with its "blocking input" of 0.
        if (c.hasInput)
        {
            EXPECT_FALSE(block.filter().getInputPin("data").getIsBlocking());
        }
        harness.destroy(block);
    }
}
