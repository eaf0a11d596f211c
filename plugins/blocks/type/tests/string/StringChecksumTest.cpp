// Check values of texts, and the hexadecimal byte source.
#include "TextRig.h"

#include "Weft/Blocks/ByteText.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

using namespace TextBlocksTest;
using Weft::Blocks::bytesFromHex;

// The check value of one text sent through a fresh block.
std::string checksumOf(const std::string& choice, const std::string& text)
{
    TextRig rig;
    BlockTest::TestedBlock& block = rig.make("FilterStringChecksum");
    block.set("CheckSumChoice", choice);
    block.feedText("Input", text, 3.25);
    // The second pass gets no input, so the single sample expected below shows that the value is
    // sent once and not repeated.
    rig.harness.passes(2);
    const auto samples = sentTexts(block, "Checksum");
    EXPECT_EQ(samples.size(), 1u);
    if (samples.empty())
        return "<none>";
    EXPECT_EQ(samples[0].time, 3.25);
    return samples[0].value;
}

TEST(StringChecksumTest, CrcAndAdlerAgreeWithZlib)
{
    // Maps the names in the table to the values of the block's setting. A name that is not listed
    // makes at() throw, so an unknown row cannot pass unnoticed.
    const std::map<std::string, std::string> choices{{"CRC32", "1"}, {"ADLER32", "2"}};
    // choice, text -> check value
    for (const auto& c : readCaseTable(ORACLE_DIR "/Checksum.table"))
    {
        ASSERT_EQ(c.size(), 4u);
        SCOPED_TRACE(c[0] + " " + c[1]);
        // A "-" in the table stands for the empty text, and other texts are written in
        // hexadecimal. The third column is not used here.
        EXPECT_EQ(checksumOf(choices.at(c[0]), c[1] == "-" ? "" : bytesFromHex(c[1])), c[3]);
    }
}

TEST(StringChecksumTest, OneByteXorStopsAtTheFirstZeroByte)
{
    // "abc" gives 0x61 ^ 0x62 ^ 0x63 = 0x60. The single byte 0xE9 comes out sign-extended to 32
    // bits, and two of them cancel to 00. In the last row only 'a' and 'b' count, 0x61 ^ 0x62 =
    // 0x03, because the zero byte ends the text.
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "60"},
        {"", "00"},
        {bytes({0xE9}), "FFFFFFE9"},
        {bytes({0xE9, 0xE9}), "00"},
        {bytes({'a', 'b', 0, 'c'}), "03"},
    };
    for (const auto& [text, expected] : cases)
    {
        SCOPED_TRACE(Weft::Blocks::hexFromBytes(text));
        EXPECT_EQ(checksumOf("0", text), expected);
    }
}

TEST(StringChecksumTest, HexGeneratorSendsItsBytesEveryPass)
{
    // With nullptr the property is left alone and the default bytes are expected. The empty
    // message is a set value of its own: the block then sends an empty text in each pass instead
    // of staying silent.
    const std::pair<const char*, std::string> cases[] = {
        {nullptr, bytes({0xAB, 0xCD})}, {"0a1B", bytes({0x0A, 0x1B})}, {"", ""}};
    for (const auto& [message, expected] : cases)
    {
        SCOPED_TRACE(message ? message : "default");
        TextRig rig;
        BlockTest::TestedBlock& block = rig.make("FilterHexStringGenerator");
        if (message)
            block.set("hexMessage", message);
        const double before = engineNow();
        rig.harness.passes(2);
        const auto samples = sentTexts(block, "hexString");
        ASSERT_EQ(samples.size(), 2u);
        for (const auto& sample : samples)
        {
            EXPECT_EQ(sample.value, expected);
            EXPECT_GE(sample.time, before);
        }
    }
}

TEST(StringChecksumTest, HexGeneratorRefusesNonHexText)
{
    TextRig rig;
    rig.make("FilterHexStringGenerator");
    // A valid value goes in first, so that the last check can show that neither refused text
    // replaced it.
    rig.set("hexMessage", "0102");
    // This text breaks both rules, being five characters long with a space among them; the message
    // expected is the one about digits, so that rule is reported first.
    BlockTest::expectFailure([&] { rig.set("hexMessage", "01 02"); }, "Invalid argument",
                             "Invalid format.\nMust be hexadecimal [0-9A-F].");
    BlockTest::expectFailure([&] { rig.set("hexMessage", "010"); }, "Invalid argument",
                             "Invalid format.\nMust contain an even number of characters "
                             "(without space).");
    EXPECT_EQ(rig.get("hexMessage"), "0102");
}

} // namespace
