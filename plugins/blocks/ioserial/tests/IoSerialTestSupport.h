// What the serial-link block tests share: the plug-in, the three block types
// and a fixture with a pseudo-terminal pair whose slave the blocks open by
// its full path while the test plays the device on the master.
#pragma once

#include "BlockTest/BlockHarness.h"
#include "PtyTest/PtyFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace IoSerialTest
{

inline const char* const kPlugin = "WeftPluginIoSerial-0.2.0";

inline const char* const kBlockTypes[] = {"FilterRS232", "FilterRS232Reader",
                                          "FilterRS232WriterReader"};
inline const char* const kChannelBlockTypes[] = {"FilterRS232Reader", "FilterRS232WriterReader"};

// What a text output flushed in each pass, "-" for nothing.
inline std::vector<std::string> passValues(const BlockTest::TestedBlock& block)
{
    std::vector<std::string> values;
    for (const BlockTest::TextOutput& output : block.textOutputs("data"))
        values.push_back(output ? output->value : "-");
    return values;
}

class SerialBlockTest : public PtyTest::PtyFixture
{
protected:
    // A block of the type on the pseudo-terminal, set up and opened.
    BlockTest::TestedBlock&
    openBlock(const std::string& type,
              std::initializer_list<std::pair<const char*, const char*>> settings = {})
    {
        BlockTest::TestedBlock& block = harness.create(type);
        block.set("name", _pty.slavePath());
        for (const auto& [property, value] : settings)
            block.set(property, value);
        block.set("opened", "1");
        EXPECT_EQ(block.get("opened"), "1");
        return block;
    }

    // The log lines that start with the text.
    std::size_t logLines(const std::string& start) const
    {
        const auto lines = harness.logTexts();
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(),
                                                      [&](const std::string& line)
                                                      { return line.rfind(start, 0) == 0; }));
    }

    // Made after the pair, so the blocks close their ports before it goes.
    BlockTest::BlockHarness harness{kPlugin};
};

} // namespace IoSerialTest
