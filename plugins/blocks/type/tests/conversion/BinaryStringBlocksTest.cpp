// The binary record decoder and formatter blocks of the "TypeConversionInternal"
// plug-in, between sources and sinks of the test's own.
#include "ConversionTestSupport.h"

#include "BlockTest/BlockHarness.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/PropertyBag.h"

#include <gtest/gtest.h>

#include <iterator>
#include <list>
#include <optional>

namespace
{

using FlowBlocksTest::Sink;
using FlowBlocksTest::Source;
using Matrix = CvxMatrixXd;

// The file the harness loads; createFilter takes the plug-in's name and version as separate
// arguments, so a version change touches those calls too.
const std::string Plugin = "WeftPluginTypeConversionInternal-1.1.1";

// Takes ints so that values such as 0xFF can be written without a narrowing error, and builds the
// string byte by byte so that zero bytes are kept.
std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// Keeps the order in which the block lists its pins, and the tests compare that order as well.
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
    // Must run before set, get, source or sink, which all work on the block stored here. A second
    // call would redirect them to the new block.
    Weft::Core::Filter& make(const std::string& type)
    {
        block = &harness.getFlow().createFilter("block", type, "TypeConversionInternal", "1.1.1",
                                                Weft::Core::FactoryResolver::Exact);
        return *block;
    }
    // Goes through the property's text form, so a refused value surfaces as the exception that the
    // refusal tests expect.
    void set(const std::string& property, const std::string& text)
    {
        block->properties().get(property).deSerialize(text);
    }
    std::string get(const std::string& property)
    {
        return block->properties().get(property).serialize();
    }
    // Adds a source named after the pin and links it to the block. The pin must exist already:
    // where a format creates the pins, set the format first, because setting it again replaces
    // them and drops the link.
    template <class T> Source<T>& source(const std::string& input)
    {
        auto& made = add<Source<T>>(sources<T>(), "source" + input);
        made.out.addTarget(block->getInputPin(input));
        return made;
    }
    // The counterpart for outputs, with the same need to set the format first.
    template <class T> Sink<T>& sink(const std::string& output)
    {
        auto& made = add<Sink<T>>(sinks<T>(), "sink" + output);
        block->getOutputPin(output).addTarget(made.in);
        return made;
    }
    // The flow must let go of the injected filters while they still exist. The lists are declared
    // after the harness and so are destroyed before it; without this step the flow would be left
    // with filters already gone.
    void TearDown() override
    {
        for (Weft::Core::Filter* injected : injected_)
            harness.getFlow().extractFilter(*injected);
    }

    BlockTest::BlockHarness harness{Plugin};
    Weft::Core::Filter* block = nullptr;

private:
    // The lists are std::list because their elements do not move when more are added: the flow,
    // injected_ and the returned reference all refer to the element in place. A vector could
    // invalidate them as it grows.
    template <class B, class L> B& add(L& list, const std::string& name)
    {
        list.emplace_back(name);
        harness.getFlow().injectFilter(list.back());
        injected_.push_back(&list.back());
        return list.back();
    }
    // Picks the list for a value type. Only std::string and Matrix have a definition, so a source
    // or sink of another type does not link until a list and a specialisation are added.
    template <class T> std::list<Source<T>>& sources();
    template <class T> std::list<Sink<T>>& sinks();

    std::list<Source<std::string>> textSources_;
    std::list<Source<Matrix>> matrixSources_;
    std::list<Sink<std::string>> textSinks_;
    std::list<Sink<Matrix>> matrixSinks_;
    std::vector<Weft::Core::Filter*> injected_;
};

// The specialisations have to stand before the first test that uses source or sink, since a
// template may not be specialised after it has been implicitly instantiated.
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

// Fixes the plug-in for the one-shot tests below. Out occurs in no parameter, so callers have to
// name both types.
template <class In, class Out>
std::vector<typename Sink<Out>::Sample>
runOnce(const std::string& type, const ConversionTest::Settings& settings, const std::string& input,
        const std::string& output, const In& value, double time)
{
    return ConversionTest::runOnce<In, Out>(ConversionTest::conversionInternal, type, settings,
                                            input, output, value, time);
}

// Assigns by row and column, so the list reads row by row whatever the storage order. It must hold
// at least six values, as the iterator is not checked against the end.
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
    // The default format asks for four bytes, little-endian. The strings of three and five bytes
    // are dropped whole, neither padded nor cut, so one sample remains, 42 with the time 3 of the
    // last string.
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
    // The record takes 2 x 2 + 1 = 5 bytes. 00 01 is 256 and 80 FF is -128, which eight fraction
    // bits turn into 1.0 and -0.5; the 07 that follows belongs to the second item. Both outputs
    // carry the time of the record.
    in.queue(bytes({0x00, 0x01, 0x80, 0xFF, 0x07}), 4.5);
    harness.passes(2);
    ASSERT_EQ(first.samples().size(), 1u);
    ASSERT_EQ(second.samples().size(), 1u);
    EXPECT_EQ(first.samples()[0].value, (Matrix(1, 2) << 1.0, -0.5).finished());
    EXPECT_EQ(first.samples()[0].time, 4.5);
    EXPECT_EQ(second.samples()[0].value, Matrix::Constant(1, 1, 7));
    EXPECT_EQ(second.samples()[0].time, 4.5);
}

// A setting changed between passes applies from the next record on.
TEST_F(BinaryBlocksTest, DecoderFollowsSettingsChangedBetweenPasses)
{
    make("FilterBinaryStringDecoder");
    set("formatString", "u16En0@2x2");
    auto& in = source<std::string>("inputString");
    auto& out = sink<Matrix>("output#1");
    struct Case
    {
        const char* property;
        const char* value;
        Matrix expected;
    };
    // The rows build on each other, since each changes one property and keeps the rest. The record
    // holds 1, 2, 3, 4 in little-endian order; read big-endian, 01 00 becomes 256. At first the
    // values go down the columns, giving 1, 3 over 2, 4. The third row switches to filling along
    // the rows, and the last keeps that while returning to little-endian.
    const Case cases[] = {
        {"bigEndian", "0", (Matrix(2, 2) << 1, 3, 2, 4).finished()},
        {"bigEndian", "1", (Matrix(2, 2) << 256, 768, 512, 1024).finished()},
        {"elementOrder", "1", (Matrix(2, 2) << 256, 512, 768, 1024).finished()},
        {"bigEndian", "0", (Matrix(2, 2) << 1, 2, 3, 4).finished()},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.property) + " " + c.value);
        set(c.property, c.value);
        in.queue(bytes({1, 0, 2, 0, 3, 0, 4, 0}), static_cast<double>(i + 1));
        harness.passes(2);
        // The sink accumulates, so a count of i + 1 means exactly one new sample per record.
        ASSERT_EQ(out.samples().size(), i + 1);
        EXPECT_EQ(out.samples().back().value, c.expected);
    }
}

// An empty item reads nothing, however many columns it claims, in either
// element order: the decoder used to visit every column of it.
TEST_F(BinaryBlocksTest, DecoderEmptyItemsReadNothing)
{
    make("FilterBinaryStringDecoder");
    set("formatString", "flt@0x2147483647 u8En0@1x1");
    auto& in = source<std::string>("inputString");
    auto& empty = sink<Matrix>("output#1");
    auto& last = sink<Matrix>("output#2");
    for (const char* order : {"0", "1"})
    {
        SCOPED_TRACE(order);
        set("elementOrder", order);
        // One byte is a complete record, because the empty item adds nothing to the length.
        in.queue(bytes({7}), 1);
        harness.passes(2);
        ASSERT_FALSE(empty.samples().empty());
        // The empty item still sends a matrix, with the column count from the format.
        EXPECT_EQ(empty.samples().back().value.rows(), 0);
        EXPECT_EQ(empty.samples().back().value.cols(), 2147483647);
        ASSERT_FALSE(last.samples().empty());
        EXPECT_EQ(last.samples().back().value, Matrix::Constant(1, 1, 7));
    }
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
    // For the decoder, order 0 puts 1, 2 in the first column, so the first row reads 1, 3, 5;
    // order 1 fills the first row with 1, 2, 3. For the formatter, order 0 writes the rows one
    // after the other, and order 1 takes the columns, 1, 4, then 2, 5, then 3, 6.
    const Case cases[] = {
        {"FilterBinaryStringDecoder", "0", bytes({1, 2, 3, 4, 5, 6}), rows23({1, 3, 5, 2, 4, 6})},
        {"FilterBinaryStringDecoder", "1", bytes({1, 2, 3, 4, 5, 6}), rows23({1, 2, 3, 4, 5, 6})},
        {"FilterBinaryStringFormater", "0", bytes({1, 2, 3, 4, 5, 6}), rows23({1, 2, 3, 4, 5, 6})},
        {"FilterBinaryStringFormater", "1", bytes({1, 4, 2, 5, 3, 6}), rows23({1, 2, 3, 4, 5, 6})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + c.order);
        const bool decoder = std::string(c.type) == "FilterBinaryStringDecoder";
        // The decoder needs the shape in its format, while the formatter takes it from the matrix
        // it receives.
        const std::vector<std::pair<std::string, std::string>> settings = {
            {"formatString", decoder ? "u8En0@2x3" : "u8En0"}, {"elementOrder", c.order}};
        if (decoder)
        {
            const auto samples = runOnce<std::string, Matrix>(c.type, settings, "inputString",
                                                              "output#1", c.record, 1);
            ASSERT_EQ(samples.size(), 1u);
            EXPECT_EQ(samples[0].value, c.value);
        }
        else
        {
            const auto samples =
                runOnce<Matrix, std::string>(c.type, settings, "input#1", "outString", c.value, 1);
            ASSERT_EQ(samples.size(), 1u);
            EXPECT_EQ(samples[0].value, c.record);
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
    // The text is unchanged and so are the pin names, yet the pins are new and the link to the
    // sink is lost. Code that sets a format has to link its outputs again afterwards.
    EXPECT_TRUE(block->getOutputPin("output#2").getTargets().empty());
    // Sixteen bytes make a record now.
    in.queue(std::string(16, '\0'), 1);
    harness.passes(2);
    EXPECT_TRUE(out.samples().empty());
}

// A format is accepted as a whole or not at all. After each refusal the old text, the pins and
// their links must still be there, and the record at the end shows that the block still decodes
// with the old format.
TEST_F(BinaryBlocksTest, RefusedFormatLeavesTheBlockAsItWas)
{
    make("FilterBinaryStringDecoder");
    set("formatString", "u8En0@1x1 u8En0@1x1");
    auto& in = source<std::string>("inputString");
    auto& out = sink<Matrix>("output#2");
    // The second text starts with a valid item, so the pins may not be replaced until the whole
    // text has been scanned. 65536 x 65536 is 2 to the power of 32, which would wrap to 0 in a
    // 32-bit product and slip under the element limit.
    const std::pair<const char*, const char*> refused[] = {
        {"s8En0@99999999999x1", "Not a valid integer: 99999999999"},
        {"u8En0@1x1 u8En64@1x1", "Not a valid scale exponent: 64"},
        {"u8En0@65536x65536", "Format of more than 67108864 elements"},
        // Eleven bytes must not allocate 2 GB when set.
        {"u8En0@46340x46340", "Format of more than 67108864 elements"},
    };
    for (const auto& [text, message] : refused)
    {
        SCOPED_TRACE(text);
        BlockTest::expectFailure([&] { set("formatString", text); }, "Syntax error", message);
        EXPECT_EQ(get("formatString"), "u8En0@1x1 u8En0@1x1");
        EXPECT_EQ(block->getOutputPin("output#2").getTargets().size(), 1u);
    }
    // Two bytes fill the two one-byte items, and the sink on the second output gets the 9.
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
    // With only the first input fed, nothing is sent, but the value is kept for the later passes.
    first.queue((Matrix(1, 2) << 1.0, -0.5).finished(), 3);
    harness.passes(2);
    EXPECT_TRUE(out.samples().empty());
    // A matrix without rows counts as an arrived value though it adds no bytes. The record
    // therefore holds just the scaled first input, 256 as 01 00 and -128 as FF 80, and its time is
    // the 3 of input#1, not the 7 of input#2.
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
    // Without items there is no input to wait for, so the block sends an empty record on its own,
    // stamped 0.
    EXPECT_TRUE(block->getInputPins().empty());
    auto& out = sink<std::string>("outString");
    harness.passes(3);
    const auto samples = out.samples();
    // Asks for at least two samples from three passes and leaves the exact number open.
    ASSERT_GE(samples.size(), 2u);
    for (const auto& sample : samples)
    {
        EXPECT_EQ(sample.value, "");
        EXPECT_EQ(sample.time, 0);
    }
}

// A record and the matrix read from it; an absent value means that the block must send nothing.
struct NumberCase
{
    const char* name;
    std::vector<std::pair<std::string, std::string>> settings;
    std::string record;
    std::optional<Matrix> value;
};

// Copies straight into the matrix storage, so the list follows the storage order, which is
// row-major here. The list must not be longer than rows x cols, since std::copy would write past
// the end.
Matrix m(Eigen::Index rows, Eigen::Index cols, std::initializer_list<double> values)
{
    Matrix out(rows, cols);
    std::copy(values.begin(), values.end(), out.data());
    return out;
}

TEST(BinaryNumberTest, NumbersFromRecords)
{
    const std::string six = bytes({1, 2, 3, 4, 5, 6});
    // The defaults read one little-endian number of four bytes and ignore the fifth byte, where
    // the decoder would drop such a record. With offset 1 the bytes 12 34 and 56 78 give 4660 and
    // 22136. Three FF bytes give 16777215 even with the default type, so no sign is extended from
    // that width, while type 2 on two FF bytes gives the signed integer -1. Bytes missing at the
    // end count as zeros: offset 4 leaves 05 06, read as 0x0605. An offset equal to the length
    // sends nothing.
    const NumberCase cases[] = {
        {"defaults", {}, bytes({0x2A, 0, 0, 0, 0xFF}), m(1, 1, {42})},
        {"offset",
         {{"offset", "1"},
          {"length", "2"},
          {"type", "1"},
          {"big endian", "1"},
          {"matrix cols", "2"}},
         bytes({0x00, 0x12, 0x34, 0x56, 0x78}),
         m(1, 2, {4660, 22136})},
        {"threeBytesBig",
         {{"length", "3"}, {"big endian", "1"}},
         bytes({0xFF, 0xFF, 0xFF}),
         m(1, 1, {16777215})},
        {"threeBytesLittle", {{"length", "3"}}, bytes({0xFF, 0xFF, 0xFF}), m(1, 1, {16777215})},
        {"binary32", {{"type", "2"}}, bytes({0x00, 0x00, 0x20, 0xC0}), m(1, 1, {-2.5})},
        {"binary64",
         {{"type", "2"}, {"length", "8"}},
         bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}),
         m(1, 1, {1.0})},
        {"doubleOfTwoBytes", {{"type", "2"}, {"length", "2"}}, bytes({0xFF, 0xFF}), m(1, 1, {-1})},
        {"rowByRow",
         {{"matrix rows", "2"}, {"matrix cols", "3"}, {"length", "1"}, {"type", "1"}},
         six,
         m(2, 3, {1, 2, 3, 4, 5, 6})},
        {"colByCol",
         {{"matrix rows", "2"},
          {"matrix cols", "3"},
          {"length", "1"},
          {"type", "1"},
          {"elementOrder", "1"}},
         six,
         m(2, 3, {1, 3, 5, 2, 4, 6})},
        {"shortTail", {{"offset", "4"}}, six, m(1, 1, {0x0605})},
        {"pastTheEnd",
         {{"matrix cols", "3"}, {"length", "2"}},
         bytes({1, 0, 2}),
         m(1, 3, {1, 2, 0})},
        {"offsetAtTheEnd", {{"offset", "6"}}, six, std::nullopt},
    };
    for (const NumberCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto samples = runOnce<std::string, Matrix>("FilterBinaryStringToNumber", c.settings,
                                                          "stringIn", "Out", c.record, 2);
        if (c.value)
        {
            ASSERT_EQ(samples.size(), 1u);
            EXPECT_EQ(samples[0].value, *c.value);
            EXPECT_EQ(samples[0].time, 2);
        }
        else
        {
            EXPECT_TRUE(samples.empty());
        }
    }
}

// The opposite direction: a matrix goes in and one string with the input's time comes out, even
// when the matrix is empty.
TEST(BinaryNumberTest, RecordsFromNumbers)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> settings;
        Matrix value;
        std::string record;
    };
    // Integers lose their fraction and then wrap to the byte length: 4660.9 becomes 0x1234, -1
    // becomes FF FF, and 70000 - 65536 = 4464 is 0x1170. Type 2 with a length of one byte writes
    // an integer too, so -2.9 is cut to -2, the byte FE. The defaults write one byte per element,
    // row by row.
    const Case cases[] = {
        {"defaults", {}, m(2, 2, {1, 2, 3, 4}), bytes({1, 2, 3, 4})},
        {"byColumn", {{"elementOrder", "1"}}, m(2, 2, {1, 2, 3, 4}), bytes({1, 3, 2, 4})},
        {"wrapped",
         {{"byteLength", "2"}, {"type", "1"}, {"bigEndian", "1"}},
         m(1, 3, {4660.9, -1, 70000}),
         bytes({0x12, 0x34, 0xFF, 0xFF, 0x11, 0x70})},
        {"binary32",
         {{"byteLength", "4"}, {"type", "2"}, {"bigEndian", "1"}},
         m(1, 1, {1.0}),
         bytes({0x3F, 0x80, 0, 0})},
        {"binary64",
         {{"byteLength", "8"}, {"type", "2"}, {"bigEndian", "1"}},
         m(1, 1, {1.0}),
         bytes({0x3F, 0xF0, 0, 0, 0, 0, 0, 0})},
        {"floatOfOneByte", {{"type", "2"}}, m(1, 1, {-2.9}), bytes({0xFE})},
        {"empty", {}, Matrix(0, 3), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto samples = runOnce<Matrix, std::string>("FilterNumberToBinaryString", c.settings,
                                                          "input", "stringOut", c.value, 3);
        ASSERT_EQ(samples.size(), 1u);
        EXPECT_EQ(samples[0].value, c.record);
        EXPECT_EQ(samples[0].time, 3);
    }
    // runOnce does not hand out its block, so this check of a single property needs its own
    // harness.
    BlockTest::BlockHarness local(Plugin);
    Weft::Core::Filter& made =
        local.getFlow().createFilter("b", "FilterNumberToBinaryString", "TypeConversionInternal",
                                     "1.1.1", Weft::Core::FactoryResolver::Exact);
    // Writing refuses a length of three bytes, although FilterBinaryStringToNumber accepts it for
    // reading.
    EXPECT_ANY_THROW(made.properties().get("byteLength").deSerialize("3"));
}

} // namespace
