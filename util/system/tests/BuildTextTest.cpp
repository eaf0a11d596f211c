#include "Util/System/BuildText.h"

#include <gtest/gtest.h>

namespace
{

using Util::System::BuildText::check;
using Util::System::BuildText::findUnsafe;

TEST(BuildTextTest, OnlyPlainPathCharactersPass)
{
    for (const char* text : {"", "/home/user/my fw/src-1_2.c", "g++/v1.0", "/Müller/Überblick"})
        EXPECT_EQ("", findUnsafe(text)) << text;
    // The first character make, the shell or a template would read as more.
    const std::pair<std::string, const char*> unsafe[] = {
        {"a$(x)", "$"},
        {"a(b", "("},
        {"a)b", ")"},
        {"a#b", "#"},
        {"a;b", ";"},
        {"a`b`", "`"},
        {"a'b", "'"},
        {"a\"b", "\""},
        {"a\\b", "\\"},
        {"a:b", ":"},
        {"a=b", "="},
        {"a%b", "%"},
        {"a*b", "*"},
        {"a?b", "?"},
        {"a[b", "["},
        {"a@B@", "@"},
        {"~a", "~"},
        {"a,b", ","},
        {"a&b", "&"},
        {"a|b", "|"},
        {"a<b", "<"},
        {"a\tb", "\\t"},
        {"a\nb", "\\n"},
        {"a\rb", "\\r"},
        {std::string("a\x01", 2), "\\x01"},
        {"a\x7f", "\\x7f"},
    };
    for (const auto& [text, character] : unsafe)
        EXPECT_EQ(character, findUnsafe(text)) << text;
}

TEST(BuildTextTest, TheRefusalNamesWhatHoldsWhich)
{
    EXPECT_NO_THROW(check("/a b/c.c", "Folder 'SourceDir' of 'Designer1'"));
    try
    {
        check("/a/$b", "Folder 'SourceDir' of 'Designer1'");
        ADD_FAILURE() << "accepted";
    }
    catch (const Poco::InvalidArgumentException& e)
    {
        EXPECT_EQ("Folder 'SourceDir' of 'Designer1' holds '$': not allowed in a firmware build",
                  e.message());
    }
}

} // namespace

// A value that must stay one argument: a blank is refused only where the
// form it goes to splits at blanks; a first "-" never passes.
TEST(BuildTextTest, AnArgumentStaysOneAndNeverAnOption)
{
    using Util::System::BuildText::Blanks;
    using Util::System::BuildText::checkArgument;
    struct Case
    {
        std::string text;
        Blanks blanks;
        std::string refused; // "" when it passes
        std::string remedy = std::string();
    };
    const std::string tail = ": not allowed in a firmware build";
    const Case cases[] = {
        {"/a b/c.c", Blanks::Allowed, ""},
        {"/a b/c.c", Blanks::Refused, "Library holds ' '" + tail},
        {"/a/-B/x/", Blanks::Refused, ""},
        {"a-b", Blanks::Refused, ""},
        {"", Blanks::Refused, ""},
        {"-Bdir/", Blanks::Allowed, "Library begins with '-'" + tail},
        {"-include/x.h", Blanks::Refused, "Library begins with '-'" + tail},
        {"-", Blanks::Allowed, "Library begins with '-'" + tail},
        {"x -wrapper ./w", Blanks::Refused, "Library holds ' '" + tail},
        // What to do follows the refusal of a blank, and only that.
        {"/a b/c.c", Blanks::Refused, "Library holds ' '" + tail + "; move it", "move it"},
        {"/a/$b", Blanks::Refused, "Library holds '$'" + tail, "move it"},
        {"/a b/c.c", Blanks::Allowed, "", "move it"},
        // The other characters first, with their own message.
        {"-a$b", Blanks::Refused, "Library holds '$'" + tail},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string refused;
        try
        {
            checkArgument(c.text, "Library", c.blanks, c.remedy);
        }
        catch (const Poco::InvalidArgumentException& e)
        {
            refused = e.message();
        }
        EXPECT_EQ(c.refused, refused);
    }
}
