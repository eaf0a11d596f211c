// Every vector group of the fixed-point library on the host, one test each,
// with the failing rows in the message.
#include "VectorChecks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Names the group in the test's listing instead of its bytes.
void PrintTo(const FxpCheckEntry& entry, std::ostream* out)
{
    *out << entry.name;
}

namespace
{

std::string collected;

void collect(const char* text)
{
    collected += text;
}

class FxpAlgoVectors : public testing::TestWithParam<FxpCheckEntry>
{
};

TEST_P(FxpAlgoVectors, matchTheOracle)
{
    collected.clear();
    FxpReport report;
    fxp_report_init(&report, collect);
    EXPECT_EQ(0, GetParam().check(&report)) << collected;
}

std::vector<FxpCheckEntry> groups()
{
    std::vector<FxpCheckEntry> entries;
    for (const FxpCheckEntry* entry = fxpChecks; entry->name; ++entry)
        entries.push_back(*entry);
    return entries;
}

INSTANTIATE_TEST_SUITE_P(Groups, FxpAlgoVectors, testing::ValuesIn(groups()),
                         [](const testing::TestParamInfo<FxpCheckEntry>& info)
                         { return std::string(info.param.name); });

} // namespace
