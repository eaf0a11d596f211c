// The file-state pattern: name, automatic flag and state flag.
#include "Weft/Blocks/IoFile/FileStateSwitch.h"

#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/ValueProperty.h"
#include "WeftTest/ExpectFailure.h"
#include "WeftTest/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace Weft;

// A file block reduced to its three properties; opening "bad" fails.
class FileBlock : public Core::Filter
{
public:
    // The switch is declared after the three properties it is given, so they are already
    // constructed when it is. The validator and the callback are connected last, once all members
    // exist.
    FileBlock()
        : Filter("fileBlock", true), fileName("filename", &properties()),
          autoOpen("autoOpen", &properties()), opened("opened", &properties()),
          states(*this, fileName, autoOpen, opened)
    {
        opened.setValidator(Core::ValueProperty<bool>::Validator(this, &FileBlock::onOpened));
        fileName.setCallback(Core::AbstractProperty::ChangeCallback(this, &FileBlock::onName));
    }

    const char* getType() const override { return "FileBlock"; }
    void processData() override {}

    Core::FileNameProperty fileName;
    Core::ValueProperty<bool> autoOpen;
    Core::ValueProperty<bool> opened;
    Blocks::FileStateSwitch states;
    std::vector<std::string> events;

private:
    void onOpened(const bool& open)
    {
        // Throwing from the validator refuses the new value, so 'opened' stays false. It happens
        // before the name is kept or an event is added.
        if (open && fileName.getRaw() == "bad")
            throw Poco::OpenFileException("bad");
        // The name is kept because fileName already holds the new one when the old file closes:
        // "close b.txt" is recorded after the name became c.txt.
        if (open)
            _openName = fileName.getRaw();
        events.push_back((open ? "open " : "close ") + _openName);
    }
    void onName() { states.onFileNameChanged(); }

    std::string _openName;
};

} // namespace

TEST(FileStateSwitchTest, TheStateNeedsANameAndFollowsTheAutomaticFlag)
{
    WeftTest::LogCapture log;
    FileBlock block;
    WeftTest::expectFailure([&] { block.opened.set(true); }, "No permission",
                            "Property 'opened' is not writable");

    block.fileName.set("a.txt");
    EXPECT_TRUE(block.opened.isWritable());
    EXPECT_FALSE(block.opened.get()) << "opened without the automatic flag";

    // The flag alone does not open a.txt in this block; the recorded events begin with b.txt, the
    // next name set.
    block.autoOpen.set(true);
    block.fileName.set("b.txt");
    EXPECT_TRUE(block.opened.get());
    block.fileName.set("c.txt");
    EXPECT_EQ(block.events, (std::vector<std::string>{"open b.txt", "close b.txt", "open c.txt"}))
        << "a new name closes the old file first";

    // The switch catches the exception of an automatic opening and logs it, so setting the name
    // does not throw.
    block.fileName.set("bad");
    EXPECT_FALSE(block.opened.get());
    EXPECT_EQ(log.texts().back(), "[fileBlock] 'opened' stays off: Cannot open file: bad");

    block.fileName.set("");
    EXPECT_FALSE(block.opened.isWritable());
}
