/*
 * Maps the nodes, edges and function arguments of a dataflow to the C variables that the generated
 * code reads and writes. Data passed between nodes lives in variables named after the receiving
 * input pin, so a producer writes one variable for each outgoing edge and the consumer reads its
 * own. State and init arguments are members reached through the self pointer when there is one.
 */
#include "Bench/CodeContext.h"

#include "Bench/AST/DataInput.h"
#include "Bench/AST/Edge.h"
#include "Bench/AST/FunctionDefinitions.h"
#include "Bench/AST/Node.h"
#include "Bench/CWriter.h"
#include "Bench/ObjectToString.h"
#include "Bench/PinManagerElement.h"
#include "Bench/PrimitiveCodeWriter.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"

#include "Util/CIdentifier.h"

#include <Poco/Exception.h>

namespace Bench
{

using AST::Primitive::Edge;

// The edge must end at a node; callers that may meet the edge to the dataflow's output test
// targetDataflow first.
CVariable edgeVariable(const Edge& edge)
{
    const std::string& name = edge.targetNode->getSymbol(edge.targetPin);
    return CVariable(edge.getTargetDefinition(), name, availabilityName(name));
}

CVariable updateArgumentVariable(const AST::UpdateArgument& argument,
                                 const AST::Primitive::Node& node)
{
    if (argument.input)
        return CVariable(node.getDataDefinition(argument.input),
                         "arg_in_" +
                             Util::toCIdentifier(argument.input->getElementName().toStdString()),
                         std::string());
    if (argument.output)
    {
        // An optional output also gets a flag: "arg_out_x" comes with "arg_out_x_ok".
        const std::string name =
            "arg_out_" + Util::toCIdentifier(argument.output->getElementName().toStdString());
        return CVariable(node.getDataDefinition(argument.output), name,
                         argument.optional ? name + "_ok" : std::string());
    }
    // An argument that is neither input nor output gives a default variable.
    return CVariable();
}

CVariable FunctionContext::inputVariable() const
{
    // Such an edge has no consuming pin to name a variable after, so the function's result takes
    // its place.
    if (input->edge->targetDataflow)
        return result;
    return edgeVariable(*input->edge);
}

void NodeContext::outputs(std::vector<CVariable>& targets, std::ostream& out,
                          const QString& pinName) const
{
    // One pin may feed several consumers. Each edge adds its own target, and the caller has to
    // write the value to all of them.
    for (const Edge* edge : node->getOutputEdges(node->element->getOutputPin(pinName)))
    {
        if (edge->targetDataflow)
        {
            targets.push_back(context->result);
            writeAvailabilityAssignment(out, {context->result, true});
            continue;
        }
        const CVariable target = edgeVariable(*edge);
        // A signal carries no values, so it is left out of the targets, but its flag is still set
        // below.
        if (!target.isSignal())
            targets.push_back(target);
        writeAvailabilityAssignment(out, {target, true});
    }
}

std::string NodeContext::prefix() const
{
    // Without a valid self the members are named directly, with no prefix.
    return context->self.valid ? context->self.name + "->" : std::string();
}

CVariable NodeContext::stateVariable() const
{
    // A state takes precedence over an init function; its flag exists only when the state is
    // optional.
    if (node->state)
        return CVariable(node->state->definition, prefix() + node->name,
                         node->state->optional ? prefix() + availabilityName(node->name)
                                               : std::string());
    if (node->initFunction)
    {
        // The class name is stored as the explicit C type name, which writeCTypeName prints as it
        // stands.
        AST::DataType self;
        self.cTypeName = node->initFunction->selfClass;
        return CVariable(self, prefix() + node->name);
    }
    return CVariable();
}

CVariable NodeContext::argumentVariable(const AST::InitArgument& argument) const
{
    return CVariable(AST::DataDefinition{argument.type, argument.size}, prefix() + argument.symbol,
                     std::string());
}

const AST::DataDefinition& NodeContext::inputDefinition(const QString& pinName) const
{
    const RealInputPinElement* pin = node->element->getInputPin(pinName);
    const Edge* edge = node->findInputEdge(pin);
    if (!edge)
        throw Poco::IllegalStateException("Not attached " + embDisplayName(pin));
    // This is the definition the producer supplies, whereas edgeVariable uses the one expected by
    // the target. The reference points to data held outside this method.
    return edge->getSourceDefinition();
}

CVariable NodeContext::sourceVariable(const ElementBase* pin) const
{
    const Edge* edge = node->findInputEdge(pin);
    // An unattached pin gives a default variable instead of an exception, which is what
    // optionalInput relies on.
    return edge ? edgeVariable(*edge) : CVariable();
}

CVariable NodeContext::requiredInput(const QString& pinName) const
{
    const RealInputPinElement* pin = node->element->getInputPin(pinName);
    const Edge* edge = node->findInputEdge(pin);
    // Unlike optionalInput, a missing edge is an error here, reported with the pin's name.
    if (!edge)
        throw Poco::IllegalStateException("Not attached " + embDisplayName(pin));
    return edgeVariable(*edge);
}

CVariable NodeContext::optionalInput(const QString& pinName) const
{
    return sourceVariable(node->element->getInputPin(pinName));
}

} // namespace Bench
