#include "LuaBlockTestSupport.h"

#include "BlockTest/PluginCheck.h"

#include <gtest/gtest.h>

#include <malloc.h>

using namespace LuaBlockTest;
using BlockTest::BlockHarness;
using BlockTest::TestedBlock;

namespace
{

std::vector<std::string> pinNames(const Weft::Core::Filter& block, bool inputs)
{
    std::vector<std::string> names;
    if (inputs)
        for (const auto& entry : block.getInputPins())
            names.push_back(entry.first);
    else
        for (const auto& entry : block.getOutputPins())
            names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

// 1, 2, 3, ... row after row.
CvxMatrixXd counting(int rows, int cols)
{
    CvxMatrixXd m(rows, cols);
    for (int i = 0; i < rows * cols; ++i)
        m.data()[i] = i + 1;
    return m;
}

} // namespace

TEST(LuaBlockTest, PluginDescribesItselfAndItsThreeTypes)
{
    BlockHarness harness(pluginFile);
    BlockTest::expectPluginDescription(harness,
                                       {"Lua",
                                        "1.2.0",
                                        "Wed 08/24/2016",
                                        {"FilterLuaArray", "FilterLuaNumber", "FilterLuaString"}});
}

TEST(LuaBlockTest, NewBlocksPassTheirInputThrough)
{
    BlockHarness harness(pluginFile);
    const CvxMatrixXd square = counting(3, 3);
    struct Case
    {
        std::string type;
        CvxMatrixXd expected;
    };
    for (const Case& c :
         {Case{"FilterLuaArray", square}, Case{"FilterLuaNumber", BlockTest::matrix(1, 1, {1})}})
    {
        SCOPED_TRACE(c.type);
        TestedBlock& block = harness.create(c.type);
        EXPECT_EQ(std::vector<std::string>{"inData[0]"}, pinNames(block.filter(), true));
        EXPECT_EQ(std::vector<std::string>{"outData[0]"}, pinNames(block.filter(), false));
        EXPECT_EQ("outData[0] = inData[0]", block.get("stepScript"));
        EXPECT_EQ("", block.get("declarationScript"));
        block.feed("inData[0]", square, 2.0);
        harness.pass();
        EXPECT_TRUE(BlockTest::isOutput(block.output("outData[0]"), c.expected, 2.0));
        harness.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("outData[0]")));
        harness.destroy(block);
    }
    TestedBlock& text = harness.create("FilterLuaString");
    EXPECT_EQ(std::vector<std::string>{"inData[0]"}, pinNames(text.filter(), true));
    EXPECT_EQ("outData[0] = inData[0]", text.get("stepScript"));
    text.feedText("inData[0]", "abc", 3.0);
    harness.pass();
    ASSERT_TRUE(text.textOutput("outData[0]").has_value());
    EXPECT_EQ("abc", text.textOutput("outData[0]")->value);
    EXPECT_EQ(3.0, text.textOutput("outData[0]")->time);
}

TEST(LuaBlockTest, PinCountsRemoveAtTheEndAndKeepTheFirstLink)
{
    BlockHarness harness(pluginFile);
    TestedBlock& block = harness.create("FilterLuaNumber");
    block.set("inputNumber", "3");
    EXPECT_EQ((std::vector<std::string>{"inData[0]", "inData[1]", "inData[2]"}),
              pinNames(block.filter(), true));
    {
        ExtraPins<CvxMatrixXd> extra(harness.getFlow());
        extra.source(block.filter(), "inData[1]");
        BlockTest::Source<CvxMatrixXd>& last = extra.source(block.filter(), "inData[2]");
        block.set("inputNumber", "1");
        EXPECT_FALSE(last.out.isAttached());
    }
    EXPECT_EQ(std::vector<std::string>{"inData[0]"}, pinNames(block.filter(), true));
    block.feed("inData[0]", BlockTest::matrix(1, 1, {4}), 1.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("outData[0]"), BlockTest::matrix(1, 1, {4}), 1.0));

    for (const std::string count : {"51", "-1"})
    {
        BlockTest::expectFailure([&] { block.set("inputNumber", count); }, "Out of range",
                                 count + " does not fit in [0;50], (step : 1)");
        BlockTest::expectFailure([&] { block.set("outputNumber", count); }, "Out of range",
                                 count + " does not fit in [0;50], (step : 1)");
    }
    EXPECT_EQ(std::vector<std::string>{"inData[0]"}, pinNames(block.filter(), true));
    EXPECT_EQ(std::vector<std::string>{"outData[0]"}, pinNames(block.filter(), false));

    block.set("inputNumber", "0");
    EXPECT_TRUE(pinNames(block.filter(), true).empty());
    block.set("stepScript", "outData[0] = inData == nil and 1 or 0");
    harness.pass();
    // Without inputs the pass time is 0.
    EXPECT_TRUE(BlockTest::isOutput(block.output("outData[0]"), BlockTest::matrix(1, 1, {1}), 0.0));
}

TEST(LuaBlockTest, ScriptsRunAndReportOnTheEngineLog)
{
    struct Case
    {
        std::string name;
        std::string declaration;
        std::string step;
        int passes;
        std::vector<std::string> printed;
        // Each error line is "block: " followed by a text containing this.
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"counter", "n = 0", "n = n + 1 print(n)", 3, {"1", "2", "3"}, {}},
        {"print arguments", "", "print(\"s\", 1, nil)", 1, {"s\t1\tnil"}, {}},
        {"print nothing", "", "print()", 1, {""}, {}},
        {"syntax error", "", "x = = 1", 3, {}, {"x = = 1\"]:1:", "x = = 1\"]:1:", "x = = 1\"]:1:"}},
        {"declaration error",
         "error('bad declaration')",
         "print('step')",
         2,
         {"step", "step"},
         {"bad declaration"}},
        {"runtime error runs again",
         "",
         "print('before') error('late')",
         2,
         {"before", "before"},
         {"late", "late"}},
        {"saved line ends", "a = 1\\nb = 2", "print(a + b)", 1, {"3"}, {}},
        {"error without text", "", "error({})", 1, {}, {"(error object is a table value)"}},
        {"error nil", "", "error(nil)", 1, {}, {"(error object is a nil value)"}},
        {"tostring without text",
         "",
         "tostring = function() return nil end print(1)",
         1,
         {},
         {"'tostring' must return a string to 'print'"}},
        {"empty step", "x = 1", "", 2, {}, {}},
    };
    BlockHarness harness(pluginFile);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestedBlock& block = harness.create("FilterLuaNumber");
        const std::size_t first = harness.logLines().size();
        if (!c.declaration.empty())
            block.set("declarationScript", c.declaration);
        block.set("stepScript", c.step);
        block.feed("inData[0]", BlockTest::matrix(1, 1, {1}), 1.0);
        harness.passes(c.passes);
        EXPECT_EQ(c.printed, linesAt(harness, Poco::Message::PRIO_INFORMATION, first));
        const std::vector<std::string> errors = linesAt(harness, Poco::Message::PRIO_ERROR, first);
        ASSERT_EQ(c.errors.size(), errors.size());
        for (std::size_t i = 0; i < errors.size(); ++i)
        {
            EXPECT_EQ(0u, errors[i].rfind("block: ", 0)) << errors[i];
            EXPECT_NE(std::string::npos, errors[i].find(c.errors[i])) << errors[i];
        }
        if (c.step.empty())
            EXPECT_TRUE(BlockTest::isNoOutput(block.outputs("outData[0]").front()));
        harness.destroy(block);
    }
}

TEST(LuaBlockTest, SettingTheSameDeclarationRunsItAgain)
{
    BlockHarness harness(pluginFile);
    TestedBlock& block = harness.create("FilterLuaNumber");
    block.set("declarationScript", "print('declared')");
    block.set("stepScript", "");
    harness.passes(2);
    EXPECT_EQ(std::vector<std::string>{"declared"},
              linesAt(harness, Poco::Message::PRIO_INFORMATION));
    block.set("declarationScript", "print('declared')");
    harness.passes(2);
    EXPECT_EQ((std::vector<std::string>{"declared", "declared"}),
              linesAt(harness, Poco::Message::PRIO_INFORMATION));
}

TEST(LuaBlockTest, ValuesStoredBeforeAnErrorAreSent)
{
    BlockHarness harness(pluginFile);
    TestedBlock& block = harness.create("FilterLuaNumber");
    block.set("stepScript", "outData[0] = 7 error('late')");
    block.feed("inData[0]", BlockTest::matrix(1, 1, {1}), 5.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("outData[0]"), BlockTest::matrix(1, 1, {7}), 5.0));
    EXPECT_EQ(1u, linesAt(harness, Poco::Message::PRIO_ERROR).size());
}

TEST(LuaBlockTest, MatrixAndNumberConversions)
{
    struct Case
    {
        std::string name;
        std::string type;
        std::string step;
        CvxMatrixXd input;
        std::optional<CvxMatrixXd> expected;
    };
    const CvxMatrixXd square = counting(3, 3);
    const std::vector<Case> cases = {
        {"corner view", "FilterLuaArray", "outData[0] = inData[0]:block(0,0,2,2)", square,
         BlockTest::matrix(2, 2, {1, 2, 4, 5})},
        {"row view", "FilterLuaArray", "outData[0] = inData[0]:row(2)", square,
         BlockTest::matrix(1, 3, {7, 8, 9})},
        {"number", "FilterLuaArray", "outData[0] = 5", square, BlockTest::matrix(1, 1, {5})},
        {"numeric string", "FilterLuaArray", "outData[0] = '2.5'", square,
         BlockTest::matrix(1, 1, {2.5})},
        {"empty matrix", "FilterLuaArray", "outData[0] = CvxMatrixXd()", square, std::nullopt},
        {"text", "FilterLuaArray", "outData[0] = 'x'", square, std::nullopt},
        {"foreign userdata", "FilterLuaArray", "outData[0] = io.stdout", square, std::nullopt},
        {"script's own matrix", "FilterLuaArray", "outData[0] = CvxMatrixXd(1,2):setOnes()", square,
         BlockTest::matrix(1, 2, {1, 1})},
        {"empty input", "FilterLuaNumber", "outData[0] = inData[0] == nil and 3 or 4",
         CvxMatrixXd(0, 2), BlockTest::matrix(1, 1, {3})},
        {"matrix to number block", "FilterLuaNumber", "outData[0] = {}", square, std::nullopt},
        {"outData replaced", "FilterLuaNumber", "outData = 5", square, std::nullopt},
        {"metamethod", "FilterLuaNumber",
         "setmetatable(outData, {__index = function(t, k) return 6 end})", square,
         BlockTest::matrix(1, 1, {6})},
    };
    BlockHarness harness(pluginFile);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestedBlock& block = harness.create(c.type);
        block.set("stepScript", c.step);
        block.feed("inData[0]", c.input, 1.5);
        harness.pass();
        if (c.expected)
            EXPECT_TRUE(BlockTest::isOutput(block.output("outData[0]"), *c.expected, 1.5));
        else
            EXPECT_TRUE(BlockTest::isNoOutput(block.output("outData[0]")));
        EXPECT_TRUE(linesAt(harness, Poco::Message::PRIO_ERROR).empty());
        harness.destroy(block);
    }
}

TEST(LuaBlockTest, AFailingMetamethodOfOutDataIsReportedAndTheFlowGoesOn)
{
    BlockHarness harness(pluginFile);
    TestedBlock& block = harness.create("FilterLuaNumber");
    block.set("stepScript",
              "setmetatable(outData, {__index = function() error('no outputs') end})");
    harness.passes(2);
    const std::vector<std::string> errors = linesAt(harness, Poco::Message::PRIO_ERROR);
    ASSERT_EQ(2u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("no outputs"));
    block.set("stepScript", "outData[0] = 1");
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("outData[0]"), BlockTest::matrix(1, 1, {1}), 0.0));
}

TEST(LuaBlockTest, OnlyTheInputsThatDeliveredAreSeenAndTimeTheOutputs)
{
    BlockHarness harness(pluginFile);
    TestedBlock& block = harness.create("FilterLuaArray");
    block.set("inputNumber", "2");
    block.set("outputNumber", "3");
    ExtraPins<CvxMatrixXd> extra(harness.getFlow());
    BlockTest::Source<CvxMatrixXd>& second = extra.source(block.filter(), "inData[1]");
    Sink<CvxMatrixXd>& out1 = extra.sink(block.filter(), "outData[1]");
    Sink<CvxMatrixXd>& out2 = extra.sink(block.filter(), "outData[2]");
    block.set("stepScript", "outData[1] = inData[0] == nil and inData[1] or 0");

    second.queue(counting(1, 2), 4.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("outData[0]")));
    ASSERT_TRUE(out1.last().has_value());
    EXPECT_EQ(counting(1, 2), out1.last()->value);
    EXPECT_EQ(4.0, out1.last()->time);
    EXPECT_FALSE(out2.last().has_value());

    // The latest time of the consumed inputs.
    block.feed("inData[0]", counting(1, 1), 6.0);
    second.queue(counting(1, 2), 5.0);
    harness.pass();
    ASSERT_TRUE(out1.last().has_value());
    EXPECT_EQ(CvxMatrixXd::Zero(1, 1), out1.last()->value);
    EXPECT_EQ(6.0, out1.last()->time);
}

TEST(LuaBlockTest, TextConversions)
{
    struct Case
    {
        std::string name;
        std::string step;
        std::string input;
        std::optional<std::string> expected;
        std::vector<std::string> printed;
    };
    const std::vector<Case> cases = {
        {"zero byte",
         "print(#inData[0]) outData[0] = inData[0]",
         std::string("a\0b", 3),
         "a",
         {"3"}},
        {"integer", "outData[0] = 42", "x", "42", {}},
        {"fraction", "outData[0] = 1.5", "x", "1.5", {}},
        {"table", "outData[0] = {}", "x", std::nullopt, {}},
        {"boolean", "outData[0] = true", "x", std::nullopt, {}},
    };
    BlockHarness harness(pluginFile);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestedBlock& block = harness.create("FilterLuaString");
        const std::size_t first = harness.logLines().size();
        block.set("stepScript", c.step);
        block.feedText("inData[0]", c.input, 2.0);
        harness.pass();
        const BlockTest::TextOutput& output = block.textOutput("outData[0]");
        ASSERT_EQ(c.expected.has_value(), output.has_value());
        if (c.expected)
        {
            EXPECT_EQ(*c.expected, output->value);
            EXPECT_EQ(2.0, output->time);
        }
        EXPECT_EQ(c.printed, linesAt(harness, Poco::Message::PRIO_INFORMATION, first));
        harness.destroy(block);
    }
}

TEST(LuaBlockTest, InputCopiesDoNotPileUpBetweenCollections)
{
    BlockHarness harness(pluginFile);
    TestedBlock& block = harness.create("FilterLuaArray");
    block.set("stepScript", "");
    const CvxMatrixXd big = CvxMatrixXd::Zero(1000, 1000); // 8 MB
    harness.pass();
    const std::size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
    for (int i = 0; i < 100; ++i)
    {
        block.feed("inData[0]", big, i);
        harness.pass();
    }
    const std::size_t after = mallinfo2().uordblks + mallinfo2().hblkhd;
    // A few copies at most may still wait for the collector, not a hundred.
    EXPECT_LT(after - std::min(after, before), std::size_t(10) * 8000000);
}
