/*
 * Writes the C text for elements and declarations of variables, and the readable descriptions of
 * types, pins and edges. The code side treats a matrix as one flat row-major array, so the length
 * writeDeclarator gives and the index writeElement gives must stay in step. Descriptions are
 * layered: an edge is made of pins, a pin of its definition, a definition of its type.
 */
#include "Bench/AST/Dataflow.h"
#include "Bench/AST/Edge.h"
#include "Bench/AST/Node.h"
#include "Bench/CTypeName.h"
#include "Bench/CWriter.h"
#include "Bench/ObjectToString.h"
#include "Bench/PinManagerElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"

namespace Bench
{

using AST::DataType;

namespace
{

using AST::fractionBitsOf;
using AST::kindOf;

// The C type name alone does not show the number format: an int32_t may be a plain integer or q16.
void writeTypeComment(std::ostream& out, std::uint32_t word)
{
    if (kindOf(word) == AST::Boolean)
        out << " // bool";
    else if (kindOf(word) == AST::FixedPoint)
        out << " // q" << fractionBitsOf(word);
}

} // namespace

std::ostream& writeElement(std::ostream& out, const CElement& element)
{
    const CVariable& v = element.variable;
    if (v.isSignal())
        return out << "#error [illegal-state] cannot set data value to signal input" << std::endl;
    // Arrays are reached by indexing, which already dereferences, so the star is for scalars
    // behind a pointer.
    const bool star = v.dereferenced && !v.isArray();
    // An index given as text is an expression of the generated code, so it is not range-checked
    // here; a scalar drops it.
    if (!element.indexText.empty())
    {
        out << (star ? "*" : "") << v.name;
        if (v.isArray())
            out << "[" << element.indexText << "]";
        return out;
    }
    // Row-major: row 1, column 2 of a 3x3 matrix is 1*3+2 = 5. The sum is formed in long long so
    // that large indexes cannot overflow int before the check.
    const long long index = static_cast<long long>(element.row) * v.size.cols + element.column;
    if (element.row >= 0 && element.column >= 0 && index < v.count())
    {
        out << (star ? "*" : "") << v.name;
        if (v.isArray())
            out << "[" << index << "]";
        return out;
    }
    return out << "#error [out-of-range] " << v.name << "[" << element.row << "," << element.column
               << "]" << std::endl;
}

std::ostream& writeDeclarator(std::ostream& out, const CDeclaration& declaration)
{
    const CVariable& v = declaration.variable;
    const std::uint32_t flags = declaration.flags;
    const bool availability = flags & Availability;
    // ArrayPointer turns just arrays into pointers, while Pointer and ParameterPointer apply to
    // scalars too.
    const bool pointer =
        (flags & Pointer) || ((flags & ArrayPointer) && v.isArray()) || (flags & ParameterPointer);
    if (flags & Static)
        out << "static ";
    if (flags & Const)
        out << "const ";
    // A signal carries no data, so it is declared with the flag type, whatever its own type is.
    if (availability || v.isSignal())
    {
        writeCTypeName(out, DataType::ofWord(AST::BooleanWord));
    }
    else
        writeCTypeName(out, v.type);
    if (pointer)
        out << "*";
    out << " ";
    if (availability)
        return out << v.availability;
    out << v.name;
    // A pointer gets no length; otherwise a 3x3 matrix becomes name[9].
    if (v.isArray() && !pointer)
        out << "[" << v.count() << "]";
    return out;
}

std::ostream& writeDeclaration(std::ostream& out, const CDeclaration& declaration)
{
    writeDeclarator(out, declaration);
    const bool availability = declaration.flags & Availability;
    if (availability && (declaration.flags & ZeroInit))
        out << " = 0";
    out << ";";
    writeTypeComment(out, availability ? AST::BooleanWord : declaration.variable.type.word);
    return out << std::endl;
}

std::ostream& writeTypeDescription(std::ostream& out, const DataType& type)
{
    writeCTypeName(out, type);
    if (kindOf(type.word) == AST::Boolean)
        out << "{bool}";
    else if (kindOf(type.word) == AST::FixedPoint)
        out << "{q" << fractionBitsOf(type.word) << "}";
    return out;
}

std::ostream& writeDefinitionDescription(std::ostream& out, const AST::DataDefinition& definition)
{
    writeTypeDescription(out, definition.type);
    const AST::DataSize& size = definition.size;
    switch (size.kind)
    {
    case AST::Signal:
        return out << "~";
    case AST::Vector:
        return out << "[" << size.rows * size.cols << "]";
    case AST::Matrix:
        return out << "[" << size.rows << "x" << size.cols << "]";
    default:
        return out;
    }
}

// Unlike writeDefinitionDescription, this shows the flat count of a matrix: a 3x3 one gives [9],
// not [3x3].
std::ostream& writeVariableDescription(std::ostream& out, const CVariable& variable)
{
    out << variable.name << "<";
    writeTypeDescription(out, variable.type);
    if (variable.isArray())
        out << "[" << variable.count() << "]";
    if (!variable.availability.empty())
        out << "?";
    return out << ">";
}

std::ostream& writeObjectText(std::ostream& out, const ObjectToString& object)
{
    return out << object.toString().toStdString();
}

// node must be the pin's own node, since the definition and the optional mark are looked up there.
// A pin without a definition leaves the brackets empty, where getDataDefinition would throw.
std::ostream& writePinDescription(std::ostream& out, const AST::Primitive::Node& node,
                                  const ElementBase* pin, bool qualified)
{
    if (qualified)
        writeObjectText(out, EmbShortPath(pin));
    else
        out << pin->getElementName().toStdString();
    out << "<";
    if (const AST::DataDefinition* definition = node.findDataDefinition(pin))
        writeDefinitionDescription(out, *definition);
    if (node.isOptional(pin))
        out << "?";
    return out << ">";
}

std::ostream& writeNodePinList(std::ostream& out, const AST::Primitive::Node& node)
{
    // Shared by both loops, so that the first output follows the inputs with a comma, yet starts
    // the list when there are no inputs.
    const char* separator = "";
    for (const RealInputPinElement* pin : node.element->getInputPins())
    {
        out << separator << "in:";
        writePinDescription(out, node, pin, false);
        separator = ", ";
    }
    for (const RealOutputPinElement* pin : node.element->getOutputPins())
    {
        out << separator << "out:";
        writePinDescription(out, node, pin, false);
        separator = ", ";
    }
    return out;
}

// node is the viewpoint: its own pins appear by plain name, pins of other nodes by their path, as
// in Gain.out<float> ===> in<float>.
std::ostream& writeEdgeDescription(std::ostream& out, const AST::Primitive::Node& node,
                                   const AST::Primitive::Edge& edge)
{
    if (edge.sourceInput)
    {
        out << "event:" << edge.sourceInput->name << "<";
        writeDefinitionDescription(out, edge.getSourceDefinition()) << ">";
    }
    else
        writePinDescription(out, *edge.sourceNode, edge.sourcePin, edge.sourceNode != &node);
    // A feedback edge shows ~~~> even if it is also optional.
    out << (edge.toFeedback ? " ~~~> " : edge.optional ? " ---> " : " ===> ");
    if (edge.targetDataflow)
    {
        out << "endpoint<";
        return writeDefinitionDescription(out, edge.targetDataflow->output.definition) << ">";
    }
    return writePinDescription(out, *edge.targetNode, edge.targetPin, edge.targetNode != &node);
}

} // namespace Bench
