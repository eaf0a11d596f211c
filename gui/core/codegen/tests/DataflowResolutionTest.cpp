// The data definitions, states, init and update functions and build files the
// model builder records for the nodes of custom sensor flows that pass its
// checks.
#include "Bench/Testing/CodegenFlow.h"
#include "Bench/Testing/DataDescription.h"

#include "Bench/EmbeddableGroupElement.h"
#include "Bench/FilterElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Bench
{
namespace AST
{
namespace
{

using Primitive::Node;
using Testing::CodegenFlow;
using Testing::describe;

// Source (a float scalar, or the type the help gives) -> S -> T -> output.
struct TypedChain
{
    // The help text is handed to the flow before the blocks are added. S has no input here, so its
    // output type is the one thing that varies between chains.
    explicit TypedChain(const QString& help) : f(help)
    {
        s = f.add("S", "Source");
        t = f.add("T", "Through");
        CodegenFlow::link(s, "out", t, "in");
        f.output(t);
        // "f" is a single float, which fits the 1x1 value that T puts out in these chains.
        f.fusion->setProperty("Format", "f");
    }

    CodegenFlow f;
    FilterElement* s;
    FilterElement* t;
};

// An output pin with several data-ctype entries gets one type that covers them all. The second
// entry, {input:in}, stands for whatever type arrives at pin in, so changing the source's type
// changes the merge.
TEST(DataflowResolutionTest, OutputTypesMergeTheirList)
{
    const QString list = "<filter name='Through'><outputpins><pin dynamicname='out'>"
                         "<data-ctype>int16</data-ctype><data-ctype>{input:in}</data-ctype>"
                         "</pin></outputpins></filter>";
    const struct
    {
        const char* source;
        const char* out;
    } cases[] = {
        {"uint8", "0x22 Vector 1x1"},  // int16 and uint8: signed 16-bit
        {"intq16", "0x44 Vector 1x1"}, // int16 and Q16: float
        {"int32", "0x42 Vector 1x1"},
    };
    for (const auto& c : cases)
    {
        // Two filter elements are joined into one help text, one for Through and one for Source. A
        // new chain is built per row, so no definitions carry over from the row before.
        TypedChain chain(list +
                         "<filter name='Source'><outputpins><pin dynamicname='out'>"
                         "<data-ctype>" +
                         c.source + "</data-ctype></pin></outputpins></filter>");
        // build returns an empty string on success and the error message otherwise. The lookups
        // below need a finished build, hence ASSERT.
        ASSERT_EQ(chain.f.build(), "") << c.source;
        const Node* t = chain.f.dataflow.getNode(chain.t);
        EXPECT_EQ(describe(t->getDataDefinition(chain.t->getOutputPin("out"))), c.out) << c.source;
    }
}

// An input declared {generic} takes the size of the pin it is linked to, and the output then
// follows the input. An input marked as a signal drops type and size, whatever it is linked to.
TEST(DataflowResolutionTest, GenericInputsTakeTheirSource)
{
    CodegenFlow f("<filter name='Through'><inputpins><pin dynamicname='in'>"
                  "<data-size></data-size><vector-size>{generic}</vector-size>"
                  "</pin></inputpins></filter>"
                  "<filter name='Pair'><inputpins><pin dynamicname='b'><signal>true</signal>"
                  "<data-ctype></data-ctype></pin></inputpins></filter>");
    FilterElement* t = f.add("T", "Through");
    FilterElement* p = f.add("P", "Pair");
    f.input("In", t, "in");
    CodegenFlow::link(t, "out", p, "a");
    // Both inputs of P hang on the same 1x3 output, so the difference between them can come only
    // from the help of pin b.
    CodegenFlow::link(t, "out", p, "b");
    f.output(p);
    ASSERT_EQ(f.build(), "");

    const Node* tNode = f.dataflow.getNode(t);
    const Node* pNode = f.dataflow.getNode(p);
    EXPECT_EQ(describe(tNode->getDataDefinition(t->getInputPin("in"))), "0x44 Vector 1x3 v");
    EXPECT_EQ(describe(tNode->getDataDefinition(t->getOutputPin("out"))), "0x44 Vector 1x3");
    EXPECT_EQ(describe(pNode->getDataDefinition(p->getInputPin("b"))), "0x19 Signal 0x0");
    // describe gives only text; this checks the enumerator that code would branch on.
    EXPECT_EQ(pNode->getDataDefinition(p->getInputPin("b")).size.kind, Signal);
}

// An output whose type cannot be found is an error only once something is linked to it. Left open,
// it keeps a definition with type 0x0 and the build passes.
TEST(DataflowResolutionTest, OutputsWithoutTypeCountOnlyWhenUsed)
{
    for (const bool used : {false, true})
    {
        CodegenFlow f;
        FilterElement* t = f.add("T", "Through");
        // The property creates the second pin, so it has to be set before spare is looked up or
        // linked.
        t->setProperty("Outputs", "out,spare");
        f.input("In", t, "in");
        if (!used)
        {
            f.output(t);
            ASSERT_EQ(f.build(), "");
            // What was filled before the failure stays.
            const DataDefinition* spare =
                f.dataflow.getNode(t)->findDataDefinition(t->getOutputPin("spare"));
            // findDataDefinition returns a pointer that is dereferenced next, so a missing entry
            // has to stop the test here.
            ASSERT_NE(spare, nullptr);
            EXPECT_EQ(describe(*spare), "0x0 Scalar 1x1");
            continue;
        }
        FilterElement* p = f.add("P", "Pair");
        CodegenFlow::link(t, "out", p, "a");
        // This link alone turns the harmless open pin into the failure expected below; the message
        // names it as flow, block and pin.
        CodegenFlow::link(t, "spare", p, "b");
        f.output(p);
        EXPECT_EQ(f.build(), "Cannot find data type definition of output pin 'Fusion.T.spare'");
    }
}

// Three ways a block gets its state, in one chain: S through an init function for its self class,
// T from its input's value, and P from a property. A node here has either a state or an init
// function, not both.
TEST(DataflowResolutionTest, StatesAndInitFunctions)
{
    CodegenFlow f("<filter name='Pair'><state-from-property>Gain</state-from-property>"
                  "<state-optional>true</state-optional><self-class>pair_t</self-class></filter>"
                  "<filter name='Through'><state-from-input>in</state-from-input></filter>");
    FilterElement* s = f.add("S", "Stateful");
    FilterElement* t = f.add("T", "Through");
    FilterElement* p = f.add("P", "Pair");
    f.input("In", s, "in");
    CodegenFlow::link(s, "out", t, "in");
    CodegenFlow::link(t, "out", p, "a");
    CodegenFlow::link(t, "out", p, "b");
    f.output(p);
    ASSERT_EQ(f.build(), "");

    // A state from a property wins over the self class.
    const Node* pair = f.dataflow.getNode(p);
    ASSERT_TRUE(pair->state);
    EXPECT_EQ(describe(pair->state->definition), "0x44 Matrix 2x3");
    // Indices are zero-based, so row 1, column 2 is the last of the six values of the 2x3 Gain.
    EXPECT_EQ(pair->state->value(1, 2), 6);
    EXPECT_TRUE(pair->state->optional);
    EXPECT_FALSE(pair->initFunction);

    const Node* through = f.dataflow.getNode(t);
    ASSERT_TRUE(through->state);
    EXPECT_EQ(describe(through->state->definition), "0x44 Vector 1x3 v");
    // The help added above sets state-optional for Pair only, yet a state taken from an input is
    // optional too.
    EXPECT_TRUE(through->state->optional);
    EXPECT_FALSE(through->updateFunctions);

    const Node* stateful = f.dataflow.getNode(s);
    EXPECT_FALSE(stateful->state);
    ASSERT_TRUE(stateful->initFunction);
    const InitFunction& init = *stateful->initFunction;
    EXPECT_EQ(init.kind, InitFunction::SelfClass);
    EXPECT_EQ(init.selfClass, "stateful_t");
    EXPECT_EQ(init.name, "stateful_init");
    ASSERT_EQ(init.arguments.size(), 3u);
    // The rows follow the argument order, which is also the order of the C call: stateful_init in
    // GeneratedCTest.cpp takes gain, history and size after its self pointer.
    const struct
    {
        const char* name;
        const char* symbol;
        bool isBuffer;
        const char* definition;
        // A buffer is only reserved and carries no values, hence 0 for history. The 2x3 Gain
        // carries 6 and the scalar size 1.
        int valueCount;
    } arguments[] = {
        {"Gain", "s_Gain", false, "0x44 Matrix 2x3 v", 6},
        {"history", "s_history", true, "0x44 Vector 1x3", 0},
        {"size", "s_size", false, "0x42 Scalar 1x1", 1},
    };
    for (std::size_t i = 0; i < 3; ++i)
    {
        const InitArgument& argument = init.arguments[i];
        EXPECT_EQ(argument.name, arguments[i].name);
        EXPECT_EQ(argument.symbol, arguments[i].symbol);
        EXPECT_EQ(argument.isBuffer, arguments[i].isBuffer);
        EXPECT_EQ(describe(argument.type, argument.size), arguments[i].definition) << argument.name;
        EXPECT_EQ(argument.value.size(), arguments[i].valueCount) << argument.name;
    }
    // 3 * 2.5, truncated.
    EXPECT_EQ(init.arguments[2].value(0, 0), 7);

    ASSERT_TRUE(stateful->updateFunctions);
    EXPECT_EQ(stateful->updateFunctions->baseName, "");
    ASSERT_EQ(stateful->updateFunctions->functions.size(), 1u);
    const UpdateFunction& update = stateful->updateFunctions->functions[0];
    EXPECT_EQ(update.name, "stateful_update");
    ASSERT_EQ(update.arguments.size(), 2u);
    // Arguments refer to the pin elements themselves, the input first and then the output.
    EXPECT_EQ(update.arguments[0].input, s->getInputPin("in"));
    EXPECT_EQ(update.arguments[1].output, s->getOutputPin("out"));
    EXPECT_FALSE(update.arguments[0].unconnected);
    EXPECT_TRUE(update.hasRequiredInput);
    EXPECT_FALSE(update.someRequiredInputMissing);
}

// An unconnected optional input does not count as missing. Only pin a is fed, so pair_a has its
// required input, while pair_b, whose sole argument is the optional b, has no required input and
// none missing.
TEST(DataflowResolutionTest, UpdateFunctionsSeeOptionalAndUnconnectedPins)
{
    CodegenFlow f("<filter name='Pair'><inputpins><pin dynamicname='b'>"
                  "<optional-data>true</optional-data></pin></inputpins>"
                  "<update-function><name>pair_a</name><inputpin name='a'/><outputpin name='out'/>"
                  "</update-function>"
                  "<update-function><name>pair_b</name><inputpin name='b'/></update-function>"
                  "</filter>");
    FilterElement* p = f.add("P", "Pair");
    f.input("In", p, "a");
    f.output(p);
    ASSERT_EQ(f.build(), "");
    const Node* node = f.dataflow.getNode(p);
    ASSERT_TRUE(node->updateFunctions);
    const auto& functions = node->updateFunctions->functions;
    // The functions keep the order of the help, and the indexing below relies on there being two.
    ASSERT_EQ(functions.size(), 2u);
    EXPECT_EQ(functions[0].name, "pair_a");
    EXPECT_TRUE(functions[0].hasRequiredInput);
    EXPECT_FALSE(functions[0].someRequiredInputMissing);
    EXPECT_EQ(functions[1].name, "pair_b");
    ASSERT_EQ(functions[1].arguments.size(), 1u);
    EXPECT_TRUE(functions[1].arguments[0].optional);
    EXPECT_TRUE(functions[1].arguments[0].unconnected);
    EXPECT_FALSE(functions[1].hasRequiredInput);
    EXPECT_FALSE(functions[1].someRequiredInputMissing);
}

// A C-code block gets generated function names and a wrapper source, while the help of both blocks
// adds to shared lists of headers, objects and macros. GAIN is defined identically by both and
// must be recorded once.
TEST(DataflowResolutionTest, CCodeBlocksAndBuildFiles)
{
    CodegenFlow f("<filter name='CCode'><header-file>filters.h</header-file>"
                  "<object-file>a.o</object-file><object-file>b.o</object-file>"
                  "<macro-definition>GAIN(x) ((x)*2)</macro-definition></filter>"
                  "<filter name='Through'><macro-definition>GAIN(x) ((x)*2)</macro-definition>"
                  "<header-file>through.h</header-file></filter>");
    FilterElement* code = f.add("for", "CCode");
    FilterElement* t = f.add("T", "Through");
    f.input("In", code, "input");
    CodegenFlow::link(code, "output", t, "in");
    f.output(t);
    ASSERT_EQ(f.build(), "");

    const Dataflow& d = f.dataflow;
    const Node* node = d.getNode(code);
    // "for" is a C keyword: the node takes the next name, and so do its files.
    EXPECT_EQ(node->name, "for_0");
    ASSERT_TRUE(node->initFunction);
    EXPECT_EQ(node->initFunction->kind, InitFunction::Generated);
    EXPECT_EQ(node->initFunction->name, "for_0_init");
    EXPECT_TRUE(node->initFunction->arguments.empty());
    ASSERT_TRUE(node->updateFunctions);
    // The base name is the node's name, and the function adds _data_event to it. The update
    // function taken from a block's help, as in the Stateful block, leaves the base name empty.
    EXPECT_EQ(node->updateFunctions->baseName, "for_0");
    ASSERT_EQ(node->updateFunctions->functions.size(), 1u);
    const UpdateFunction& update = node->updateFunctions->functions[0];
    EXPECT_EQ(update.name, "for_0_data_event");
    ASSERT_EQ(update.arguments.size(), 2u);
    EXPECT_EQ(update.arguments[0].input, code->getInputPin("input"));
    EXPECT_FALSE(update.arguments[0].optional);
    EXPECT_EQ(update.arguments[1].output, code->getOutputPin("output"));
    // The output is optional although it is connected: the block's code may decline to set it, as
    // CCodeOutputsOnlyWhenValid in GeneratedCTest.cpp shows.
    EXPECT_TRUE(update.arguments[1].optional);
    EXPECT_FALSE(update.arguments[1].unconnected);
    EXPECT_TRUE(update.hasRequiredInput);

    EXPECT_EQ(d.sources, std::vector<std::string>{"for_0_wrap.c"});
    EXPECT_EQ(d.objects, (std::vector<std::string>{"a.o", "b.o"}));
    // The comparison includes the order: the header of T comes before that of the C-code block
    // feeding it.
    EXPECT_EQ(d.headers, (std::vector<std::string>{"through.h", "filters.h"}));
    ASSERT_EQ(d.macros.size(), 1u);
    // The key is the macro's bare name, without its parameter list; the value keeps the whole
    // definition.
    EXPECT_EQ(d.macros.at("GAIN"), "GAIN(x) ((x)*2)");
    // The flow's name in lower case: Fusion gives fusion.inc.
    EXPECT_EQ(d.includeFile, "fusion.inc");
}

} // namespace
} // namespace AST
} // namespace Bench
