/*
 * Looks up the data definition at either end of an edge, which is a flow input or node pin at the
 * source, and the flow's output or a node pin at the target.
 */
#include "Bench/AST/Edge.h"

#include "Bench/AST/DataInput.h"
#include "Bench/AST/Dataflow.h"
#include "Bench/AST/Node.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"

namespace Bench
{
namespace AST
{
namespace Primitive
{

const DataDefinition& Edge::getSourceDefinition() const
{
    if (sourceInput)
        return sourceInput->data.definition;
    return sourceNode->getDataDefinition(sourcePin);
}

// For callers that can go on without a definition; a flow input always yields one.
const DataDefinition* Edge::findSourceDefinition() const
{
    if (sourceInput)
        return &sourceInput->data.definition;
    return sourceNode->findDataDefinition(sourcePin);
}

const DataDefinition& Edge::getTargetDefinition() const
{
    if (targetDataflow)
        return targetDataflow->output.definition;
    return targetNode->getDataDefinition(targetPin);
}

} // namespace Primitive
} // namespace AST
} // namespace Bench
