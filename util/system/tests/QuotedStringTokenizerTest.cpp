#include "Util/System/QuotedStringTokenizer.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<std::string> tokens(const std::string& text, const std::string& separators = " ")
{
    const Util::System::QuotedStringTokenizer tokenizer(text, separators);
    std::vector<std::string> result;
    for (std::size_t i = 0; i < tokenizer.count(); ++i)
        result.push_back(tokenizer[i]);
    return result;
}

TEST(QuotedStringTokenizerTest, SplitsAtSeparatorsOutsideQuotes)
{
    using Tokens = std::vector<std::string>;
    struct Case
    {
        const char* text;
        Tokens expected;
    };
    const Case cases[] = {
        {"", {}},
        {"a b", {"a", "b"}},
        {"a  b", {"a", "", "b"}},
        {" a", {"", "a"}},
        {"a ", {"a"}},
        {"a", {"a"}},
        {" ", {""}},
        {"\"a b\" c", {"a b", "c"}},
        // Text after a closing quote is dropped up to the next separator.
        {"\"ab\"cd e", {"ab", "e"}},
        {"\"ab\"", {"ab"}},
        {"\"\"", {""}},
        // Text before an opening quote in the same field is dropped too.
        {"x\"ab\" c", {"ab", "c"}},
        // An unterminated quote runs to the end.
        {"a \"b c", {"a", "b c"}},
        // Escaped quotes stay, with their backslash.
        {"\"a\\\"b\" c", {"a\\\"b", "c"}},
        {"a\\\"b", {"a\\\"b"}},
        // A quote after an even run of backslashes is a real quote.
        {"\"a\\\\\" b", {"a\\\\", "b"}},
        {"\"a\\\\\\\"\" b", {"a\\\\\\\"", "b"}},
        {"1 \"x\" \"y\"", {"1", "x", "y"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokens(c.text), c.expected) << c.text;
}

TEST(QuotedStringTokenizerTest, AnyOfSeveralSeparatorsSplits)
{
    EXPECT_EQ(tokens("a,b;c", ",;"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(tokens("\"a,b\";c", ",;"), (std::vector<std::string>{"a,b", "c"}));
}

TEST(QuotedStringTokenizerTest, IndexPastTheLastTokenFails)
{
    const Util::System::QuotedStringTokenizer tokenizer("a b", " ");
    ASSERT_EQ(tokenizer.count(), 2u);
    EXPECT_EQ(tokenizer[1], "b");
    EXPECT_THROW(tokenizer[2], Poco::RangeException);
    EXPECT_THROW(Util::System::QuotedStringTokenizer("", " ")[0], Poco::RangeException);
}

} // namespace
