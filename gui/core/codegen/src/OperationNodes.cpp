// Nodes whose code follows from the block metadata: element-wise binary
// operations, reductions, unary operations and static outputs.
#include "NodeWriters.h"

#include "Bench/AST/Node.h"
#include "Bench/CWriter.h"
#include "Bench/CodeContext.h"
#include "Bench/ElementMetadata.h"
#include "Bench/FilterMetadata.h"
#include "Bench/PinManagerElement.h"
#include "Bench/RealOutputPinElement.h"

#include "Util/IndentBlock.h"
#include "Util/IndentOutputStream.h"

#include <vector>

namespace Bench
{

namespace
{

// The operation as the block's metadata gives it; name and form are handed on together to the
// binary or unary writer.
struct Operation
{
    std::string name;
    int form;
};

Operation operationOf(const NodeContext& context)
{
    const FilterMetadata metadata(context.node->element);
    return {metadata.getOperationName().toStdString(), metadata.getOperationType()};
}

std::string apply(const Operation& operation, const CElement& left, const CElement& right)
{
    return toText(CBinaryOperation{left, right, operation.name, operation.form});
}

} // namespace

// The source type must be that of the expression, as the conversion is chosen from it and the type
// of the target's variable.
void assignConverted(std::ostream& out, const CElement& target, const AST::DataType& source,
                     const std::string& expression)
{
    writeElement(out, target) << " = ";
    writeConversion(out, CConversion(source, target.variable.type, expression)) << ";" << std::endl;
}

void writeElementWiseOperation(Util::IndentOutputStream& out, const NodeContext& context)
{
    const CVariable a = context.requiredInput("a");
    const CVariable b = context.requiredInput("b");
    const Operation operation = operationOf(context);
    // The block object lives until the function returns, so everything written below lands inside
    // the generated if, whichever return is taken.
    Util::IfBlock block(out, available(a) + " && " + available(b), true);
    const int ra = a.size.rows, ca = a.size.cols, rb = b.size.rows, cb = b.size.cols;
    // Against a 3 by 4 input a, a 1 by 4 b counts as a row and a 3 by 1 b as a column. The shape
    // of a sets the loops; a is not stretched to fit a larger b.
    const bool row = rb == 1 && cb == ca;
    const bool column = cb == 1 && rb == ra;
    // Shapes that do not combine give no value, so the output is not flagged either.
    if (!(ra == rb && ca == cb) && rb * cb != 1 && !row && !column)
        return;
    std::vector<CVariable> targets;
    context.outputs(targets, out, "out");
    if (ra == rb && ca == cb)
    {
        // Up to four elements are written out one by one: two 2 by 2 inputs give four assignments
        // per target, while five or more elements give one loop over i.
        const int n = ra * ca;
        if (n <= 4)
        {
            for (const CVariable& t : targets)
            {
                for (int k = 0; k < n; ++k)
                    assignConverted(out, CElement(t, k), a.type,
                                    apply(operation, CElement(a, k), CElement(b, k)));
            }
            return;
        }
        Util::ForBlock loop(out, "i", 0, n);
        for (const CVariable& t : targets)
            assignConverted(
                out, CElement(t, std::string("i")), a.type,
                apply(operation, CElement(a, std::string("i")), CElement(b, std::string("i"))));
    }
    else if (rb * cb == 1)
    {
        // A single-element b is read at index 0 in each round, while i runs over the elements of a
        // in storage order.
        Util::ForBlock loop(out, "i", 0, ra * ca);
        for (const CVariable& t : targets)
            assignConverted(out, CElement(t, std::string("i")), a.type,
                            apply(operation, CElement(a, std::string("i")), CElement(b, 0)));
    }
    else
    {
        // A row is indexed by the column counter and a column by the row counter: with a of 3 by
        // 4, a 1 by 4 b is read at j and repeated for each row, a 3 by 1 b at i and repeated for
        // each column.
        const std::string bIndex = row ? "j" : "i";
        Util::ForBlock rows(out, "i", 0, ra);
        Util::ForBlock cols(out, "j", 0, ca);
        for (const CVariable& t : targets)
            assignConverted(out, CElement(t, "i", "j"), a.type,
                            apply(operation, CElement(a, "i", "j"), CElement(b, bIndex)));
    }
}

void writeReduction(Util::IndentOutputStream& out, const NodeContext& context, int kind)
{
    const CVariable in = context.requiredInput("in");
    const Operation operation = operationOf(context);
    Util::IfBlock block(out, available(in), true);
    std::vector<CVariable> targets;
    context.outputs(targets, out, "out");
    const int r = in.size.rows, c = in.size.cols;
    // Folds elements count of in, the k-th at at(k), into the target element.
    auto fold = [&](const CElement& target, int count, auto at)
    {
        // The target itself carries the partial result. Three elements give target = op(e0, e1),
        // then target = op(target, e2), so elements are combined from left to right. A single
        // element is just converted and copied. The count must be at least 1, as element 0 is read
        // in either case.
        if (count == 1)
        {
            assignConverted(out, target, in.type, toText(at(0)));
            return;
        }
        assignConverted(out, target, in.type, apply(operation, at(0), at(1)));
        for (int k = 2; k < count; ++k)
            assignConverted(out, target, in.type, apply(operation, target, at(k)));
    };
    for (const CVariable& t : targets)
    {
        // A 2 by 3 input gives two row results, each folding 3 elements, or three column results,
        // each folding 2. Any other kind folds all 6 into element 0.
        if (kind == FilterMetadata::RowWiseOp)
        {
            for (int k = 0; k < r; ++k)
                fold(CElement(t, k, 0), c, [&](int m) { return CElement(in, k, m); });
        }
        else if (kind == FilterMetadata::ColumnWiseOp)
        {
            for (int m = 0; m < c; ++m)
                fold(CElement(t, 0, m), r, [&](int k) { return CElement(in, k, m); });
        }
        else
            fold(CElement(t, 0), r * c, [&](int k) { return CElement(in, k); });
    }
}

void writeUnaryOperation(Util::IndentOutputStream& out, const NodeContext& context)
{
    const CVariable in = context.requiredInput("in");
    const Operation operation = operationOf(context);
    Util::IfBlock block(out, available(in), true);
    std::vector<CVariable> targets;
    context.outputs(targets, out, "out");
    // The same limit of four as for the binary operations decides between single assignments and a
    // loop.
    const int n = in.count();
    auto call = [&](const CElement& operand) {
        return toText(CUnaryCall{operand, operation.name, operation.form});
    };
    if (n <= 4)
    {
        for (const CVariable& t : targets)
        {
            for (int k = 0; k < n; ++k)
                assignConverted(out, CElement(t, k), in.type, call(CElement(in, k)));
        }
        return;
    }
    Util::ForBlock loop(out, "i", 0, n);
    for (const CVariable& t : targets)
        assignConverted(out, CElement(t, std::string("i")), in.type,
                        call(CElement(in, std::string("i"))));
}

void writeStaticBlock(Util::IndentOutputStream& out, const NodeContext& context)
{
    // There are no inputs to wait for, so the assignments stand outside any availability test.
    for (const RealOutputPinElement* pin : context.node->element->getOutputPins())
    {
        const QString text = OutputPinMetadata(pin).getStaticValue();
        bool number = false;
        const double value = text.toDouble(&number);
        if (!number)
        {
            // The #error makes the C build stop with the offending text; generation itself goes on
            // with the next pin.
            out << "#error invalid static-value '" << text.toStdString() << "'" << std::endl;
            continue;
        }
        // The value is wrapped as a 1 by 1 matrix because constant assignments take a matrix.
        const CvxMatrixXd matrix = CvxMatrixXd::Constant(1, 1, value);
        std::vector<CVariable> targets;
        context.outputs(targets, out, pin->getElementName());
        for (const CVariable& t : targets)
            writeConstantAssignment(out, {t, matrix});
    }
}

} // namespace Bench
