// The named primitives, generated into a flow behind a Split block, compiled
// and run call by call: outputs and their availability, memory across calls,
// and the few texts a run cannot show.
#include "Bench/Testing/SplitFlow.h"

#include "Bench/AST/Dataflow.h"
#include "Bench/CodeContext.h"
#include "Bench/FilterElement.h"
#include "Bench/PrimitiveCodeWriter.h"

#include "Util/IndentOutputStream.h"

#include <Poco/Exception.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace Bench
{
namespace
{

using Testing::CodegenFlow;
using Testing::Shape;
using Testing::SplitFlow;
using Calls = std::vector<std::vector<double>>;
using Pairs = std::vector<std::pair<const char*, const char*>>;

// The size of the longest call, its leading availability number included, and at least 2: {{3, 1,
// 5}, {1, 1}} gives 3 and {{0}} gives 2. Shorter calls are allowed beside it.
int widest(const Calls& calls)
{
    std::size_t n = 2;
    for (const auto& call : calls)
        n = std::max(n, call.size());
    return static_cast<int>(n);
}

// The primitive P of the type, its inputs linked from the Split outputs
// (split pin, primitive pin), properties set, its output pin the flow's.
struct PrimitiveFlow
{
    PrimitiveFlow(const char* type, const std::vector<Shape>& shapes, const Pairs& links,
                  const Pairs& properties, const char* out, int outputs, const Calls& calls,
                  const QString& help = QString())
        : flow(shapes, widest(calls), help)
    {
        // The name P is relied on elsewhere: nodeText() searches for it and the expected error
        // messages contain it.
        primitive = flow.add("P", type);
        for (const auto& property : properties)
            primitive->setProperty(property.first, property.second);
        for (const auto& link : links)
            CodegenFlow::link(flow.split, link.first, primitive, link.second);
        flow.output(primitive, out, outputs);
    }

    // The generated code of the primitive alone.
    std::string nodeText() const
    {
        // Takes the text from the marker of P up to the feedback section, so a block written after
        // P would be included. Call it after a successful build; without the marker, substr
        // throws.
        const std::string text = flow.text();
        const std::string::size_type begin = text.find("// compute block 'P'");
        return text.substr(begin, text.find("//-- manage feedbacks") - begin);
    }

    SplitFlow flow;
    FilterElement* primitive;
};

TEST(PrimitiveCatalogueTest, Primitives)
{
    const struct
    {
        const char* type;
        std::vector<Shape> shapes;
        Pairs links;
        // A matrix value is written as rows, columns, then the elements: "1 3 1 2.5 -1" is the 1 x
        // 3 matrix 1 2.5 -1.
        Pairs properties;
        const char* out;
        int outputs;
        // Each call starts with a number whose bits tell which Split outputs are present (1 for a,
        // 2 for b, 4 for c). Values follow for the present ones only, in that order. In Switch,
        // {5, 0, 6} means a = 0 and c = 6 without b, so the false input 6 is chosen; {5, 1, 6}
        // picks the absent b and gives nothing, and {6, 5, 6} lacks the condition.
        Calls calls;
        // One line per call, "0" where the output is not available. For conditions any value other
        // than zero is true, as the 0.5 in the If case shows. ValueIfExist looks at presence
        // alone, so its condition 0 still gives 7 8.
        const char* output;
    } cases[] = {
        // Value first in a Join: set on every call.
        {"Value",
         {{"a", 1, 3}},
         {},
         {{"value", "1 3 1 2.5 -1"}},
         "data",
         3,
         {{0}, {1, 7, 8, 9}},
         "1: 1 2.5 -1\n1: 1 2.5 -1\n"},
        {"If",
         {},
         {{"a", "cond"}, {"b", "data"}},
         {},
         "data",
         1,
         {{3, 1, 5}, {3, 0, 5}, {3, 0.5, 6}, {2, 0, 5}, {1, 1}},
         "1: 5\n0\n1: 6\n0\n0\n"},
        {"Else",
         {},
         {{"a", "!cond"}, {"b", "data"}},
         {},
         "data",
         1,
         {{3, 0, 5}, {3, 1, 5}, {2, 0, 5}, {1, 0}},
         "1: 5\n0\n0\n0\n"},
        {"Switch",
         {},
         {{"a", "cond"}, {"b", "true"}, {"c", "false"}},
         {},
         "data",
         1,
         {{7, 1, 5, 6}, {7, 0, 5, 6}, {5, 0, 6}, {6, 5, 6}, {3, 0, 5}, {5, 1, 6}},
         "1: 5\n1: 6\n1: 6\n0\n0\n0\n"},
        {"ValueIfTrue",
         {},
         {{"a", "cond"}},
         {{"value", "1 2 7 8"}},
         "value",
         2,
         {{1, 1}, {1, 0}, {0}},
         "1: 7 8\n0\n0\n"},
        {"ValueIfExist",
         {},
         {{"a", "cond"}},
         {{"value", "1 2 7 8"}},
         "value",
         2,
         {{1, 0}, {0}},
         "1: 7 8\n0\n"},
        {"ForceValueIfEmpty",
         {{"a", 1, 2}},
         {{"a", "data"}},
         {{"value", "1 2 7 8"}},
         "data",
         2,
         {{1, 3, 4}, {0}},
         "1: 3 4\n1: 7 8\n"},
        {"Exist", {}, {{"a", "data"}}, {}, "value", 1, {{1, 4}, {0}}, "1: 1\n1: 0\n"},
        {"Join",
         {{"a", 1, 2}, {"b", 1, 2}, {"c", 1, 2}},
         {{"a", "data1"}, {"b", "data2"}, {"c", "data3"}},
         {},
         "data",
         2,
         {{7, 1, 2, 3, 4, 5, 6}, {6, 3, 4, 5, 6}, {4, 5, 6}, {0}},
         "1: 1 2\n1: 3 4\n1: 5 6\n0\n"},
        {"Size", {{"a", 4, 3}}, {{"a", "data"}}, {}, "data", 1, {{1}, {0}}, "1: 12\n0\n"},
        {"Rows", {{"a", 4, 3}}, {{"a", "data"}}, {}, "data", 1, {{1}}, "1: 4\n"},
        {"Cols", {{"a", 4, 3}}, {{"a", "data"}}, {}, "data", 1, {{1}}, "1: 3\n"},
        {"RowSlice",
         {{"a", 4, 3}},
         {{"a", "in"}},
         {{"index", "1"}, {"count", "2"}},
         "out",
         6,
         {{1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0}},
         "1: 4 5 6 7 8 9\n0\n"},
        {"RowSlice",
         {{"a", 4, 3}},
         {{"a", "in"}},
         {{"index", "3"}, {"count", "1"}},
         "out",
         3,
         {{1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
         "1: 10 11 12\n"},
        {"ColSlice",
         {{"a", 2, 6}},
         {{"a", "in"}},
         {{"index", "2"}, {"count", "2"}},
         "out",
         4,
         {{1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
         "1: 3 4 9 10\n"},
        {"ColSlice",
         {{"a", 2, 6}},
         {{"a", "in"}},
         {{"index", "2"}, {"count", "3"}},
         "out",
         6,
         {{1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
         "1: 3 4 5 9 10 11\n"},
        {"HConcat",
         {{"a", 2, 1}, {"b", 2, 2}},
         {{"a", "data1"}, {"b", "data2"}},
         {},
         "data",
         6,
         {{3, 1, 2, 3, 4, 5, 6}, {1, 1, 2}},
         "1: 1 3 4 2 5 6\n0\n"},
        {"VConcat",
         {{"a", 1, 2}, {"b", 2, 2}},
         {{"a", "data1"}, {"b", "data2"}},
         {},
         "data",
         6,
         {{3, 1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6}},
         "1: 1 2 3 4 5 6\n0\n"},
        {"Identity",
         {{"a", 2, 3}},
         {{"a", "data"}},
         {},
         "data",
         6,
         {{1, 1, 2, 3, 4, 5, 6}, {0}},
         "1: 1 2 3 4 5 6\n0\n"},
        {"Reshape",
         {{"a", 1, 6}},
         {{"a", "data"}},
         {{"Gain", "2 3 0 0 0 0 0 0"}},
         "data",
         6,
         {{1, 1, 2, 3, 4, 5, 6}},
         "1: 1 2 3 4 5 6\n"},
        {"Reshape",
         {{"a", 2, 3}},
         {{"a", "data"}},
         {{"Gain", "1 6 0 0 0 0 0 0"}},
         "data",
         6,
         {{1, 1, 2, 3, 4, 5, 6}},
         "1: 1 2 3 4 5 6\n"},
    };
    for (const auto& c : cases)
    {
        // Value has no input to link to the Split, so P becomes a Join here and the Value block is
        // added beside it.
        const bool value = std::string(c.type) == "Value";
        PrimitiveFlow primitive(value ? "Join" : c.type, c.shapes, c.links, c.properties, c.out,
                                c.outputs, c.calls);
        if (value)
        {
            // Value feeds the Join the flow outputs, ahead of the Split.
            FilterElement* v = primitive.flow.add("V", "Value");
            v->setProperty("value", c.properties.front().second);
            // Join prefers its first attached input that is available. With Value on data1, the 7
            // 8 9 that the second call sends to data2 must not appear in the output.
            CodegenFlow::link(v, "data", primitive.primitive, "data1");
            CodegenFlow::link(primitive.flow.split, "a", primitive.primitive, "data2");
        }
        // The build has to come after the extra block and links, as it works on the flow as it
        // stands.
        ASSERT_EQ(primitive.flow.build(), "") << c.type;
        EXPECT_EQ(primitive.flow.run(c.calls), c.output) << c.type;
    }
}

// Both data pins take their shape from the property "initial", so the loop has a known size before
// its code is written. The reset pin is optional, which allows the cases that leave it unattached.
// The Binary entry makes the Add block a plain sum.
const QString FeedbackHelp =
    "<filter name='Feedback'><feedback-input>data</feedback-input>"
    "<state-from-input>data</state-from-input><inputpins>"
    "<pin dynamicname='data'><data-ctype>float</data-ctype><matrix-rows>{property:initial:rows}"
    "</matrix-rows><matrix-cols>{property:initial:cols}</matrix-cols></pin><pin "
    "dynamicname='reset'><data-ctype>{generic}</data-ctype><data-size>{generic}</data-size>"
    "<optional-data>true</optional-data></pin></inputpins><outputpins><pin dynamicname='data'>"
    "<data-ctype>float</data-ctype><matrix-rows>{property:initial:rows}</matrix-rows>"
    "<matrix-cols>{property:initial:cols}</matrix-cols></pin></outputpins></filter>"
    "<filter name='Binary'><binary-wise-op>coeff</binary-wise-op><operator-name>+</operator-name>"
    "</filter>";

// Feedback, Delay and Reemit with the Split's "b" as their reset, or
// without reset. Feedback closes a loop: Add = Feedback + a, fed back.
TEST(PrimitiveCatalogueTest, MemoryAcrossCalls)
{
    // Feedback starts from 10: 10+1 = 11, then 11+2 = 13. In the third call a reset of 1 goes back
    // to 10, giving 11, while without reset the sum goes on to 14. A call without input prints "0"
    // and also returns the memory to 10, so the next 5 gives 15. A reset input of 0 does not
    // reset: 15+1 = 16.
    const struct
    {
        const char* type;
        bool reset;
        // Delay gives the input of the previous call. A reset drops the stored 3 but keeps the 4
        // that arrives with it, which comes out one call later. Reemit repeats the last input
        // while none arrives; a reset alone makes it forget, yet a 5 arriving together with a
        // reset is passed on.
        Calls calls;
        const char* output;
    } cases[] = {
        {"Feedback",
         true,
         {{1, 1}, {1, 2}, {3, 1, 1}, {0}, {1, 5}, {3, 1, 0}},
         "1: 11\n1: 13\n1: 11\n0\n1: 15\n1: 16\n"},
        {"Feedback",
         false,
         {{1, 1}, {1, 2}, {3, 1, 1}, {0}, {1, 5}},
         "1: 11\n1: 13\n1: 14\n0\n1: 15\n"},
        {"Delay",
         true,
         {{1, 1}, {1, 2}, {0}, {0}, {1, 3}, {3, 4, 1}, {0}},
         "0\n1: 1\n1: 2\n0\n0\n0\n1: 4\n"},
        {"Delay",
         false,
         {{1, 1}, {1, 2}, {0}, {0}, {1, 3}, {3, 4, 1}, {0}},
         "0\n1: 1\n1: 2\n0\n0\n1: 3\n1: 4\n"},
        {"Reemit",
         true,
         {{1, 1}, {0}, {1, 2}, {2, 1}, {0}, {3, 5, 1}},
         "1: 1\n1: 1\n1: 2\n0\n0\n1: 5\n"},
        {"Reemit", false, {{1, 1}, {0}, {1, 2}, {2, 1}, {0}}, "1: 1\n1: 1\n1: 2\n1: 2\n1: 2\n"},
    };
    for (const auto& c : cases)
    {
        const bool feedback = std::string(c.type) == "Feedback";
        SplitFlow flow({}, widest(c.calls), FeedbackHelp);
        FilterElement* memory = flow.add("M", c.type);
        if (feedback)
        {
            // These two properties name the pins that the links below refer to.
            memory->setProperty("Inputs", "data,reset");
            memory->setProperty("Outputs", "data");
            // A 1 x 1 matrix holding 10, the value the first sum starts from.
            memory->setProperty("initial", "1 1 10");
            if (c.reset)
                CodegenFlow::link(flow.split, "b", memory, "reset");
            FilterElement* add = flow.add("Add", "Binary");
            CodegenFlow::link(memory, "data", add, "a");
            CodegenFlow::link(flow.split, "a", add, "b");
            // Closes the loop. The flow's output is the sum and not the memory, so each printed
            // value already includes the input of its own call.
            CodegenFlow::link(add, "out", memory, "data");
            flow.output(add, "out", 1);
        }
        else
        {
            if (c.reset)
                CodegenFlow::link(flow.split, "b", memory, "reset");
            CodegenFlow::link(flow.split, "a", memory, "data");
            flow.output(memory, "data", 1);
        }
        ASSERT_EQ(flow.build(), "") << c.type;
        EXPECT_EQ(flow.run(c.calls), c.output) << c.type << (c.reset ? " with reset" : "");
        const bool skipped =
            flow.text().find("// @skipped input 'reset' (not attached)\n") != std::string::npos;
        // Compared both ways: the note has to be there when reset is unattached and must be
        // missing when it is linked.
        EXPECT_EQ(skipped, !c.reset) << c.type;
    }
}

// The search resumes one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa". An empty part would match at each position, the end included.
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(PrimitiveCatalogueTest, JoinChainsItsInputs)
{
    // The single call only sets the size of the input; the test reads the generated text and runs
    // nothing.
    PrimitiveFlow join("Join", {}, {{"a", "data1"}, {"b", "data2"}, {"c", "data3"}}, {}, "data", 1,
                       {{0}});
    ASSERT_EQ(join.flow.build(), "");
    const std::string text = join.nodeText();
    // The leading tab keeps the two counts apart, because the "if (" of an "else if (" follows a
    // space. One "if" and two "else if" for three inputs mean that at most one input is copied,
    // the first available.
    EXPECT_EQ(occurrences(text, "\tif ("), 1u) << text;
    EXPECT_EQ(occurrences(text, "\telse if ("), 2u) << text;
}

TEST(PrimitiveCatalogueTest, SlicesOutsideTheirInput)
{
    const struct
    {
        const char* type;
        std::vector<Shape> shapes;
        Pairs links;
        Pairs properties;
        // Overrides the output shape where the properties alone would not lead to the wanted
        // error. The empty RowSlice gets one output row despite its count of 0. HConcat gets two
        // columns although its inputs have 1 + 2 = 3, so the second one does not fit.
        QString help;
        int outputs;
        // The range errors follow from index plus count: rows 3 + 2 = 5 exceed the 4 available,
        // and columns 5 + 2 = 7 exceed 6.
        const char* error;
    } cases[] = {
        {"RowSlice",
         {{"a", 4, 3}},
         {{"a", "in"}},
         {{"index", "1"}, {"count", "0"}},
         "<filter name='RowSlice'><outputpins><pin dynamicname='out'><matrix-rows>1</matrix-rows>"
         "</pin></outputpins></filter>",
         3,
         "#error [illegal-arguments] output slice is empty!\n"},
        {"RowSlice",
         {{"a", 4, 3}},
         {{"a", "in"}},
         {{"index", "3"}, {"count", "2"}},
         "",
         6,
         "#error [out-of-range] slice outside input\n"},
        {"ColSlice",
         {{"a", 2, 6}},
         {{"a", "in"}},
         {{"index", "5"}, {"count", "2"}},
         "",
         4,
         "#error [out-of-range] slice outside input\n"},
        {"HConcat",
         {{"a", 2, 1}, {"b", 2, 2}},
         {{"a", "data1"}, {"b", "data2"}},
         {},
         "<filter name='HConcat'><outputpins><pin dynamicname='data'><matrix-cols>2</matrix-cols>"
         "</pin></outputpins></filter>",
         4,
         "#error [out-of-range] slice outside input\n"},
    };
    for (const auto& c : cases)
    {
        const char* out = std::string(c.type) == "HConcat" ? "data" : "out";
        PrimitiveFlow slice(c.type, c.shapes, c.links, c.properties, out, c.outputs, {{1}}, c.help);
        // A bad slice does not fail the build. It becomes an #error line in the node's code, which
        // the compiler reports when the flow is run.
        ASSERT_EQ(slice.flow.build(), "") << c.type;
        const std::string text = slice.nodeText();
        // Exactly one message, even for HConcat, where the first input fits and just the second is
        // out of range.
        EXPECT_EQ(occurrences(text, c.error), 1u) << text;
        EXPECT_NE(slice.flow.run({{1}}).find(std::string("error: ") + c.error), std::string::npos)
            << c.type;
    }
    // Outside the input: no element is read.
    PrimitiveFlow slice("RowSlice", {{"a", 4, 3}}, {{"a", "in"}}, {{"index", "3"}, {"count", "2"}},
                        "out", 6, {{1}});
    ASSERT_EQ(slice.flow.build(), "");
    // The input array is named after block and pin, so this prefix would show up with any element
    // access to it.
    EXPECT_EQ(slice.nodeText().find("in_p_in["), std::string::npos) << slice.nodeText();
}

TEST(PrimitiveCatalogueTest, UnknownNamesAreMissing)
{
    SplitFlow flow({}, 2);
    // Type names are case-sensitive: "value" is not the primitive "Value", so the block has no
    // implementation.
    FilterElement* v = flow.add("V", "value");
    FilterElement* join = flow.add("J", "Join");
    CodegenFlow::link(v, "data", join, "data1");
    CodegenFlow::link(flow.split, "a", join, "data2");
    flow.output(join, "data", 1);
    ASSERT_EQ(flow.build(), "");
    const std::string text = flow.text();
    // The message names the block and not its type, and stands on a line of its own within the
    // update function.
    EXPECT_NE(text.find("\n\t#error missing impl of block 'V'\n"), std::string::npos) << text;
    EXPECT_NE(flow.run({{0}}).find("error: #error missing impl of block 'V'"), std::string::npos);
}

// Returns the exception's display text, which is its name followed by the message, as in "Illegal
// state: ...". A run that does not throw gives "no failure", so a missing exception fails the
// comparison. Exceptions of other kinds pass through.
std::string failure(const std::function<void()>& run)
{
    try
    {
        run();
    }
    catch (const Poco::Exception& e)
    {
        return e.displayText();
    }
    return "no failure";
}

// What the model cannot give stops the generation: an input without data,
// a property of a disabled block.
TEST(PrimitiveCatalogueTest, ModelErrorsStopTheWriter)
{
    // Declared outside the inner scope because both halves of the test use it and the node
    // contexts receive its address.
    FunctionContext function;
    function.self = CVariable(AST::DataType(), "self");
    {
        // One project at a time: each loads the test plug-in.
        PrimitiveFlow join("Join", {}, {{"a", "data1"}}, {}, "data", 1, {{0}});
        ASSERT_EQ(join.flow.build(), "");
        const NodeContext context(&function, join.flow.f.dataflow.getNode(join.primitive));
        // Only data1 is linked. Asking for another input by requiredInput or inputDefinition
        // throws with the full path of the pin, while optionalInput answers with a result marked
        // as not valid.
        EXPECT_EQ(failure([&] { context.requiredInput("data3"); }),
                  "Illegal state: Not attached input pin 'Fusion.P.data3'");
        EXPECT_EQ(failure([&] { context.inputDefinition("data2"); }),
                  "Illegal state: Not attached input pin 'Fusion.P.data2'");
        EXPECT_FALSE(context.optionalInput("data3").valid);
    }

    PrimitiveFlow slice("RowSlice", {{"a", 4, 3}}, {{"a", "in"}}, {}, "out", 3, {{0}});
    ASSERT_EQ(slice.flow.build(), "");
    // Disabled only after the build, so the model still contains the node and the failure arises
    // while its code is written.
    slice.primitive->disable();
    const AST::Dataflow& model = slice.flow.f.dataflow;
    // A plain pointer to an input that the model owns; slice has to stay alive for as long as the
    // context is used.
    function.input = model.inputs.front().get();
    std::ostringstream text;
    Util::IndentOutputStream out(text);
    EXPECT_EQ(failure(
                  [&]
                  {
                      PrimitiveCodeWriter(model, "").writeNodeUpdate(
                          out, NodeContext(&function, model.getNode(slice.primitive)));
                  }),
              "Illegal state: Cannot get property 'index' (not enabled)");
}

} // namespace
} // namespace Bench
