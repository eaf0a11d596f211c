// Opening and closing the port with "opened", what may change while it is
// open, refused openings and settings, flows saved with open blocks, and the
// failures of an open port.
#include "IoSerialTestSupport.h"

#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/FlowManagerReader.h"
#include "Weft/Core/FlowManagerWriter.h"

#include <Poco/Exception.h>
#include <Poco/TemporaryFile.h>
#include <gtest/gtest.h>

#include <memory>

using BlockTest::TestedBlock;
using IoSerialTest::passValues;

namespace
{

class SerialSwitchTest : public IoSerialTest::SerialBlockTest
{
};

// The settings the port is opened with: fixed while it is open.
std::vector<std::string> portSettings(const std::string& type)
{
    // Only this block has a "baudrate" property; the channel blocks open at a fixed rate.
    if (type == "FilterRS232")
        return {"name", "timeout", "baudrate"};
    return {"name", "timeout"};
}

// Every property's saved text, in order.
std::vector<std::string> propertyTexts(const Weft::Core::Filter& block)
{
    std::vector<std::string> names;
    block.properties().enumerate(names);
    std::vector<std::string> texts;
    for (const std::string& name : names)
        texts.push_back(block.getProperty(name).serialize());
    return texts;
}

} // namespace

// Both cases rest on onOpenedChange() returning early when the value is already the current one:
// no second openPort(), and no closePort() on a block without a port.
TEST_F(SerialSwitchTest, OpeningTwiceOpensOnceAndClosingAClosedBlockDoesNothing)
{
    for (const char* type : IoSerialTest::kBlockTypes)
    {
        SCOPED_TRACE(type);
        TestedBlock& closed = harness.create(type, "closed");
        EXPECT_NO_THROW(closed.set("opened", "0"));
        EXPECT_NO_THROW(closed.set("name", "elsewhere"));
        harness.destroy(closed);

        TestedBlock& block = openBlock(type);
        _pty.queue("ab");
        // A second opening would be refused (the port is held) or empty its queue.
        EXPECT_NO_THROW(block.set("opened", "1"));
        // With the initial maximum of 1 byte, two passes carry "ab" out as "a" and "b"; a
        // reopening that emptied the queue would leave both without output.
        harness.passes(2);
        EXPECT_EQ(passValues(block), (std::vector<std::string>{"a", "b"}));
        harness.destroy(block);
    }
}

// The lock comes from setSettingsWritable(), which covers the values openPort() uses. The frame
// sizes are left out of it because each pass reads them again.
TEST_F(SerialSwitchTest, PortSettingsAreFixedWhileOpenAndFrameSizesAreNot)
{
    for (const char* type : IoSerialTest::kBlockTypes)
    {
        SCOPED_TRACE(type);
        TestedBlock& block = openBlock(type);
        // "3" is a valid value for each of these properties, so the refusal can come only from the
        // lock.
        for (const std::string& property : portSettings(type))
            BlockTest::expectFailure([&] { block.set(property, "3"); }, "No permission",
                                     "Property '" + property + "' is not writable");
        EXPECT_NO_THROW(block.set("max frame size", "8"));
        EXPECT_NO_THROW(block.set("min frame size", "2"));
        block.set("opened", "0");
        for (const std::string& property : portSettings(type))
            EXPECT_NO_THROW(block.set(property, "30")) << property;
        harness.destroy(block);
    }
}

// openPort() throws inside the validator, before the settings are locked and before "opened" takes
// the new value, so the block must still read "0" and accept another name.
TEST_F(SerialSwitchTest, AMissingPortLeavesTheBlockClosed)
{
    const std::string missing = "/dev/no-such-tty";
    for (const char* type : IoSerialTest::kBlockTypes)
    {
        SCOPED_TRACE(type);
        TestedBlock& block = harness.create(type);
        block.set("name", missing);
        // This block's port comes from another library than that of the channel blocks, so the
        // exception differs in type and text.
        if (std::string(type) == "FilterRS232")
        {
            try
            {
                block.set("opened", "1");
                ADD_FAILURE() << "opened";
            }
            catch (const std::exception& e)
            {
                // The message goes on after "file ", so only its beginning is compared: rfind()
                // with position 0 returns 0 exactly when the text starts that way.
                EXPECT_EQ(std::string(e.what()).rfind("IO Exception: Specified port, " + missing +
                                                          ", does not exist., file ",
                                                      0),
                          0u)
                    << e.what();
            }
        }
        else
        {
            EXPECT_THROW(block.set("opened", "1"), Poco::FileNotFoundException);
        }
        EXPECT_EQ(block.get("opened"), "0");
        EXPECT_NO_THROW(block.set("name", _pty.slavePath())) << "the name stayed locked";
        harness.destroy(block);
    }
}

// Each value lies one step beyond an end of its range, where a wrong bound shows first: 0 and
// 10001 around 1 to 10000.
TEST_F(SerialSwitchTest, ValuesOutsideTheRangesAreRefused)
{
    struct Case
    {
        const char* property;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {"timeout", "0", "0 does not fit in [1;10000], (step : 1)"},
        {"timeout", "10001", "10001 does not fit in [1;10000], (step : 1)"},
        {"max frame size", "4097", "4097 does not fit in [1;4096], (step : 1)"},
        {"min frame size", "0", "0 does not fit in [1;4096], (step : 1)"},
    };
    for (const char* type : IoSerialTest::kBlockTypes)
    {
        TestedBlock& block = harness.create(type);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(type) + " " + c.property + " " + c.value);
            BlockTest::expectFailure([&] { block.set(c.property, c.value); }, "Out of range",
                                     c.message);
        }
        harness.destroy(block);
    }
}

// "opened" is not serializable, so a loaded block keeps the false its constructor set; the other
// properties must come back as they were saved.
TEST_F(SerialSwitchTest, AFlowSavedWithOpenBlocksLoadsThemClosedWithTheirSettings)
{
    Weft::Core::FlowManager& flows = harness.getFlowManager();
    Weft::Core::FilterManager& saved = flows.createFilterManager("Saved");
    const auto& plugin = harness.getPlugin();
    // These differ from the initial 20, 1 and 1, so a setting lost on the way would show as a
    // default.
    const std::vector<std::pair<const char*, const char*>> settings = {
        {"timeout", "250"}, {"max frame size", "16"}, {"min frame size", "3"}};
    // One port each.
    std::vector<std::unique_ptr<PtyTest::PtyPair>> ports;
    std::vector<std::vector<std::string>> before;
    for (const char* type : IoSerialTest::kBlockTypes)
    {
        Weft::Core::Filter& block = saved.createFilter(
            type, type, plugin.name, plugin.version.toString(), Weft::Core::FactoryResolver::Exact);
        for (const auto& [property, value] : settings)
            block.getProperty(property).deSerialize(value);
        if (std::string(type) == "FilterRS232")
            block.getProperty("baudrate").deSerialize("9600");
        if (std::string(type) == "FilterRS232WriterReader")
            block.getProperty("blocking input").deSerialize("1");
        ports.push_back(std::make_unique<PtyTest::PtyPair>());
        block.getProperty("name").deSerialize(ports.back()->slavePath());
        // Comes last, because opening locks the name, the timeout and the baud rate.
        block.getProperty("opened").deSerialize("1");
        before.push_back(propertyTexts(block));
    }

    Poco::TemporaryFile file;
    Weft::Core::FlowManagerWriter writer(flows);
    writer.addIgnoredManager("BlockTest");
    writer.write(file.path());
    // With the first flow gone, the blocks compared below can only come from the file.
    flows.destroyFilterManager("Saved");
    Weft::Core::FlowManagerReader reader(flows);
    reader.read(file.path());
    EXPECT_TRUE(reader.getErrors().empty());

    Weft::Core::FilterManager& loaded = flows.getFilterManager("Saved");
    for (std::size_t i = 0; i < std::size(IoSerialTest::kBlockTypes); ++i)
    {
        const char* type = IoSerialTest::kBlockTypes[i];
        SCOPED_TRACE(type);
        std::vector<std::string> names;
        loaded.getFilter(type).properties().enumerate(names);
        std::vector<std::string> expected = before[i];
        // The position depends on the type: 0 for two of them, 1 for FilterRS232WriterReader,
        // which has "blocking input" before it.
        const auto opened = std::find(names.begin(), names.end(), "opened") - names.begin();
        expected[static_cast<std::size_t>(opened)] = "0";
        EXPECT_EQ(propertyTexts(loaded.getFilter(type)), expected);
    }
    flows.destroyFilterManager("Saved");
}

// Three passes fail after each hang-up but only the first is logged; opening again calls
// restart(), which lets one more line through.
TEST_F(SerialSwitchTest, ARepeatedFailureIsLoggedOnceAndThePortStaysOpen)
{
    for (const char* type : IoSerialTest::kBlockTypes)
    {
        SCOPED_TRACE(type);
        PtyTest::PtyPair pair;
        TestedBlock& block = harness.create(type, type);
        const std::string prefix = "Filter " + std::string(type) + ": ";
        auto reopen = [&](PtyTest::PtyPair& device)
        {
            // The name is writable only while the block is closed. In the first round it is closed
            // already and this does nothing.
            block.set("opened", "0");
            block.set("name", device.slavePath());
            block.set("opened", "1");
            // Hung up only after opening, so that the opening succeeds and the failures fall into
            // the passes.
            device.hangUp();
            EXPECT_NO_THROW(harness.passes(3)) << "a failure left the pass";
            EXPECT_EQ(block.get("opened"), "1");
        };
        reopen(pair);
        EXPECT_EQ(logLines(prefix), 1u);
        PtyTest::PtyPair next;
        reopen(next);
        EXPECT_EQ(logLines(prefix), 2u) << "the first failure after opening again was not logged";
        harness.destroy(block);
    }
}

// An empty request makes the write throw. The first is logged, the second falls into the quiet
// period, "a" is written and succeeded() ends that period, and the last is logged again: 2 lines
// from 3 failures.
TEST_F(SerialSwitchTest, AFailureAfterAPassThatWorkedIsLoggedAgain)
{
    TestedBlock& block = openBlock("FilterRS232WriterReader");
    for (const char* request : {"", "", "a", ""})
    {
        block.feedText("data", request, 1);
        harness.pass();
    }
    // Finding nothing to read after "a" is no failure: the chunk is empty, deliver() drops it and
    // the pass counts as one that worked.
    EXPECT_EQ(_pty.receive(), "a");
    EXPECT_EQ(logLines("Filter block: I/O error: Error writing to "), 2u);
}
