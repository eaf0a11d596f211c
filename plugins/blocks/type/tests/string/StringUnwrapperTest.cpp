// The frame unwrapper: frames cut from chunks, pass by pass.
#include "TextRig.h"

#include "Weft/Blocks/ByteText.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using namespace TextBlocksTest;
using Weft::Blocks::bytesFromHex;
using Settings = std::vector<std::pair<std::string, std::string>>;

// Chunks and frames in hexadecimal; "" is no chunk or no frame, "-" the
// empty frame. Chunk i is stamped i + 1.
struct PassCase
{
    const char* name;
    Settings settings;
    std::vector<std::string> chunks;
    std::vector<std::string> frames;
    // The stamp of each frame: that of the last chunk consumed.
    std::vector<double> times;
};

std::optional<std::string> hexOrNothing(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    return text == "-" ? std::string() : bytesFromHex(text);
}

TEST(StringUnwrapperTest, CutsFramesPassByPass)
{
    const Settings footer{{"syncType", "1"}, {"frameHeader", "AA"}, {"frameFooter", "55"}};
    const Settings length3{
        {"syncType", "2"}, {"frameHeader", "AA"}, {"frameLength", "3"}, {"keepHeader", "0"}};
    Settings length3Valid = length3;
    length3Valid.push_back({"onlyValidFrame", "1"});
    const PassCase cases[] = {
        {"defaults", {}, {"FF0102FF03FF"}, {"", "FF0102", "FF03", ""}, {0, 1, 1, 0}},
        {"noHeader", {{"keepHeader", "0"}}, {"FF0102FF03FF"}, {"", "0102", "03", ""}, {0, 1, 1, 0}},
        {"junkBeforeHeader", {}, {"01FF1020FF30"}, {"", "FF1020", "", ""}, {0, 1, 0, 0}},
        {"noHeaderEver", {}, {"0102", "0304", "05"}, {"", "", "", ""}, {}},
        {"laterChunkStamps", {}, {"FF01", "02", "FF"}, {"", "", "FF0102"}, {0, 0, 3}},
        {"headerSplitAcrossChunks",
         {{"frameHeader", "AA55"}},
         {"01AA", "551020AA", "5530"},
         {"", "", "AA551020"},
         {0, 0, 3}},
        {"footer", footer, {"AA102055AA3055"}, {"", "AA102055", "", "AA3055", ""}, {0, 1, 0, 1, 0}},
        {"footerNoHeader",
         {footer[0], footer[1], footer[2], {"keepHeader", "0"}},
         {"AA102055AA3055"},
         {"", "1020", "", "30"},
         {0, 1, 0, 1}},
        {"length", length3, {"AA0102AA0304"}, {"", "0102", "", "0304", ""}, {0, 1, 0, 1, 0}},
        // The last frame waits for the header after it instead of being dropped.
        {"lengthOnlyValid",
         length3Valid,
         {"AA0102AA0304", "", "", "AA"},
         {"", "0102", "", "0304"},
         {0, 1, 0, 4}},
        {"lengthInvalidDropped",
         {{"syncType", "2"}, {"frameHeader", "AA"}, {"onlyValidFrame", "1"}},
         {"AA010203BB", "", "AA050607AA"},
         {"", "", "", "AA050607"},
         {0, 0, 0, 3}},
        // A length below the header's gives an empty payload, never bytes past the frame.
        {"lengthShorterThanHeader",
         {{"syncType", "2"}, {"frameHeader", "AABB"}, {"frameLength", "1"}, {"keepHeader", "0"}},
         {"AABBCC"},
         {"", "-"},
         {0, 1}},
        {"rawHeader",
         {{"hexInput", "0"}, {"frameHeader", "ab"}, {"keepHeader", "0"}},
         {"7878616231326162"},
         {"", "3132"},
         {0, 1}},
    };
    for (const PassCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextRig rig;
        BlockTest::TestedBlock& block = rig.make("FilterStringUnwrapper");
        for (const auto& [property, text] : c.settings)
            block.set(property, text);
        for (std::size_t pass = 0; pass < c.frames.size(); ++pass)
        {
            SCOPED_TRACE("pass " + std::to_string(pass + 1));
            if (pass < c.chunks.size() && !c.chunks[pass].empty())
                block.feedText("dataIn", bytesFromHex(c.chunks[pass]),
                               static_cast<double>(pass + 1));
            rig.harness.pass();
            const BlockTest::TextOutput& frame = block.textOutput("dataOut");
            const auto expected = hexOrNothing(c.frames[pass]);
            ASSERT_EQ(frame.has_value(), expected.has_value());
            if (!frame)
                continue;
            EXPECT_EQ(frame->value, *expected);
            EXPECT_EQ(frame->time, c.times[pass]);
        }
    }
}

TEST(StringUnwrapperTest, ResetDropsTheBufferButKeepsItsPassChunk)
{
    TextRig rig;
    BlockTest::TestedBlock& block = rig.make("FilterStringUnwrapper");
    block.feedText("dataIn", bytes({0xFF, 0x01}), 1);
    rig.harness.pass();
    block.command("reset");
    block.feedText("dataIn", bytes({0x02, 0xFF, 0x03, 0xFF}), 2);
    rig.harness.pass();
    EXPECT_FALSE(block.textOutput("dataOut"));
    rig.harness.pass();
    const BlockTest::TextOutput& frame = block.textOutput("dataOut");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->value, bytes({0xFF, 0x03}));
}

TEST(StringUnwrapperTest, HexInputConvertsTheTextsOnlyWhenTurnedOn)
{
    TextRig rig;
    rig.make("FilterStringUnwrapper");
    rig.set("hexInput", "0");
    rig.set("frameHeader", "FF");
    rig.set("hexInput", "1");
    EXPECT_EQ(rig.get("frameHeader"), "4646");
    // Already on: the hexadecimal text stays.
    rig.set("frameHeader", "AA");
    rig.set("hexInput", "1");
    EXPECT_EQ(rig.get("frameHeader"), "AA");
    rig.set("hexInput", "0");
    EXPECT_EQ(rig.get("frameHeader"), "AA");

    // A writable footer is converted too; a read-only one is not.
    rig.set("syncType", "1");
    rig.set("frameFooter", "U");
    rig.set("hexInput", "1");
    EXPECT_EQ(rig.get("frameHeader"), "4141");
    EXPECT_EQ(rig.get("frameFooter"), "55");
    rig.set("hexInput", "0");
    rig.set("frameFooter", "U");
    rig.set("syncType", "0");
    rig.set("hexInput", "1");
    EXPECT_EQ(rig.get("frameFooter"), "U");
}

TEST(StringUnwrapperTest, RefusesBadDelimitersAndReadOnlySettings)
{
    TextRig rig;
    rig.make("FilterStringUnwrapper");
    const std::string headline = "frameHeader invalid format.\n";
    struct Refusal
    {
        const char* syncType;
        const char* property;
        const char* text;
        const char* kind;
        std::string message;
    };
    const Refusal refusals[] = {
        {"0", "frameHeader", "", "Invalid argument", headline + "Empty string"},
        {"0", "frameHeader", "F G0", "Invalid argument",
         headline + "Must be hexadecimal 0x[0-9A-F]."},
        {"0", "frameHeader", "FFF", "Invalid argument",
         headline + "Must contain an even number of characters (without space)."},
        {"1", "frameFooter", "", "Invalid argument", headline + "Empty string"},
        {"1", "frameFooter", "5X", "Invalid argument",
         headline + "Must be hexadecimal 0x[0-9A-F]."},
        {"1", "frameFooter", "555", "Invalid argument",
         headline + "Must contain an even number of characters (without space)."},
        {"0", "frameFooter", "55", "No permission", "Property 'frameFooter' is not writable"},
        {"0", "frameLength", "8", "No permission", "Property 'frameLength' is not writable"},
        {"1", "onlyValidFrame", "1", "No permission", "Property 'onlyValidFrame' is not writable"},
        {"2", "frameLength", "65537", "Out of range",
         "65537 does not fit in [1;65536], (step : 1)"},
    };
    for (const Refusal& r : refusals)
    {
        SCOPED_TRACE(std::string(r.property) + " '" + r.text + "'");
        rig.set("syncType", r.syncType);
        const std::string before = rig.get(r.property);
        BlockTest::expectFailure([&] { rig.set(r.property, r.text); }, r.kind, r.message);
        EXPECT_EQ(rig.get(r.property), before);
    }
    // Raw texts may have any length.
    rig.set("hexInput", "0");
    rig.set("frameHeader", "FFF");
    EXPECT_EQ(rig.get("frameHeader"), "FFF");
}

TEST(StringUnwrapperTest, UnconvertibleFooterIdlesWithOneErrorUntilASettingChanges)
{
    TextRig rig;
    BlockTest::TestedBlock& block = rig.make("FilterStringUnwrapper");
    block.set("hexInput", "0");
    block.set("syncType", "1");
    block.set("frameFooter", "zz");
    block.set("syncType", "0");
    block.set("hexInput", "1");
    for (int pass = 1; pass <= 3; ++pass)
    {
        block.feedText("dataIn", "FFxFF", pass);
        rig.harness.pass();
        EXPECT_FALSE(block.textOutput("dataOut"));
    }
    EXPECT_EQ(rig.logLines(), std::vector<std::string>{
                                  "[block] Syntax error: Not a valid hexadecimal integer: zz"});

    block.set("syncType", "1");
    block.set("frameFooter", "78");
    block.feedText("dataIn",
                   "FFab"
                   "x"
                   "FF",
                   4);
    rig.harness.passes(2);
    const auto frames = sentTexts(block, "dataOut");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].value, "FFabx");
}

TEST(StringUnwrapperTest, DropsAnOversizedBufferWithoutAFrame)
{
    TextRig rig;
    BlockTest::TestedBlock& block = rig.make("FilterStringUnwrapper");
    const std::string chunks[] = {bytes({0xFF}), std::string(Weft::Blocks::MaxPendingBytes, '\0'),
                                  bytes({0xFF, 0x01, 0xFF})};
    for (std::size_t i = 0; i < 3; ++i)
    {
        block.feedText("dataIn", chunks[i], static_cast<double>(i + 1));
        rig.harness.pass();
    }
    rig.harness.pass();
    const auto frames = sentTexts(block, "dataOut");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].value, bytes({0xFF, 0x01}));
    const auto lines = rig.logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[block] No frame end in 1048577 bytes: dropped, seeking the header again");
}

} // namespace
