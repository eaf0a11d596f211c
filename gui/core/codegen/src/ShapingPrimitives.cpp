// The primitives that cut and join arrays: row and column slices, horizontal
// and vertical concatenations. Nothing is read or written outside the arrays.
#include "NodeWriters.h"

#include "Bench/AST/Node.h"
#include "Bench/CWriter.h"
#include "Bench/CodeContext.h"
#include "Bench/LinkElement.h"
#include "Bench/PinManagerElement.h"
#include "Bench/RealOutputPinElement.h"

#include "Util/IndentBlock.h"
#include "Util/IndentOutputStream.h"

#include <vector>

namespace Bench
{

namespace
{

using Out = Util::IndentOutputStream;

const char* const OutsideInput = "#error [out-of-range] slice outside input";

int linkProperty(const NodeContext& c, const char* name)
{
    return LinkElement::getLinkPropertyValue(c.node->element, name);
}

// target = source, converted to the target's type.
void assign(Out& out, const CElement& target, const CElement& source)
{
    assignConverted(out, target, source.variable.type, toText(source));
}

void writeDefinition(Out& out, const AST::DataDefinition& definition)
{
    writeDefinitionDescription(out, definition);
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

void describePart(Out& out, const CVariable& t, int row, int rows, int col, int cols,
                  const CVariable& source)
{
    out << "// ";
    writeVariableDescription(out, t)
        << "[" << row << ":" << rows << "x" << col << ":" << cols << "] = ";
    writeVariableDescription(out, source) << std::endl;
}

} // namespace

void writeRowSlice(Out& out, const NodeContext& c)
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

void writeColSlice(Out& out, const NodeContext& c)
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

void writeConcatenation(Out& out, const NodeContext& c, bool horizontal)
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
    const bool fits =
        horizontal ? r1 <= R && r2 <= R && c1 + c2 <= C : c1 <= C && c2 <= C && r1 + r2 <= R;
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

} // namespace Bench
