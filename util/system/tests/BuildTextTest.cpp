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
