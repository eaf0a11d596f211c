// The primitives of the firmware's block library whose code the generator
// writes itself, chosen by the exact name of the block's factory.
#include "NodeWriters.h"

#include "Bench/AST/Edge.h"
#include "Bench/AST/Node.h"
#include "Bench/CWriter.h"
#include "Bench/CodeContext.h"
#include "Bench/FactoryElement.h"
#include "Bench/LinkElement.h"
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

const char* const OutsideInput = "#error [out-of-range] slice outside input";

std::string available(const CVariable& v)
{
    return toText(CAvailabilityExpression{v});
}

std::string condition(const CVariable& v)
{
    return toText(CCondition{v});
}

CvxMatrixXd property(const NodeContext& c, const char* name)
{
    return getPropertyMatrix(c.node->element->getProperty(name));
}

int linkProperty(const NodeContext& c, const char* name)
{
    return LinkElement::getLinkPropertyValue(c.node->element, name);
}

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

// target = source, converted to the target's type.
void assign(Out& out, const CElement& target, const CElement& source)
{
    writeElement(out, target) << " = ";
    writeConversion(out, CConversion(target.variable.type, source)) << ";" << std::endl;
}

void writeDefinition(Out& out, const AST::DataDefinition& definition)
{
    writeDefinitionDescription(out, definition);
}

void value(Out& out, const NodeContext& c)
{
    assignToOutputs(out, c, "data", property(c, "value"));
}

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
        Util::IfBlock block(out, available(data), true);
        copyToOutputs(out, c, "data", data);
    }
    Util::ElseBlock otherwise(out);
    assignToOutputs(out, c, "data", v);
}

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

void feedback(Out& out, const NodeContext& c)
{
    const CvxMatrixXd initial = property(c, "initial");
    const CVariable state = c.stateVariable();
    writeReset(out, c, state);
    emitStored(out, c, state);
    Util::ElseBlock otherwise(out);
    assignToOutputs(out, c, "data", initial);
}

void delay(Out& out, const NodeContext& c)
{
    const CVariable data = c.requiredInput("data");
    const CVariable state = c.stateVariable();
    writeReset(out, c, state);
    emitStored(out, c, state);
    store(out, state, data);
}

void reemit(Out& out, const NodeContext& c)
{
    const CVariable data = c.requiredInput("data");
    const CVariable state = c.stateVariable();
    writeReset(out, c, state);
    store(out, state, data);
    Util::IfBlock block(out, available(state), true);
    copyToOutputs(out, c, "data", state);
}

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

void size(Out& out, const NodeContext& c, const std::function<int(int, int)>& measure)
{
    const CVariable data = c.requiredInput("data");
    const AST::DataSize& s = c.inputDefinition("data").size;
    const CvxMatrixXd v = CvxMatrixXd::Constant(1, 1, measure(s.rows, s.cols));
    Util::IfBlock block(out, available(data), true);
    assignToOutputs(out, c, "data", v);
}

const AST::DataDefinition& outputDefinition(const NodeContext& c, const char* pin)
{
    return c.node->getDataDefinition(c.node->element->getOutputPin(pin));
}

// Whether first + count lies within 0..limit; otherwise one "#error" line, so
// that nothing reads past the end of the input.
bool sliceFits(Out& out, int first, int count, int limit)
{
    if (first >= 0 && count >= 0 && static_cast<long long>(first) + count <= limit)
        return true;
    out << OutsideInput << std::endl;
    return false;
}

void rowSlice(Out& out, const NodeContext& c)
{
    const CVariable in = c.requiredInput("in");
    const AST::DataDefinition& definition = outputDefinition(c, "out");
    const int first = linkProperty(c, "index");
    const int count = linkProperty(c, "count");
    const int cols = in.size.cols;
    if (count == 0)
        out << "#error [illegal-arguments] output slice is empty!" << std::endl;
    if (!sliceFits(out, first, count, in.size.rows))
        return;
    Util::IfBlock block(out, available(in), true);
    std::vector<CVariable> targets;
    c.outputs(targets, out, "out");
    out << "// ";
    writeDefinition(out, in.definition());
    out << " -> row-slice[" << first << ":" << count << "x0:" << cols << "] -> ";
    writeDefinition(out, definition);
    out << std::endl;
    if (count * cols < 5)
    {
        for (const CVariable& t : targets)
            for (int k = 0; k < count; ++k)
                for (int m = 0; m < cols; ++m)
                    assign(out, CElement(t, k, m), CElement(in, k + first, m));
        return;
    }
    Util::ForBlock loop(out, "i", 0, count * cols);
    for (const CVariable& t : targets)
        assign(out, CElement(t, std::string("i")),
               CElement(in, "i+" + std::to_string(cols * first)));
}

void colSlice(Out& out, const NodeContext& c)
{
    const CVariable in = c.requiredInput("in");
    const AST::DataDefinition& definition = outputDefinition(c, "out");
    const int first = linkProperty(c, "index");
    const int count = linkProperty(c, "count");
    const int rows = in.size.rows;
    if (count == 0)
        out << "#error [illegal-arguments] output slice is empty!" << std::endl;
    if (!sliceFits(out, first, count, in.size.cols))
        return;
    Util::IfBlock block(out, available(in), true);
    std::vector<CVariable> targets;
    c.outputs(targets, out, "out");
    out << "// ";
    writeDefinition(out, in.definition());
    out << " -> col-slice[0:" << rows << "x" << first << ":" << count << "] -> ";
    writeDefinition(out, definition);
    out << std::endl;
    if (count * rows < 5)
    {
        for (const CVariable& t : targets)
            for (int k = 0; k < rows; ++k)
                for (int m = 0; m < count; ++m)
                    assign(out, CElement(t, k, m), CElement(in, k, m + first));
        return;
    }
    Util::ForBlock outer(out, "i", 0, rows);
    Util::ForBlock inner(out, "j", 0, count);
    for (const CVariable& t : targets)
        assign(out, CElement(t, "i", "j"), CElement(in, "i", "(j+" + std::to_string(first) + ")"));
}

void describePart(Out& out, const CVariable& t, int row, int rows, int col, int cols,
                  const CVariable& source)
{
    out << "// ";
    writeVariableDescription(out, t)
        << "[" << row << ":" << rows << "x" << col << ":" << cols << "] = ";
    writeVariableDescription(out, source) << std::endl;
}

void concat(Out& out, const NodeContext& c, bool horizontal)
{
    const CVariable a = c.requiredInput("data1");
    const CVariable b = c.requiredInput("data2");
    const AST::DataSize& size = outputDefinition(c, "data").size;
    const int r1 = a.size.rows, c1 = a.size.cols, r2 = b.size.rows, c2 = b.size.cols;
    const int R = size.rows, C = size.cols;
    const bool along = horizontal ? c1 + c2 != C : r1 + r2 != R;
    const bool across = horizontal ? R != r1 || R != r2 : C != c1 || C != c2;
    if (along)
        out << "#error [out-of-range] wrong dimensions of output" << std::endl;
    if (across)
        out << "#error [out-of-range] wrong dimensions of output" << std::endl;
    const bool fits = horizontal ? r1 <= R && r2 <= R && c1 + c2 <= C
                                 : c1 <= C && c2 <= C && r1 + r2 <= R;
    if (!fits)
    {
        out << OutsideInput << std::endl;
        return;
    }
    Util::IfBlock block(out, available(a) + " && " + available(b), true);
    std::vector<CVariable> targets;
    c.outputs(targets, out, "data");
    const int rowShift = horizontal ? 0 : r1;
    const int colShift = horizontal ? c1 : 0;
    for (const CVariable& t : targets)
    {
        describePart(out, t, 0, r1, 0, c1, a);
        for (int k = 0; k < r1; ++k)
            for (int m = 0; m < c1; ++m)
                assign(out, CElement(t, k, m), CElement(a, k, m));
        describePart(out, t, rowShift, r2, colShift, c2, b);
        for (int k = 0; k < r2; ++k)
            for (int m = 0; m < c2; ++m)
                assign(out, CElement(t, k + rowShift, m + colShift), CElement(b, k, m));
    }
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
        {"Size", [](Out& o, const NodeContext& c) { size(o, c, [](int r, int k) { return r * k; }); }},
        {"Rows", [](Out& o, const NodeContext& c) { size(o, c, [](int r, int) { return r; }); }},
        {"Cols", [](Out& o, const NodeContext& c) { size(o, c, [](int, int k) { return k; }); }},
        {"RowSlice", rowSlice},
        {"ColSlice", colSlice},
        {"HConcat", [](Out& o, const NodeContext& c) { concat(o, c, true); }},
        {"VConcat", [](Out& o, const NodeContext& c) { concat(o, c, false); }},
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
    if (found == catalogue().end())
    {
        out << "#error missing impl of ";
        writeObjectText(out, EmbShortDisplayName(block)) << std::endl;
        return;
    }
    found->second(out, context);
}

} // namespace Bench
