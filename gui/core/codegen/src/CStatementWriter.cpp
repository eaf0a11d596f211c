/*
 * Writes pieces of C source to a stream: constant assignments, copies, conditions and binary
 * operations on variables whose data may come with an availability flag. Each writer returns the
 * stream it was given, so calls chain, and statements end their own line while expressions do not.
 * The toText overloads render the same expressions as strings, so that one expression can serve as
 * an operand of another. Sizes that do not match are reported in the generated text as an #error
 * line rather than thrown here.
 */
#include "Bench/CWriter.h"

#include <sstream>

namespace Bench
{

// A variable without a flag counts as available, so the expression is the constant 1.
std::ostream& writeAvailabilityExpression(std::ostream& out, const CVariable& variable)
{
    return out << (variable.availability.empty() ? "1" : variable.availability);
}

std::ostream& writeAvailabilityAssignment(std::ostream& out,
                                          const CAvailabilityAssignment& assignment)
{
    const CVariable& v = assignment.variable;
    // Without a flag there is nothing to set, so no statement is written at all.
    if (v.availability.empty())
        return out;
    return out << (v.dereferenced ? "*" : "") << v.availability << " = "
               << (assignment.value ? "1" : "0") << ";" << std::endl;
}

// The value tested is the first element: an array's bare name would be its
// address, which is never null.
std::ostream& writeCondition(std::ostream& out, const CVariable& variable)
{
    // The flag is written before the value so that the generated && skips reading the value when
    // it is not available.
    if (!variable.availability.empty())
        out << variable.availability << " && ";
    return writeConversion(
        out, CConversion(AST::DataType::ofWord(AST::BooleanWord), CElement(variable, 0)));
}

std::ostream& writeConstantAssignment(std::ostream& out, const CConstantAssignment& assignment)
{
    const CVariable& v = assignment.variable;
    const CvxMatrixXd& m = assignment.value;
    if (v.isSignal())
        return out;
    // The generator goes on after a mismatch; the #error line makes the C compiler stop and shows
    // both sizes.
    if (m.size() != v.count())
    {
        out << "#error [out-of-range] ";
        return writeVariableDescription(out, v)
               << " = <const>[" << m.rows() << "," << m.cols() << "]" << std::endl;
    }
    // Values are taken in the matrix's storage order and written to a flat index, so the shape of
    // the matrix does not matter, only its element count.
    for (int i = 0; i < v.count(); ++i)
    {
        writeElement(out, CElement(v, 0, i)) << " = ";
        writeConstant(out, {m.data()[i], v.type.word}) << ";" << std::endl;
    }
    return out;
}

std::ostream& writeCopy(std::ostream& out, const CCopy& copy)
{
    const CVariable& t = copy.target;
    const CVariable& s = copy.source;
    if (t.isSignal())
        return out;
    if (t.count() != s.count())
    {
        out << "#error [out-of-range] ";
        writeVariableDescription(out, t) << " = ";
        return writeVariableDescription(out, s) << std::endl;
    }
    // Up to four elements are written as separate assignments; from five on, a loop is written.
    if (t.count() <= 4)
    {
        for (int i = 0; i < t.count(); ++i)
        {
            writeElement(out, CElement(t, i)) << " = ";
            writeConversion(out, CConversion(t.type, CElement(s, i))) << ";" << std::endl;
        }
        return out;
    }
    // The loop uses a variable i that the surrounding generated function must declare.
    out << "for (i = 0; i < " << t.count() << " ; ++i)" << std::endl << "\t";
    writeElement(out, CElement(t, std::string("i"))) << " = ";
    return writeConversion(out, CConversion(t.type, CElement(s, std::string("i"))))
           << ";" << std::endl;
}

std::ostream& writeBinaryOperation(std::ostream& out, const CBinaryOperation& operation)
{
    // Operands are wrapped in parentheses so their own operators cannot regroup: a and b with +
    // give "(a) + (b)". The result as a whole is not wrapped.
    if (operation.form == CBinaryOperation::Infix)
        return out << "(" << toText(operation.left) << ") " << operation.name << " ("
                   << toText(operation.right) << ")";
    if (operation.form == CBinaryOperation::Function)
        return out << operation.name << "(" << toText(operation.left) << ", "
                   << toText(operation.right) << ")";
    return out;
}

namespace
{

// Runs a stream writer on a temporary stream, which keeps the string form and the streamed form
// identical.
template <class T, class W> std::string textOf(const T& value, W write)
{
    std::ostringstream out;
    write(out, value);
    return out.str();
}

} // namespace

std::string toText(int value)
{
    return std::to_string(value);
}

std::string toText(const CElement& element)
{
    return textOf(element, writeElement);
}

std::string toText(const CAvailabilityExpression& expression)
{
    return textOf(expression.variable, writeAvailabilityExpression);
}

std::string toText(const CBinaryOperation& operation)
{
    return textOf(operation, writeBinaryOperation);
}

std::string toText(const CUnaryCall& call)
{
    // A form other than these two gives empty text, as an unknown form does in
    // writeBinaryOperation.
    if (call.form != 0 && call.form != 1)
        return std::string();
    return call.name + "(" + toText(call.operand) + ")";
}

std::string toText(const CCondition& condition)
{
    return textOf(condition.variable, writeCondition);
}

std::string toText(const CCast& cast)
{
    return textOf(cast, writeCast);
}

std::string toText(const CConversion& conversion)
{
    return textOf(conversion, writeConversion);
}

} // namespace Bench
