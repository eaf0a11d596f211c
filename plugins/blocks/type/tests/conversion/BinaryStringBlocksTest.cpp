// The binary record decoder and formatter blocks of the "TypeConversionInternal"
// plug-in, between sources and sinks of the test's own.
#include "TestBlocks.h"

#include "BlockTest/BlockHarness.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/PropertyBag.h"

#include <gtest/gtest.h>

#include <list>

namespace
{

using FlowBlocksTest::Sink;
using FlowBlocksTest::Source;
using Matrix = CvxMatrixXd;

const std::string Plugin = "WeftPluginTypeConversionInternal-1.1.1";

std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

std::vector<std::string> pinNames(const Weft::Core::Filter& block, bool inputs)
{
    std::vector<std::string> names;
    if (inputs)
        for (const auto& pin : block.getInputPins())
            names.push_back(pin.first);
    else
        for (const auto& pin : block.getOutputPins())
            names.push_back(pin.first);
    return names;
}

// One block of the plug-in with sources and sinks injected beside it.
class BinaryBlocksTest : public ::testing::Test
{
protected:
    Weft::Core::Filter& make(const std::string& type)
    {
        block = &harness.getFlow().createFilter("block", type, "TypeConversionInternal", "1.1.1",
                                                Weft::Core::FactoryResolver::Exact);
        return *block;
    }
    void set(const std::string& property, const std::string& text)
    {
        block->properties().get(property).deSerialize(text);
    }
    std::string get(const std::string& property)
    {
        return block->properties().get(property).serialize();
    }
    template <class T> Source<T>& source(const std::string& input)
    {
        auto& made = add<Source<T>>(sources<T>(), "source" + input);
        made.out.addTarget(block->getInputPin(input));
        return made;
    }
    template <class T> Sink<T>& sink(const std::string& output)
    {
        auto& made = add<Sink<T>>(sinks<T>(), "sink" + output);
        block->getOutputPin(output).addTarget(made.in);
        return made;
    }
    void TearDown() override
    {
        for (Weft::Core::Filter* injected : injected_)
            harness.getFlow().extractFilter(*injected);
    }

    BlockTest::BlockHarness harness{Plugin};
    Weft::Core::Filter* block = nullptr;

private:
    template <class B, class L> B& add(L& list, const std::string& name)
    {
        list.emplace_back(name);
        harness.getFlow().injectFilter(list.back());
        injected_.push_back(&list.back());
        return list.back();
    }
    template <class T> std::list<Source<T>>& sources();
    template <class T> std::list<Sink<T>>& sinks();

    std::list<Source<std::string>> textSources_;
    std::list<Source<Matrix>> matrixSources_;
    std::list<Sink<std::string>> textSinks_;
    std::list<Sink<Matrix>> matrixSinks_;
    std::vector<Weft::Core::Filter*> injected_;
};

template <> std::list<Source<std::string>>& BinaryBlocksTest::sources()
{
    return textSources_;
}
template <> std::list<Source<Matrix>>& BinaryBlocksTest::sources()
{
    return matrixSources_;
}
template <> std::list<Sink<std::string>>& BinaryBlocksTest::sinks()
{
    return textSinks_;
}
template <> std::list<Sink<Matrix>>& BinaryBlocksTest::sinks()
{
    return matrixSinks_;
}

Matrix rows23(std::initializer_list<double> values)
{
    Matrix m(2, 3);
    auto it = values.begin();
    for (Eigen::Index r = 0; r < 2; ++r)
        for (Eigen::Index c = 0; c < 3; ++c)
            m(r, c) = *it++;
    return m;
}

TEST_F(BinaryBlocksTest, DecoderCutsRecordsOfTheFormatsLength)
{
    make("FilterBinaryStringDecoder");
    EXPECT_EQ(pinNames(*block, false), std::vector<std::string>{"output#1"});
    auto& in = source<std::string>("inputString");
    auto& out = sink<Matrix>("output#1");
    in.queue(bytes({0x2A, 0, 0}), 1);
    in.queue(bytes({0x2A, 0, 0, 0, 0}), 2);
    in.queue(bytes({0x2A, 0, 0, 0}), 3);
    harness.passes(4);
    const auto samples = out.samples();
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].value, Matrix::Constant(1, 1, 42));
    EXPECT_EQ(samples[0].time, 3);
}

TEST_F(BinaryBlocksTest, DecoderTakesItemsInOrder)
{
    make("FilterBinaryStringDecoder");
    set("formatString", "s16En8@1x2 u8En0@1x1");
    EXPECT_EQ(pinNames(*block, false), (std::vector<std::string>{"output#1", "output#2"}));
    auto& in = source<std::string>("inputString");
    auto& first = sink<Matrix>("output#1");
    auto& second = sink<Matrix>("output#2");
    in.queue(bytes({0x00, 0x01, 0x80, 0xFF, 0x07}), 4.5);
    harness.passes(2);
    ASSERT_EQ(first.samples().size(), 1u);
    ASSERT_EQ(second.samples().size(), 1u);
    EXPECT_EQ(first.samples()[0].value, (Matrix(1, 2) << 1.0, -0.5).finished());
    EXPECT_EQ(first.samples()[0].time, 4.5);
    EXPECT_EQ(second.samples()[0].value, Matrix::Constant(1, 1, 7));
    EXPECT_EQ(second.samples()[0].time, 4.5);
}

// "row" reads column by column in the decoder, row by row in the formatter.
TEST(BinaryBlocksOrderTest, ElementOrderLabels)
{
    struct Case
    {
        const char* type;
        const char* order;
        std::string record;
        Matrix value;
    };
    const Case cases[] = {
        {"FilterBinaryStringDecoder", "0", bytes({1, 2, 3, 4, 5, 6}), rows23({1, 3, 5, 2, 4, 6})},
        {"FilterBinaryStringDecoder", "1", bytes({1, 2, 3, 4, 5, 6}), rows23({1, 2, 3, 4, 5, 6})},
        {"FilterBinaryStringFormater", "0", bytes({1, 2, 3, 4, 5, 6}), rows23({1, 2, 3, 4, 5, 6})},
        {"FilterBinaryStringFormater", "1", bytes({1, 4, 2, 5, 3, 6}), rows23({1, 2, 3, 4, 5, 6})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + c.order);
        BlockTest::BlockHarness local(Plugin);
        Weft::Core::Filter& made = local.getFlow().createFilter(
            "b", c.type, "TypeConversionInternal", "1.1.1", Weft::Core::FactoryResolver::Exact);
        const bool decoder = std::string(c.type) == "FilterBinaryStringDecoder";
        made.properties().get("formatString").deSerialize(decoder ? "u8En0@2x3" : "u8En0");
        made.properties().get("elementOrder").deSerialize(c.order);
        if (decoder)
        {
            Source<std::string> in("in");
            Sink<Matrix> out("out");
            local.getFlow().injectFilter(in);
            local.getFlow().injectFilter(out);
            in.out.addTarget(made.getInputPin("inputString"));
            made.getOutputPin("output#1").addTarget(out.in);
            in.queue(c.record, 1);
            local.passes(2);
            ASSERT_EQ(out.samples().size(), 1u);
            EXPECT_EQ(out.samples()[0].value, c.value);
            local.getFlow().extractFilter(in);
            local.getFlow().extractFilter(out);
        }
        else
        {
            Source<Matrix> in("in");
            Sink<std::string> out("out");
            local.getFlow().injectFilter(in);
            local.getFlow().injectFilter(out);
            in.out.addTarget(made.getInputPin("input#1"));
            made.getOutputPin("outString").addTarget(out.in);
            in.queue(c.value, 1);
            local.passes(2);
            ASSERT_EQ(out.samples().size(), 1u);
            EXPECT_EQ(out.samples()[0].value, c.record);
            local.getFlow().extractFilter(in);
            local.getFlow().extractFilter(out);
        }
    }
}

TEST_F(BinaryBlocksTest, EverySetOfTheFormatReplacesThePins)
{
    make("FilterBinaryStringDecoder");
    set("formatString", "dbl@1x1 dbl@1x1");
    auto& in = source<std::string>("inputString");
    auto& out = sink<Matrix>("output#2");
    EXPECT_EQ(block->getOutputPin("output#2").getTargets().size(), 1u);
    set("formatString", "dbl@1x1 dbl@1x1");
    EXPECT_EQ(pinNames(*block, false), (std::vector<std::string>{"output#1", "output#2"}));
    EXPECT_TRUE(block->getOutputPin("output#2").getTargets().empty());
    // Sixteen bytes make a record now.
    in.queue(std::string(16, '\0'), 1);
    harness.passes(2);
    EXPECT_TRUE(out.samples().empty());
}

TEST_F(BinaryBlocksTest, RefusedFormatLeavesTheBlockAsItWas)
{
    make("FilterBinaryStringDecoder");
    set("formatString", "u8En0@1x1 u8En0@1x1");
    auto& in = source<std::string>("inputString");
    auto& out = sink<Matrix>("output#2");
    const std::pair<const char*, const char*> refused[] = {
        {"s8En0@99999999999x1", "Not a valid integer: 99999999999"},
        {"u8En0@1x1 u8En64@1x1", "Not a valid scale exponent: 64"},
        {"u8En0@65536x65536", "Record length above 2147483647 bytes"},
    };
    for (const auto& [text, message] : refused)
    {
        SCOPED_TRACE(text);
        BlockTest::expectFailure([&] { set("formatString", text); }, "Syntax error", message);
        EXPECT_EQ(get("formatString"), "u8En0@1x1 u8En0@1x1");
        EXPECT_EQ(block->getOutputPin("output#2").getTargets().size(), 1u);
    }
    in.queue(bytes({5, 9}), 2);
    harness.passes(2);
    ASSERT_EQ(out.samples().size(), 1u);
    EXPECT_EQ(out.samples()[0].value, Matrix::Constant(1, 1, 9));
}

TEST_F(BinaryBlocksTest, FormatterWaitsForEveryInput)
{
    make("FilterBinaryStringFormater");
    set("formatString", "s16En8 u8En0");
    set("bigEndian", "1");
    EXPECT_EQ(pinNames(*block, true), (std::vector<std::string>{"input#1", "input#2"}));
    auto& first = source<Matrix>("input#1");
    auto& second = source<Matrix>("input#2");
    auto& out = sink<std::string>("outString");
    first.queue((Matrix(1, 2) << 1.0, -0.5).finished(), 3);
    harness.passes(2);
    EXPECT_TRUE(out.samples().empty());
    second.queue(Matrix(0, 4), 7);
    harness.passes(2);
    const auto samples = out.samples();
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].value, bytes({0x01, 0x00, 0xFF, 0x80}));
    EXPECT_EQ(samples[0].time, 3);
}

TEST_F(BinaryBlocksTest, FormatterWithoutItemsSendsEmptyRecords)
{
    make("FilterBinaryStringFormater");
    set("formatString", "");
    EXPECT_TRUE(block->getInputPins().empty());
    auto& out = sink<std::string>("outString");
    harness.passes(3);
    const auto samples = out.samples();
    ASSERT_GE(samples.size(), 2u);
    for (const auto& sample : samples)
    {
        EXPECT_EQ(sample.value, "");
        EXPECT_EQ(sample.time, 0);
    }
}

} // namespace
