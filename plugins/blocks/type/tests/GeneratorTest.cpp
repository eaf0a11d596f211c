// The generator blocks: what they publish, in every pass, with the pass's time.
#include "TypeArrayTestSupport.h"

namespace
{

using namespace TypeArrayTest;
using BlockTest::matrix;
using std::nullopt;

struct GeneratorCase
{
    const char* name;
    const char* type;
    Properties properties;
    std::optional<CvxMatrixXd> out;
};

void runGeneratorCases(const std::string& file, const std::string& output,
                       const std::vector<GeneratorCase>& cases)
{
    BlockTest::BlockHarness harness(file);
    for (const GeneratorCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + ": " + c.name);
        BlockTest::TestedBlock& block = harness.create(c.type);
        setAll(block, c.properties);
        // The same in every pass, sent again each time.
        runSteps(harness, block, "", output, {{"", nullopt, 0.0, c.out}, {"", nullopt, 0.0, c.out}},
                 true);
        harness.destroy(block);
    }
}

TEST(GeneratorTest, ScalarGenerators)
{
    runGeneratorCases(InternalFile, "out",
                      {{"default", "FilterConstantGenerator", {}, row({1.0})},
                       {"set", "FilterConstantGenerator", {{"value", "-2.5"}}, row({-2.5})},
                       {"default", "FilterBooleanGenerator", {}, row({1.0})},
                       {"0", "FilterBooleanGenerator", {{"value", "0"}}, row({0.0})}});
}

TEST(GeneratorTest, ArrayGenerator)
{
    runGeneratorCases(PublicFile, "array",
                      {{"default", "FilterArrayGenerator", {}, row({1.0})},
                       {"2x3",
                        "FilterArrayGenerator",
                        {{"array", "2 3 1 2 3 4 5 6"}},
                        matrix(2, 3, {1, 2, 3, 4, 5, 6})},
                       {"empty", "FilterArrayGenerator", {{"array", "0 0"}}, empty()}});
}

TEST(GeneratorTest, LineSpace)
{
    runGeneratorCases(
        PublicFile, "array",
        {{"default", "FilterLineSpace", {}, row({0})},
         {"five points", "FilterLineSpace", {{"size", "5"}}, row({0, 0.25, 0.5, 0.75, 1})},
         {"downwards",
          "FilterLineSpace",
          {{"start", "2"}, {"end", "-2"}, {"size", "3"}},
          row({2, 0, -2})},
         // The quotient is computed once: 3 * 0.1, not 0.3.
         {"eleven points",
          "FilterLineSpace",
          {{"size", "11"}},
          row({0, 0.1, 0.2, 0.30000000000000004, 0.4, 0.5, 0.60000000000000009, 0.70000000000000007,
               0.8, 0.9, 1})}});
}

TEST(GeneratorTest, LineStep)
{
    runGeneratorCases(
        PublicFile, "array",
        {{"default", "FilterLineStep", {}, row({0, 1})},
         {"up", "FilterLineStep", {{"step", "0.4"}}, row({0, 0.4, 0.8})},
         {"down",
          "FilterLineStep",
          {{"start", "1"}, {"end", "0"}, {"step", "-0.5"}},
          row({1, 0.5, 0})},
         {"start is end", "FilterLineStep", {{"start", "3"}, {"end", "3"}}, row({3})},
         // 0.3 / 0.1 is just below 3: truncated to 2.
         {"truncated", "FilterLineStep", {{"end", "0.3"}, {"step", "0.1"}}, row({0, 0.1, 0.2})},
         {"zero step", "FilterLineStep", {{"step", "0"}}, nullopt},
         {"away from the end", "FilterLineStep", {{"step", "-1"}}, nullopt},
         {"away from a lower end", "FilterLineStep", {{"end", "-1"}}, nullopt},
         {"too many steps", "FilterLineStep", {{"step", "1e-300"}}, nullopt},
         {"one step over the limit", "FilterLineStep", {{"end", "200000"}}, nullopt},
         {"an infinite count",
          "FilterLineStep",
          {{"start", "-1e308"}, {"end", "1e308"}},
          nullopt}});
}

TEST(GeneratorTest, LineStepLongestRow)
{
    BlockTest::BlockHarness harness(PublicFile);
    BlockTest::TestedBlock& block = harness.create("FilterLineStep");
    block.set("end", "199999");
    harness.pass();
    ASSERT_TRUE(block.output("array").has_value());
    EXPECT_EQ(block.output("array")->value.cols(), 200000);
    EXPECT_EQ(block.output("array")->value(0, 199999), 199999.0);
}

TEST(GeneratorTest, LineStepKeepsItsRowThroughARefusal)
{
    BlockTest::BlockHarness harness(PublicFile);
    BlockTest::TestedBlock& block = harness.create("FilterLineStep");
    block.set("step", "0.5");
    runSteps(harness, block, "", "array", {{"", nullopt, 0.0, row({0, 0.5, 1})}}, true);
    block.set("step", "0");
    runSteps(harness, block, "", "array", {{"", nullopt, 0.0, nullopt}}, true);
    block.set("step", "1e-300");
    runSteps(harness, block, "", "array", {{"", nullopt, 0.0, nullopt}}, true);
    block.set("step", "0.5");
    runSteps(harness, block, "", "array", {{"", nullopt, 0.0, row({0, 0.5, 1})}}, true);
}

TEST(GeneratorTest, ChangesTakeEffectInTheNextPass)
{
    BlockTest::BlockHarness harness(InternalFile);
    BlockTest::TestedBlock& block = harness.create("FilterConstantGenerator");
    runSteps(harness, block, "", "out", {{"", nullopt, 0.0, row({1.0})}}, true);
    block.set("value", "-2.5");
    runSteps(harness, block, "", "out", {{"", nullopt, 0.0, row({-2.5})}}, true);
}

TEST(GeneratorTest, LineSpaceSizeRange)
{
    BlockTest::BlockHarness harness(PublicFile);
    BlockTest::TestedBlock& block = harness.create("FilterLineSpace");
    BlockTest::expectFailure([&] { block.set("size", "0"); }, "Out of range",
                             "0 does not fit in [1;200000], (step : 1)");
    BlockTest::expectFailure([&] { block.set("size", "200001"); }, "Out of range",
                             "200001 does not fit in [1;200000], (step : 1)");
    block.set("size", "200000");
    harness.pass();
    ASSERT_TRUE(block.output("array").has_value());
    EXPECT_EQ(block.output("array")->value.cols(), 200000);
    EXPECT_EQ(block.output("array")->value(0, 199999), 1.0);
}

} // namespace
