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

struct Slice
{
    CVariable in;
    const AST::DataDefinition* out = nullptr;
    int first = 0;
    int count = 0;
};

// Reads input, output and bounds of a slice of rows or columns and writes
// its checks; false when it lies outside the input.
bool readSlice(Out& out, const NodeContext& c, bool rows, Slice& slice)
{
    slice.in = c.requiredInput("in");
    slice.out = &outputDefinition(c, "out");
    slice.first = linkProperty(c, "index");
    slice.count = linkProperty(c, "count");
    if (slice.count == 0)
        out << "#error [illegal-arguments] output slice is empty!" << std::endl;
    return sliceFits(out, slice.first, slice.count, rows ? slice.in.size.rows : slice.in.size.cols);
}

// The targets of "out" with their availability lines, then the comment
// "// <in> -> <what> -> <out>".
std::vector<CVariable> sliceTargets(Out& out, const NodeContext& c, const Slice& slice,
                                    const std::string& what)
{
    std::vector<CVariable> targets;
    c.outputs(targets, out, "out");
    out << "// ";
    writeDefinitionDescription(out, slice.in.definition()) << " -> " << what << " -> ";
    writeDefinitionDescription(out, *slice.out) << std::endl;
    return targets;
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
    Slice s;
    if (!readSlice(out, c, true, s))
        return;
    const int cols = s.in.size.cols;
    Util::IfBlock block(out, available(s.in), true);
    const std::vector<CVariable> targets =
        sliceTargets(out, c, s,
                     "row-slice[" + std::to_string(s.first) + ":" + std::to_string(s.count) +
                         "x0:" + std::to_string(cols) + "]");
    if (s.count * cols < 5)
    {
        for (const CVariable& t : targets)
            for (int k = 0; k < s.count; ++k)
                for (int m = 0; m < cols; ++m)
                    assign(out, CElement(t, k, m), CElement(s.in, k + s.first, m));
        return;
    }
    Util::ForBlock loop(out, "i", 0, s.count * cols);
    for (const CVariable& t : targets)
        assign(out, CElement(t, std::string("i")),
               CElement(s.in, "i+" + std::to_string(cols * s.first)));
}

void writeColSlice(Out& out, const NodeContext& c)
{
    Slice s;
    if (!readSlice(out, c, false, s))
        return;
    const int rows = s.in.size.rows;
    Util::IfBlock block(out, available(s.in), true);
    const std::vector<CVariable> targets =
        sliceTargets(out, c, s,
                     "col-slice[0:" + std::to_string(rows) + "x" + std::to_string(s.first) + ":" +
                         std::to_string(s.count) + "]");
    if (s.count * rows < 5)
    {
        for (const CVariable& t : targets)
            for (int k = 0; k < rows; ++k)
                for (int m = 0; m < s.count; ++m)
                    assign(out, CElement(t, k, m), CElement(s.in, k, m + s.first));
        return;
    }
    Util::ForBlock outer(out, "i", 0, rows);
    Util::ForBlock inner(out, "j", 0, s.count);
    for (const CVariable& t : targets)
        assign(out, CElement(t, "i", "j"),
               CElement(s.in, "i", "(j+" + std::to_string(s.first) + ")"));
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
