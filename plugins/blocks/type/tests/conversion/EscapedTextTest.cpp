// The escaped property text reader: character by character, as the array
// text block reads each of its property texts from a stream.
#include "Weft/Blocks/EscapedText.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{

using Weft::Blocks::readEscapedChar;
using Weft::Blocks::readEscapedText;

TEST(EscapedTextTest, DecodesEscapesAndEndsAtLineBreaks)
{
    const struct
    {
        std::string escaped;
        std::string decoded;
    } cases[] = {
        {"plain", "plain"},
        {"a\\nb\\rc\\td\\fe", "a\nb\rc\td\fe"},
        {"\\\\", "\\"},
        {"\\q\\\"", "q\""},
        {"ends\\", "ends"},
        {"one\ntwo", "one"},
        {"one\rtwo", "one"},
        {"con\\\ntinued", "continued"},
        {"con\\\r\ntinued", "continued"},
        {"con\\\rtinued", "continued"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.escaped);
        std::istringstream in(c.escaped);
        std::string text = "left over";
        EXPECT_EQ(readEscapedText(text, in), c.decoded);
    }
}

TEST(EscapedTextTest, ReadsOneCharacterAtATime)
{
    std::istringstream in("\\t\\\\x\nrest");
    EXPECT_EQ(readEscapedChar(in), '\t');
    EXPECT_EQ(readEscapedChar(in), '\\');
    EXPECT_EQ(readEscapedChar(in), 'x');
    EXPECT_EQ(readEscapedChar(in), 0);
    // The stream goes on after the line break.
    EXPECT_EQ(readEscapedChar(in), 'r');
}

} // namespace
