// The primitives of the firmware's block library whose code the generator
// writes itself, chosen by the exact name of the block's factory.
#include "NodeWriters.h"

#include "Bench/AST/Edge.h"
#include "Bench/AST/Node.h"
#include "Bench/CWriter.h"
#include "Bench/CodeContext.h"
#include "Bench/FactoryElement.h"
#include "Bench/ObjectToString.h"
#include "Bench/PinManagerElement.h"
#include "Bench/PropertyElement.h"
#include "Bench/PropertyReading.h"
#include "Bench/RealOutputPinElement.h"

#include "Util/IndentBlock.h"
#include "Util/IndentOutputStream.h"

#include <functional>
#include <map>
#include <vector>

namespace Bench
{

namespace
{

using Out = Util::IndentOutputStream;

std::string condition(const CVariable& v)
{
    return toText(CCondition{v});
}

CvxMatrixXd property(const NodeContext& c, const char* name)
{
    return getPropertyMatrix(c.node->element->getProperty(name));
}

// Writes one copy for each target variable of the pin, and no copy if there are none. The source's
// availability is not tested here, so callers open the matching if block first.
void copyToOutputs(Out& out, const NodeContext& c, const char* pin, const CVariable& source)
{
    std::vector<CVariable> targets;
    c.outputs(targets, out, pin);
    for (const CVariable& t : targets)
        writeCopy(out, {t, source});
}

void assignToOutputs(Out& out, const NodeContext& c, const char* pin, const CvxMatrixXd& value)
{
    std::vector<CVariable> targets;
    c.outputs(targets, out, pin);
    for (const CVariable& t : targets)
        writeConstantAssignment(out, {t, value});
}

void value(Out& out, const NodeContext& c)
{
    assignToOutputs(out, c, "data", property(c, "value"));
}

// With test set, the value is emitted when cond is true; otherwise it is enough that cond has
// data, even if that data is false.
void valueIf(Out& out, const NodeContext& c, bool test)
{
    const CVariable cond = c.requiredInput("cond");
    const CvxMatrixXd v = property(c, "value");
    Util::IfBlock block(out, test ? condition(cond) : available(cond), true);
    assignToOutputs(out, c, "value", v);
}

void forceValueIfEmpty(Out& out, const NodeContext& c)
{
    const CVariable data = c.requiredInput("data");
    const CvxMatrixXd v = property(c, "value");
    {
        // The inner scope ends this block before the else block starts, so that the generated else
        // follows its if directly.
        Util::IfBlock block(out, available(data), true);
        copyToOutputs(out, c, "data", data);
    }
    Util::ElseBlock otherwise(out);
    assignToOutputs(out, c, "data", v);
}

// The assignment stands outside any if, so the output is written also when data is missing and
// then tells exactly that.
void exist(Out& out, const NodeContext& c)
{
    const CVariable data = c.requiredInput("data");
    std::vector<CVariable> targets;
    c.outputs(targets, out, "value");
    for (const CVariable& t : targets)
        writeElement(out, CElement(t, 0)) << " = " << available(data) << ";" << std::endl;
}

void ifPrimitive(Out& out, const NodeContext& c)
{
    const CVariable cond = c.requiredInput("cond");
    const CVariable data = c.requiredInput("data");
    Util::IfBlock block(out, available(data) + " && " + condition(cond), true);
    copyToOutputs(out, c, "data", data);
}

void elsePrimitive(Out& out, const NodeContext& c)
{
    const CVariable cond = c.requiredInput("!cond");
    const CVariable data = c.requiredInput("data");
    // Negates only the value of cond and still asks for its availability. Without data on cond
    // nothing is emitted, instead of taking the missing condition for a false one.
    Util::IfBlock block(out,
                        available(data) + " && " + available(cond) + " && !(" +
                            toText(CElement(cond, 0)) + ")",
                        true);
    copyToOutputs(out, c, "data", data);
}

void switchPrimitive(Out& out, const NodeContext& c)
{
    const CVariable cond = c.requiredInput("cond");
    const CVariable whenTrue = c.requiredInput("true");
    const CVariable whenFalse = c.requiredInput("false");
    Util::IfBlock known(out, available(cond), true);
    {
        // The blocks close in reverse order at the end of this scope, while known stays open. The
        // else that follows therefore belongs to the test of the value, and an unavailable cond
        // emits nothing. If the chosen input has no data, the other one is not used in its place.
        Util::IfBlock test(out, toText(CElement(cond, 0)), true);
        Util::IfBlock block(out, available(whenTrue), true);
        copyToOutputs(out, c, "data", whenTrue);
    }
    Util::ElseBlock otherwise(out);
    Util::IfBlock block(out, available(whenFalse), true);
    copyToOutputs(out, c, "data", whenFalse);
}

// Forgets the stored value while "reset" is true.
void writeReset(Out& out, const NodeContext& c, const CVariable& state)
{
    // An unattached reset is allowed and leaves just a remark in the generated code.
    const CVariable reset = c.optionalInput("reset");
    if (!reset.valid)
        out << "// @skipped input 'reset' (not attached)" << std::endl;
    else
    {
        Util::IfBlock block(out, condition(reset), true);
        writeAvailabilityAssignment(out, {state, false});
    }
    out << std::endl;
}

// Marks the state as empty after copying it, so a stored value is emitted once. The if block is
// the last thing written and is closed on return, which lets feedback attach an else to it.
void emitStored(Out& out, const NodeContext& c, const CVariable& state)
{
    Util::IfBlock block(out, available(state), true);
    copyToOutputs(out, c, "data", state);
    writeAvailabilityAssignment(out, {state, false});
}

void store(Out& out, const CVariable& state, const CVariable& data)
{
    Util::IfBlock block(out, available(data), true);
    writeCopy(out, {state, data});
    writeAvailabilityAssignment(out, {state, true});
}

// Emits the stored value, or the "initial" property when there is none, which is the case at the
// start of a loop or after a reset. The else block must follow emitStored without other output in
// between.
void feedback(Out& out, const NodeContext& c)
{
    const CvxMatrixXd initial = property(c, "initial");
    const CVariable state = c.stateVariable();
    writeReset(out, c, state);
    emitStored(out, c, state);
    Util::ElseBlock otherwise(out);
    assignToOutputs(out, c, "data", initial);
}

// Emitting before storing is what makes the delay. Starting empty, the inputs 5, 7, 9 give
// nothing, 5, 7; with the two calls swapped, each value would leave in the step it arrived.
void delay(Out& out, const NodeContext& c)
{
    const CVariable data = c.requiredInput("data");
    const CVariable state = c.stateVariable();
    writeReset(out, c, state);
    emitStored(out, c, state);
    store(out, state, data);
}

// Stores first and never empties the state after emitting, so the last value is repeated: the
// inputs 5, none, 7 give 5, 5, 7. After a reset nothing is emitted until new data arrives, which
// may be in the same step.
void reemit(Out& out, const NodeContext& c)
{
    const CVariable data = c.requiredInput("data");
    const CVariable state = c.stateVariable();
    writeReset(out, c, state);
    store(out, state, data);
    Util::IfBlock block(out, available(state), true);
    copyToOutputs(out, c, "data", state);
}

// The counter is shared by the blocks so that they form one if and else-if chain. The first edge
// with available data wins, in the order of inputEdges, and the rest are ignored for that step.
void join(Out& out, const NodeContext& c)
{
    int counter = 0;
    for (const AST::Primitive::Edge* edge : c.node->inputEdges)
    {
        const CVariable v = edgeVariable(*edge);
        Util::ElseIfBlock block(out, counter, available(v));
        copyToOutputs(out, c, "data", v);
    }
}

// The measure is taken while generating, from the resolved size of the input, so the generated
// code assigns a constant. For a 3 by 4 input, Size gives 12, Rows 3 and Cols 4. The constant is
// still emitted only when data is available.
void size(Out& out, const NodeContext& c, const std::function<int(int, int)>& measure)
{
    const CVariable data = c.requiredInput("data");
    const AST::DataSize& s = c.inputDefinition("data").size;
    const CvxMatrixXd v = CvxMatrixXd::Constant(1, 1, measure(s.rows, s.cols));
    Util::IfBlock block(out, available(data), true);
    assignToOutputs(out, c, "data", v);
}

void identity(Out& out, const NodeContext& c)
{
    const CVariable data = c.requiredInput("data");
    Util::IfBlock block(out, available(data), true);
    copyToOutputs(out, c, "data", data);
}

using Writer = std::function<void(Out&, const NodeContext&)>;

const std::map<QString, Writer>& catalogue()
{
    // Built once, on the first call. The keys must match the factory's element name exactly,
    // including case.
    static const std::map<QString, Writer> writers = {
        {"Value", value},
        {"ValueIfTrue", [](Out& o, const NodeContext& c) { valueIf(o, c, true); }},
        {"ValueIfExist", [](Out& o, const NodeContext& c) { valueIf(o, c, false); }},
        {"ForceValueIfEmpty", forceValueIfEmpty},
        {"Exist", exist},
        {"If", ifPrimitive},
        {"Else", elsePrimitive},
        {"Switch", switchPrimitive},
        {"Feedback", feedback},
        {"Delay", delay},
        {"Reemit", reemit},
        {"Join", join},
        {"Size",
         [](Out& o, const NodeContext& c) { size(o, c, [](int r, int k) { return r * k; }); }},
        {"Rows", [](Out& o, const NodeContext& c) { size(o, c, [](int r, int) { return r; }); }},
        {"Cols", [](Out& o, const NodeContext& c) { size(o, c, [](int, int k) { return k; }); }},
        {"RowSlice", writeRowSlice},
        {"ColSlice", writeColSlice},
        {"HConcat", [](Out& o, const NodeContext& c) { writeConcatenation(o, c, true); }},
        {"VConcat", [](Out& o, const NodeContext& c) { writeConcatenation(o, c, false); }},
        {"Identity", identity},
        {"Reshape", identity},
    };
    return writers;
}

} // namespace

void writeNamedPrimitive(Util::IndentOutputStream& out, const NodeContext& context)
{
    const PinManagerElement* block = context.node->element;
    const auto found = catalogue().find(block->getFactory()->getElementName());
    // An unknown block does not stop the generator. The #error line makes the C compiler refuse
    // the generated file and names the block.
    if (found == catalogue().end())
    {
        out << "#error missing impl of ";
        writeObjectText(out, EmbShortDisplayName(block)) << std::endl;
        return;
    }
    found->second(out, context);
}

} // namespace Bench
