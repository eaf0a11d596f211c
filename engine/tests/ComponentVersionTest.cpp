#include "Weft/Core/ComponentVersion.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

using Weft::Core::ComponentVersion;

namespace
{

struct ParseCase
{
    const char* text;
    Poco::UInt32 number;
    const char* suffix;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class ComponentVersionParseTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ComponentVersionParseTest, ReadsNumberAndSuffixAndKeepsTheText)
{
    const ParseCase& c = GetParam();
    const ComponentVersion version(std::string(c.text));
    EXPECT_EQ(version.toNumber(), c.number);
    EXPECT_EQ(version.getSuffix(), c.suffix);
    EXPECT_EQ(version.toString(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ComponentVersionParseTest,
    ::testing::Values(ParseCase{"3.6.0-dev1", 198144, "dev1"}, ParseCase{"0.10.0", 2560, ""},
                      ParseCase{"1.2", 0x010200, ""}, ParseCase{"1", 0x010000, ""},
                      ParseCase{"1.2.", 0x010200, ""}, ParseCase{"1.2.3.4", 0x010203, "4"},
                      ParseCase{"2.0.0rc1", 0x020000, "rc1"},
                      ParseCase{"1.2.3 beta", 0x010203, "beta"},
                      ParseCase{"1.2.3+build7", 0x010203, "build7"},
                      ParseCase{" 1.2.3", 0, "1.2.3"}, ParseCase{"", 0, ""},
                      ParseCase{"255.255.255", 0xFFFFFF, ""},
                      // Only one separator is dropped.
                      ParseCase{"1.0.0--x", 0x010000, "-x"},
                      // A part without digits stops reading the numbers.
                      ParseCase{"1.x.3", 0x010000, "x.3"}));

TEST(ComponentVersionTest, BadTextRaisesAndNamesTheProblem)
{
    for (const char* text : {"1.256.0", "256", "1.2.999"})
    {
        try
        {
            ComponentVersion version{std::string(text)};
            ADD_FAILURE() << text << " was accepted";
        }
        catch (const Poco::RangeException& e)
        {
            EXPECT_EQ(e.message(), "Version out of range") << text;
        }
    }
    try
    {
        ComponentVersion version("1.99999999999999999999");
        ADD_FAILURE() << "a part too long to convert was accepted";
    }
    catch (const Poco::SyntaxException& e)
    {
        EXPECT_EQ(e.message(), "Not a valid unsigned integer: 99999999999999999999");
    }
}

TEST(ComponentVersionTest, NullVersionsAndTextFromNumbers)
{
    const ComponentVersion byDefault;
    EXPECT_TRUE(byDefault.isNull());
    EXPECT_EQ(byDefault.toString(), "0.0.0");

    const ComponentVersion empty{std::string()};
    EXPECT_TRUE(empty.isNull());
    EXPECT_EQ(empty.toString(), "");
    EXPECT_FALSE(ComponentVersion(0u, "dev").isNull());

    const ComponentVersion fromParts(3, 6, 0, "dev1");
    EXPECT_EQ(fromParts.toString(), "3.6.0dev1");
    EXPECT_EQ(fromParts, ComponentVersion("3.6.0-dev1"));
    EXPECT_EQ(ComponentVersion(2560u).toString(), "0.10.0");
    EXPECT_EQ(fromParts.getMajor(), 3);
    EXPECT_EQ(fromParts.getMinor(), 6);
    EXPECT_EQ(fromParts.getPatch(), 0);

    // A number given whole is kept, high byte included; the parts ignore it.
    const ComponentVersion wide(0x01020304u);
    EXPECT_EQ(wide.toNumber(), 0x01020304u);
    EXPECT_EQ(wide.toString(), "2.3.4");
}

TEST(ComponentVersionTest, EqualityComparesNumberAndSuffixUnlessTold)
{
    const ComponentVersion a("1.0.0-a");
    const ComponentVersion b("1.0.0-b");
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a.isEqual(b, true));
    EXPECT_FALSE(a.isEqual(ComponentVersion("1.0.1-a"), true));
    // The text is never compared.
    EXPECT_EQ(ComponentVersion("1.0.0 a"), ComponentVersion("1.0.0-a"));
}

TEST(ComponentVersionTest, SuffixedVersionOrdersBeforePlainOne)
{
    struct Case
    {
        const char* lower;
        const char* higher;
    };
    for (const Case& c : {Case{"1.0.0-dev1", "1.0.0"}, Case{"1.0.0-a", "1.0.0-b"},
                          Case{"1.0.0", "1.0.1-dev"}, Case{"0.255.255", "1.0.0"}})
    {
        const ComponentVersion lower(c.lower), higher(c.higher);
        EXPECT_TRUE(lower < higher) << c.lower << " < " << c.higher;
        EXPECT_FALSE(higher < lower) << c.higher << " < " << c.lower;
    }
    const ComponentVersion dev("1.0.0-dev1"), plain("1.0.0"), a("1.0.0-a"), b("1.0.0-b");
    EXPECT_FALSE(dev.isLower(plain, true));
    EXPECT_FALSE(plain.isLower(dev, true));
    EXPECT_FALSE(a.isLower(b, true));
    EXPECT_FALSE(plain < plain);
}

TEST(ComponentVersionTest, StrippedCopies)
{
    const ComponentVersion version("3.6.2-dev1");
    const ComponentVersion noPatch = version.toStrippedPatch();
    EXPECT_EQ(noPatch.toNumber(), ComponentVersion("3.6.0").toNumber());
    EXPECT_EQ(noPatch.getSuffix(), "");
    EXPECT_EQ(noPatch.toString(), "3.6.0");
    const ComponentVersion noSuffix = version.toStrippedSuffix();
    EXPECT_EQ(noSuffix.toString(), "3.6.2");
    EXPECT_EQ(noSuffix.toNumber(), version.toNumber());
    EXPECT_EQ(ComponentVersion::stripPatch(0xFF123456u), 0x123400u);
}

} // namespace
