// Update functions and the nodes whose code follows from block metadata
// (element-wise operations, reductions, unary operations, static outputs),
// generated, compiled and run with chosen inputs.
#include "Bench/Testing/SplitFlow.h"

#include "Bench/AST/Dataflow.h"
#include "Bench/FilterElement.h"
#include "Bench/PrimitiveCodeWriter.h"

#include "Util/IndentOutputStream.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Bench
{
namespace
{

using Testing::CodegenFlow;
using Testing::Shape;
using Testing::SplitFlow;

// Appends the parts in the order given. The tests use it to build the record of one call: a
// leading number whose bits tell which Split outputs are present (1 for a, 2 for b), then the
// values of those outputs.
std::vector<double> concat(std::initializer_list<std::vector<double>> parts)
{
    std::vector<double> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Counts up in steps of one: range(9, 11) is 11 to 19, and a count of zero gives an empty list.
std::vector<double> range(int count, double first = 1)
{
    std::vector<double> values;
    for (int k = 0; k < count; ++k)
        values.push_back(first + k);
    return values;
}

// Passed to run() just for the case whose operation names maxf, since the generated code then
// calls a function that has to be defined.
const char* const Operations = "static float maxf(float x, float y) { return x > y ? x : y; }\n";

TEST(OperationNodesTest, ElementWiseOperations)
{
    const struct
    {
        // Input a is filled with 1, 2, 3 and so on, row by row. A b with a single row is applied
        // to each row of a: in the 4 x 3 case the second row 4 5 6 becomes 104 205 306. A b with a
        // single column is applied to each column, so the same row times 10 gives 40 50 60.
        Shape a, b;
        const char* operation; // "name:form"
        std::vector<double> bValues;
        const char* output;
        // Two 2 x 2 inputs are written out element by element, while 3 x 3 inputs get a loop. A
        // smaller b gets one as well, even where the result has just four elements, as the 1 x 1
        // factor shows.
        bool loop; // the node's code loops over i
    } cases[] = {
        {{"a", 2, 2},
         {"b", 2, 2},
         "<operator-name>+</operator-name>",
         {10, 20, 30, 40},
         "1: 11 22 33 44\n",
         false},
        {{"a", 3, 3},
         {"b", 3, 3},
         "<operator-name>-</operator-name>",
         range(9, 11),
         "1: -10 -10 -10 -10 -10 -10 -10 -10 -10\n",
         true},
        {{"a", 4, 3},
         {"b", 1, 3},
         "<operator-name>+</operator-name>",
         {100, 200, 300},
         "1: 101 202 303 104 205 306 107 208 309 110 211 312\n",
         true},
        {{"a", 4, 3},
         {"b", 4, 1},
         "<operator-name>*</operator-name>",
         {1, 10, 100, -1},
         "1: 1 2 3 40 50 60 700 800 900 -10 -11 -12\n",
         true},
        {{"a", 2, 2},
         {"b", 1, 1},
         "<operator-name>*</operator-name>",
         {-2},
         "1: -2 -4 -6 -8\n",
         true},
        {{"a", 2, 2},
         {"b", 2, 2},
         "<function-name>maxf</function-name>",
         {4, 3, 2, 1},
         "1: 4 3 3 4\n",
         false},
        // Shapes the operation cannot combine: no output.
        {{"a", 2, 2}, {"b", 1, 3}, "<operator-name>+</operator-name>", {1, 2, 3}, "0\n", false},
    };
    for (const auto& c : cases)
    {
        const int n = c.a.rows * c.a.cols;
        // The leading 3 marks both a and b as present. This is the longer of the two calls run
        // below, so its size is also the one given to the flow.
        const std::vector<double> call = concat({{3}, range(n), c.bValues});
        // The operation element is pasted into the help text of the Binary block, so the block's
        // code follows from this metadata and not from a named primitive.
        SplitFlow flow({c.a, c.b}, static_cast<int>(call.size()),
                       QString("<filter name='Binary'><binary-wise-op>coeff</binary-wise-op>") +
                           c.operation + "</filter>");
        FilterElement* op = flow.add("Op", "Binary");
        CodegenFlow::link(flow.split, "a", op, "a");
        CodegenFlow::link(flow.split, "b", op, "b");
        flow.output(op, "out", n);
        // An empty string means the build succeeded. ASSERT leaves the whole test, so the
        // remaining cases are not tried after a failed build.
        ASSERT_EQ(flow.build(), "") << c.operation;
        const bool usesMax = std::string(c.operation).find("maxf") != std::string::npos;
        // The run prints one line per call: "1:" and the values when the output is available, "0"
        // when it is not. The second call delivers a alone, and since the operation needs both
        // inputs, each case ends with "0".
        EXPECT_EQ(flow.run({call, concat({{1}, range(n)})}, usesMax ? Operations : ""),
                  c.output + std::string("0\n"))
            << c.a.rows << "x" << c.a.cols << " " << c.b.rows << "x" << c.b.cols;
        const std::string text = flow.text();
        // Cutting at the marker of Op keeps loops in the code before it, such as that of the
        // Split, out of the check. If the marker were absent, substr would throw.
        const std::string node = text.substr(text.find("// compute block 'Op'"));
        // A failed find returns npos, which is larger than any position, so a node without a loop
        // compares as false. A loop that starts after the feedback marker does not count either.
        EXPECT_EQ(node.find("for (i = 0 ;") < node.find("//-- manage feedbacks"), c.loop)
            << c.a.rows << "x" << c.a.cols;
    }
}

TEST(OperationNodesTest, Reductions)
{
    const struct
    {
        const char* kind;
        // The placeholders take the output shape from the pin "in". For a 2 x 3 input holding 1 to
        // 6, "row" gives a 2 x 1 result (1+2+3 = 6, 4+5+6 = 15), "column" a 1 x 3 result (1+4,
        // 2+5, 3+6) and "array" the single sum 21.
        const char* rows;
        const char* cols;
        Shape in;
        const char* output;
    } cases[] = {
        {"row", "{input:in:rows}", "1", {"a", 2, 1}, "1: 1 2\n"},
        {"row", "{input:in:rows}", "1", {"a", 2, 3}, "1: 6 15\n"},
        {"row", "{input:in:rows}", "1", {"a", 1, 1}, "1: 1\n"},
        {"column", "1", "{input:in:cols}", {"a", 2, 1}, "1: 3\n"},
        {"column", "1", "{input:in:cols}", {"a", 2, 3}, "1: 5 7 9\n"},
        {"column", "1", "{input:in:cols}", {"a", 1, 1}, "1: 1\n"},
        {"array", "1", "1", {"a", 2, 1}, "1: 3\n"},
        {"array", "1", "1", {"a", 2, 3}, "1: 21\n"},
        {"array", "1", "1", {"a", 1, 1}, "1: 1\n"},
    };
    for (const auto& c : cases)
    {
        const int n = c.in.rows * c.in.cols;
        // The element count has to agree with the rows and columns given in the help text: one per
        // row, one per column, or one in total.
        const int outputs = std::string(c.kind) == "row"      ? c.in.rows
                            : std::string(c.kind) == "column" ? c.in.cols
                                                              : 1;
        const std::vector<double> call = concat({{1}, range(n)});
        // The three-argument form of arg() replaces the markers in a single pass, so text that has
        // been inserted is not searched for markers again.
        SplitFlow flow({c.in}, static_cast<int>(call.size()),
                       QString("<filter name='Unary'><binary-wise-op>%1</binary-wise-op>"
                               "<operator-name>+</operator-name><outputpins><pin dynamicname='out'>"
                               "<matrix-rows>%2</matrix-rows><matrix-cols>%3</matrix-cols></pin>"
                               "</outputpins></filter>")
                           .arg(c.kind, c.rows, c.cols));
        FilterElement* op = flow.add("Op", "Unary");
        CodegenFlow::link(flow.split, "a", op, "in");
        flow.output(op, "out", outputs);
        ASSERT_EQ(flow.build(), "") << c.kind;
        // The second call still carries values but its leading 0 marks a as absent, so no result
        // may be reported.
        EXPECT_EQ(flow.run({call, concat({{0}, range(n)})}), c.output + std::string("0\n"))
            << c.kind << " " << c.in.rows << "x" << c.in.cols;
    }
}

TEST(OperationNodesTest, UnaryOperations)
{
    const struct
    {
        Shape in;
        const char* operation;
        const char* output;
    } cases[] = {
        {{"a", 1, 3}, "<operator-name>-</operator-name>", "1: -1 -2 -3\n"},
        {{"a", 2, 3}, "<function-name>twice</function-name>", "1: 2 4 6 8 10 12\n"},
    };
    for (const auto& c : cases)
    {
        const int n = c.in.rows * c.in.cols;
        const std::vector<double> call = concat({{1}, range(n)});
        // The output has the shape of the input, hence n elements. An operator is applied as a
        // prefix, a named function is called once per element: twice turns 1 to 6 into 2 to 12.
        SplitFlow flow({c.in}, static_cast<int>(call.size()),
                       QString("<filter name='Unary'><unary-wise-op>true</unary-wise-op>") +
                           c.operation + "</filter>");
        FilterElement* op = flow.add("Op", "Unary");
        CodegenFlow::link(flow.split, "a", op, "in");
        flow.output(op, "out", n);
        ASSERT_EQ(flow.build(), "") << c.operation;
        const bool twice = std::string(c.operation).find("twice") != std::string::npos;
        // The function is defined just for the case that calls it.
        EXPECT_EQ(flow.run({call}, twice ? "static float twice(float x) { return 2 * x; }\n" : ""),
                  c.output)
            << c.operation;
    }
}

TEST(OperationNodesTest, StaticOutputs)
{
    // One value that reads as a number and one that does not.
    for (const char* value : {"2.5", "abc"})
    {
        SplitFlow flow({}, 2,
                       QString("<filter name='Unary'><static-block>true</static-block>"
                               "<outputpins><pin dynamicname='out'><static-value>%1</static-value>"
                               "</pin></outputpins></filter>")
                           .arg(value));
        FilterElement* op = flow.add("Op", "Unary");
        CodegenFlow::link(flow.split, "a", op, "in");
        flow.output(op, "out", 1);
        // The build succeeds for "abc" too; the bad value shows up later, as an #error line in the
        // generated code.
        ASSERT_EQ(flow.build(), "");
        // The first call has no input and the second brings a 7. Both must print 2.5, because a
        // static output depends on neither the presence nor the value of the input. For "abc" the
        // returned text holds the compiler's message instead.
        const std::string output = flow.run({{0, 0}, {1, 7}});
        if (std::string(value) == "2.5")
            EXPECT_EQ(output, "1: 2.5\n1: 2.5\n");
        else
            EXPECT_NE(output.find("error: #error invalid static-value 'abc'"), std::string::npos)
                << output;
    }
}

// An input whose update function computes no node still gets the whole frame.
TEST(OperationNodesTest, UpdateFunctionWithoutNodes)
{
    SplitFlow flow({}, 2);
    FilterElement* op = flow.add("Op", "Unary");
    CodegenFlow::link(flow.split, "a", op, "in");
    flow.output(op, "out", 1);
    ASSERT_EQ(flow.build(), "");
    // A reference into the built model, so clearing the nodes changes what the writer sees below.
    // It must follow the build, which fills the inputs that front() relies on.
    AST::DataInput& input = *flow.f.dataflow.inputs.front();
    input.nodes.clear();
    std::ostringstream text;
    {
        // The inner scope ends the indenting stream before the text is read, so the comparison
        // does not depend on when it passes its characters on.
        Util::IndentOutputStream out(text);
        PrimitiveCodeWriter(flow.f.dataflow, "").writeUpdateFunction(out, input);
    }
    // With no node left, the state struct has no members, yet the counters, the clearing of the
    // state, the copy of the two input values and the feedback section remain. Whitespace counts:
    // the "empty" lines inside the body hold a tab.
    EXPECT_EQ(text.str(), "// availability state of pins\n"
                          "typedef struct Fusion_In_update_state\n"
                          "{\n"
                          "} Fusion_In_update_state;\n"
                          "\n"
                          "// update function for input In\n"
                          "// compatible with: accelerometer\n"
                          "// format: s8@2\n"
                          "int fusion_In_update(Fusion *self, const float* data, float* result, "
                          "uint8_t* result_ok)\n"
                          "{\n"
                          "\tuint32_t i;\n"
                          "\tuint32_t j;\n"
                          "\t\n"
                          "\t// data state of pins\n"
                          "\tFusion_In_update_state has;\n"
                          "\t\n"
                          "\t// initialize\n"
                          "\t*result_ok = 0;\n"
                          "\tmemset(&has, 0, sizeof(has));\n"
                          "\tin_split_in[0] = data[0];\n"
                          "\tin_split_in[1] = data[1];\n"
                          "\thas.in_split_in = 1;\n"
                          "\t\n"
                          "\t\n"
                          "\t//-- manage feedbacks\n"
                          "\t\n"
                          "\treturn 0;\n"
                          "}\n");
}

} // namespace
} // namespace Bench
