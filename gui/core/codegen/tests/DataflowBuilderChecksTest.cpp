// The checks of the model builder, one small custom sensor flow per case:
// what the firmware cannot run is refused with a message naming the element.
#include "Bench/Testing/CodegenFlow.h"

#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/Testing/CodegenProject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace Bench
{
namespace AST
{
namespace
{

using Testing::CodegenFlow;
using Testing::CodegenProject;

// Sensor -> In -> T (Through) -> output: builds.
void chain(CodegenFlow& f)
{
    // The block name T and the pin names in and out come back in expected texts such as
    // 'Fusion.T.out', so renaming one here changes several rows of the table.
    FilterElement* t = f.add("T", "Through");
    f.input("In", t, "in");
    f.output(t);
}

// Sensor -> In -> S (Stateful) -> output.
void statefulChain(CodegenFlow& f)
{
    // Stateful is the type whose help the constant and init-function rows alter, and the
    // init-function refusal names this block as 'Fusion.S'.
    FilterElement* s = f.add("S", "Stateful");
    f.input("In", s, "in");
    f.output(s);
}

// Each row gets its own flow, so rows do not influence each other and can be added in any
// position. The first row is the control: a plain chain that has to build without a refusal.
TEST(DataflowBuilderChecksTest, RefusesWhatTheFirmwareCannotRun)
{
    // Rows are filled by position, so a new field has to be given at the same place in each row.
    const struct
    {
        const char* what;
        // Help text handed to the CodegenFlow constructor. A fragment names a block type and the
        // entries that differ for this row, as in producer set to no for Source.
        QString help;
        // Wires the flow before it is built. A std::function takes both the named helpers such as
        // chain and the lambdas written in the rows.
        std::function<void(CodegenFlow&)> make;
        // The whole text build() has to return, not a part of it. Only {plugin} and {document} are
        // filled in before the comparison; {input:in:size} in the size condition row is literal
        // text of the refusal.
        std::string message;
    } cases[] = {
        {"a chain", "", chain, ""},
        {"no exported output", "",
         [](CodegenFlow& f) { f.input("In", f.add("T", "Through"), "in"); },
         "Cannot found the output data of custom sensor flow 'Fusion'"},
        {"output not wired", "",
         [](CodegenFlow& f)
         {
             f.input("In", f.add("T", "Through"), "in");
             // The output pin exists but nothing is linked to it, which gives another refusal than
             // the row above, where the flow has no output pin at all. The text quotes the pin's
             // name, 'Out'.
             f.fusion->createOutputPin("Out");
         },
         "Missing data-flow for output data of custom sensor flow 'Fusion': link the block that "
         "gives the result to its output 'Out'"},
        {"nothing in the flow", "",
         [](CodegenFlow& f)
         {
             // Both pins exist without a block between them. The refusal quotes their names in its
             // advice, while the next row, with no input pin to quote, tells the user to drag one
             // in.
             f.fusion->createInputPin("Sensor#1");
             f.fusion->createOutputPin("Emulated");
         },
         "Missing data-flow for output data of custom sensor flow 'Fusion': it holds no block. Put "
         "embeddable blocks in it (their help says which run embedded), feed them from its input "
         "'Sensor#1' and link the block that gives the result to its output 'Emulated'"},
        {"nothing in the flow, not even an input", "",
         [](CodegenFlow& f) { f.fusion->createOutputPin("Emulated"); },
         "Missing data-flow for output data of custom sensor flow 'Fusion': it holds no block. Put "
         "embeddable blocks in it (their help says which run embedded), feed them from its input "
         "(drag an 'Export input pin' from the Pool) and link the block that gives the result to "
         "its output 'Emulated'"},
        {"input not attached", "",
         [](CodegenFlow& f)
         {
             FilterElement* t = f.add("T", "Through");
             // The last argument false leaves the flow's input pin without a sensor. The other
             // rows that omit it get the sensor 'Acc' attached.
             f.input("In", t, "in", false);
             f.output(t);
         },
         "input pin 'In' is not attached"},
        {"input attached to a block", "",
         [](CodegenFlow& f)
         {
             FilterElement* t = f.add("T", "Through");
             // The Source block stands outside the flow and is linked to the input pin returned by
             // f.input, so the pin is attached, but to neither a sensor nor another flow. That is
             // why the refusal is longer than in the row above.
             CodegenProject::link(f.addOutside("Src", "Source")->getOutputPin("out"),
                                  f.input("In", t, "in", false));
             f.output(t);
         },
         "input pin 'In' is not attached to a compatible element (should be a sensor or "
         "another custom sensor flow)"},
        {"one sensor on two inputs", "",
         [](CodegenFlow& f)
         {
             FilterElement* p = f.add("P", "Pair");
             // Both inputs are attached to the same default sensor 'Acc', and the second
             // attachment is refused. Pair is used because it has two input pins, so each flow
             // input feeds a pin of its own.
             f.input("In", p, "a");
             f.input("In2", p, "b");
             f.output(p);
         },
         "custom sensor flow 'Fusion' already attached to block 'Acc'"},
        {"two flows feeding each other", "",
         [](CodegenFlow& f)
         {
             FilterElement* t = f.add("T", "Through");
             // Left unattached here because its source, the output of the second flow, does not
             // exist yet. It is linked further down.
             InputPinElement* in = f.input("In", t, "in", false);
             f.output(t);
             // The second flow holds one Through block, so that data can pass from its input to
             // its output and the cycle runs Fusion, Other, Fusion.
             EmbeddableGroupElement* other = f.project.flow()->createEmbeddableGroup("Other");
             FilterElement* u = f.project.add(other, "U", "Through");
             InputPinElement* otherIn =
                 CodegenProject::exportInput(other, "In", u->getInputPin("in"));
             CodegenProject::link(CodegenProject::exportOutput(other, u->getOutputPin("out")), in);
             // Closes the cycle. The first output pin of Fusion is the one made by f.output(t), so
             // that call has to come earlier.
             CodegenProject::link(f.fusion->getOutputPins().first(), otherIn);
         },
         "custom sensor flow 'Fusion' cannot be attached to it-self"},
        {"loop without feedback", "",
         [](CodegenFlow& f)
         {
             FilterElement* a = f.add("A", "Pair");
             FilterElement* b = f.add("B", "Through");
             f.input("In", a, "a");
             // A feeds B and B feeds the second input of A. All the pins are wired and B reaches
             // the output, so the missing Feedback block is what remains to be refused.
             CodegenFlow::link(a, "out", b, "in");
             CodegenFlow::link(b, "out", a, "b");
             f.output(b);
         },
         "Cannot manage data-flow loops from custom sensor flow 'Fusion' without a 'Feedback' "
         "block"},
        {"unused loop without feedback", "",
         [](CodegenFlow& f)
         {
             // The chain gives the flow a valid output, so the loop of A and B leads nowhere. It
             // is refused all the same and not just dropped as unused blocks.
             chain(f);
             FilterElement* a = f.add("A", "Pair");
             FilterElement* b = f.add("B", "Through");
             // The Source fills the pin of A that the loop does not feed, which keeps the required
             // pin refusal out of this case.
             CodegenFlow::link(f.add("S", "Source"), "out", a, "a");
             CodegenFlow::link(a, "out", b, "in");
             CodegenFlow::link(b, "out", a, "b");
         },
         "Cannot manage data-flow loops from custom sensor flow 'Fusion' without a 'Feedback' "
         "block"},
        {"required pin", "",
         [](CodegenFlow& f)
         {
             FilterElement* p = f.add("P", "Pair");
             // Only pin a of the Pair is fed. The refusal gives the open pin by its path of flow,
             // block and pin: 'Fusion.P.b'.
             f.input("In", p, "a");
             f.output(p);
         },
         "Missing data-flow before input pin 'Fusion.P.b' (required input pin)"},
        {"non-producer without input", "<filter name='Source'><producer>no</producer></filter>",
         [](CodegenFlow& f)
         {
             chain(f);
             // S has no input link, which is accepted in other rows where Source is a producer.
             // The help of this row takes that away, so S now lacks data.
             CodegenFlow::link(f.add("S", "Source"), "out", f.add("U", "Sink"), "in");
         },
         "Missing data-flow before block 'S'"},
        {"feedback input named wrong",
         "<filter name='Feedback'><feedback-input>back</feedback-input></filter>",
         [](CodegenFlow& f)
         {
             FilterElement* b = f.add("B", "Feedback");
             f.input("In", b, "in");
             // B feeds its own loop pin, which is a proper feedback loop. The refusal therefore
             // comes from the help, which names the feedback input back and not loop.
             CodegenFlow::link(b, "out", b, "loop");
             f.output(b);
         },
         "Missing definition of feedback input"},
        {"feedback not in a loop", "",
         [](CodegenFlow& f)
         {
             FilterElement* b = f.add("B", "Feedback");
             f.input("In", b, "in");
             // The loop pin is fed, but by a Source that takes nothing from B, so no path leads
             // from the output of B back to it.
             CodegenFlow::link(f.add("S", "Source"), "out", b, "loop");
             f.output(b);
         },
         "No detected loop around feedback block 'B'"},
        {"feedback fed from a data input", "",
         [](CodegenFlow& f)
         {
             FilterElement* b = f.add("B", "Feedback");
             CodegenFlow::link(f.add("S", "Source"), "out", b, "in");
             // The same refusal with the roles swapped: the sensor goes straight into the loop pin
             // and the Source into the normal one. A flow input cannot close a loop either.
             f.input("In", b, "loop");
             f.output(b);
         },
         "No detected loop around feedback block 'B'"},
        {"not reaching the output", "",
         [](CodegenFlow& f)
         {
             FilterElement* t = f.add("T", "Through");
             f.input("In", t, "in");
             // The output is taken from S, so T receives sensor data that goes nowhere. T is fed
             // directly by a flow input and is refused, whereas a block hanging off another block
             // is dropped with a warning.
             f.output(f.add("S", "Source"));
         },
         "Cannot create data-flow from block 'Fusion.T' (cannot reach output of custom sensor "
         "flow 'Fusion')"},
        {"non-embeddable block", "<filter name='Through'><embeddable>0</embeddable></filter>",
         chain,
         "Cannot generate code from data-flow with non embeddable block 'T': its type Through "
         "(plug-in {plugin}) is not marked embeddable in {document}; it runs on the desktop only. "
         "Take it out of the custom sensor flow, or use blocks whose help says they run "
         "embedded"},
        {"incompatible input size",
         "<filter name='Through'><inputpins><pin dynamicname='in'><data-size>fixed</data-size>"
         "<scalar>true</scalar></pin></inputpins></filter>",
         chain,
         "Incompatible data size of input pin 'Fusion.T.in' (expected size 1x1, got 1x3 from block "
         "'Acc')"},
        {"incompatible edge size",
         "<filter name='Through'><inputpins><pin dynamicname='in'><data-size>fixed</data-size>"
         "<vector-size>4</vector-size></pin></inputpins></filter>",
         [](CodegenFlow& f)
         {
             FilterElement* t = f.add("T", "Through");
             // The data comes from a block inside the flow, so the refusal names the output pin
             // 'Fusion.S.out'. In the row above it comes from the sensor and the refusal names
             // 'Acc'.
             CodegenFlow::link(f.add("S", "Source"), "out", t, "in");
             f.output(t);
         },
         "Incompatible data size on input pin 'Fusion.T.in' (expected size 1x4, got 1x1 from "
         "output "
         "pin 'Fusion.S.out')"},
        {"incompatible output size", "",
         [](CodegenFlow& f)
         {
             chain(f);
             // Format 'f' makes the flow expect 1x1, while T passes on the 1x3 of the sensor. The
             // same chain builds when the Format is left alone, as the first row shows.
             f.fusion->setProperty("Format", "f");
         },
         "Incompatible output data size of custom sensor flow 'Fusion' (expected size 1x1 from its "
         "Format 'f', got 1x3 from output pin 'Fusion.T.out')"},
        {"size condition",
         "<filter name='Through'><data-size-condition>{input:in:size} \t== 4"
         "</data-size-condition></filter>",
         chain,
         "Incompatible data size on block 'Fusion.T' (expected condition: {input:in:size}==4)"},
        {"constant without value",
         "<filter name='Stateful'><constant name='size'><value></value></constant></filter>",
         statefulChain, "Missing value for constant parameter 'size'"},
        {"self class without init function",
         "<filter name='Stateful'><init-function><name></name></init-function></filter>",
         statefulChain, "missing init-function definition of block 'Fusion.S'"},
        {"macro with two texts",
         "<filter name='Through'><macro-definition>GAIN(x) ((x)*2)</macro-definition></filter>"
         "<filter name='Pair'><macro-definition>GAIN(x) ((x)*3)</macro-definition></filter>",
         [](CodegenFlow& f)
         {
             FilterElement* t = f.add("T", "Through");
             FilterElement* p = f.add("P", "Pair");
             f.input("In", t, "in");
             // T feeds both pins of P, so both blocks take part in the flow and both definitions
             // of GAIN are met. The refusal quotes the text of T, ((x)*2), the one already known
             // when P brings ((x)*3).
             CodegenFlow::link(t, "out", p, "a");
             CodegenFlow::link(t, "out", p, "b");
             f.output(p);
         },
         "already exist a definition of macro 'GAIN': GAIN(x) ((x)*2)"},
        {"macro without name",
         "<filter name='Through'><macro-definition>(x) 1</macro-definition></filter>", chain,
         "syntax error from macro definition '(x) 1'"},
        {"macro of one word",
         "<filter name='Through'><macro-definition>GAIN</macro-definition></filter>", chain,
         "syntax error from macro definition 'GAIN'"},
        {"used output without type",
         "<filter name='Through'><outputpins><pin dynamicname='out'><data-ctype></data-ctype>"
         "</pin></outputpins></filter>",
         chain, "Cannot find data type definition of output pin 'Fusion.T.out'"},
    };
    for (const auto& c : cases)
    {
        CodegenFlow flow(c.help);
        c.make(flow);
        // The refusals name the test plug-in and its help document.
        std::string message = c.message;
        // The plug-in is found by the block type it offers, not by its name, since the name is
        // part of what gets filled into the message. With several matches the last one would be
        // kept.
        const PluginElement* plugin = nullptr;
        for (const PluginElement* each : flow.project.project()->getFilterPlugins())
            if (each->findFactory("Through"))
                plugin = each;
        // The pointer is used right below, so a missing plug-in ends the test here, including the
        // rows still to come.
        ASSERT_NE(nullptr, plugin);
        // The braced list needs both pairs to have the same type, so the two getters have to
        // return the same string type. The first member is a plain C string, which is what strlen
        // needs below.
        for (const auto& [field, value] :
             {std::make_pair("{plugin}", plugin->getDisplayName()),
              std::make_pair("{document}", plugin->getHelpDocumentPath())})
        {
            // Replaces the first occurrence only, which is enough as no message holds a
            // placeholder twice. Messages without one pass through unchanged.
            const std::size_t at = message.find(field);
            if (at != std::string::npos)
                message.replace(at, std::strlen(field), value.toStdString());
        }
        // A mismatch does not stop the loop, so one run reports all the rows that differ, each
        // marked by its what text.
        EXPECT_EQ(flow.build(), message) << c.what;
    }
}

} // namespace
} // namespace AST
} // namespace Bench
