/*
 * Answers questions about one node of the dataflow graph, looking up its edges, data definitions
 * and symbols by pin, and gives nodes a stable order. Pins are compared by address, so a lookup
 * only succeeds with the very object that was stored. The find methods return null for an unknown
 * pin, while the get methods throw Poco::NotFoundException and suit callers that cannot go on
 * without the entry.
 */
#include "Bench/AST/Node.h"

#include "Bench/AST/Edge.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/ObjectToString.h"
#include "Bench/PinManagerElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"

#include <Poco/Exception.h>

#include <algorithm>

namespace Bench
{
namespace AST
{
namespace Primitive
{

// The path is built once here, from the parameter rather than the member of the same name, and
// building it dereferences element, which therefore must not be null.
Node::Node(PinManagerElement* element, int sequence)
    : element(element), _shortPath(EmbShortPath(element).toString()), _sequence(sequence)
{
}

Node::~Node() = default;

bool Node::isCCode() const
{
    return element->getFactory()->getElementName() == "CCode";
}

// If several edges end at the pin, the first in list order wins.
Edge* Node::findInputEdge(const ElementBase* pin) const
{
    const auto found = std::find_if(inputEdges.begin(), inputEdges.end(),
                                    [pin](const Edge* edge) { return edge->targetPin == pin; });
    return found == inputEdges.end() ? nullptr : *found;
}

bool Node::hasOutputEdge(const ElementBase* pin) const
{
    return std::any_of(outputEdges.begin(), outputEdges.end(),
                       [pin](const Edge* edge) { return edge->sourcePin == pin; });
}

// One output may feed several targets; the edges keep their list order, and an unconnected pin
// gives an empty vector.
std::vector<Edge*> Node::getOutputEdges(const ElementBase* pin) const
{
    std::vector<Edge*> found;
    std::copy_if(outputEdges.begin(), outputEdges.end(), std::back_inserter(found),
                 [pin](const Edge* edge) { return edge->sourcePin == pin; });
    return found;
}

bool Node::isFedByInput() const
{
    return std::any_of(inputEdges.begin(), inputEdges.end(),
                       [](const Edge* edge) { return edge->sourceInput != nullptr; });
}

bool Node::isOptional(const ElementBase* pin) const
{
    return optionalPins.count(pin) != 0;
}

// The pointer leads into the node's own map, so changes made through it alter the stored
// definition.
DataDefinition* Node::findDataDefinition(const ElementBase* pin)
{
    const auto found = definitions.find(pin);
    return found == definitions.end() ? nullptr : &found->second;
}

const DataDefinition* Node::findDataDefinition(const ElementBase* pin) const
{
    const auto found = definitions.find(pin);
    return found == definitions.end() ? nullptr : &found->second;
}

const DataDefinition& Node::getDataDefinition(const ElementBase* pin) const
{
    const DataDefinition* definition = findDataDefinition(pin);
    if (!definition)
        throw Poco::NotFoundException("Unknown data definition of " + embDisplayName(pin));
    return *definition;
}

const std::string& Node::getSymbol(const ElementBase* pin) const
{
    const auto found = symbols.find(pin);
    if (found == symbols.end())
        throw Poco::NotFoundException("Unknown symbol of " + embDisplayName(pin));
    return found->second;
}

bool OrderedNode::operator<(const OrderedNode& other) const
{
    // The path comparison dereferences both nodes, so a pair with a null is compared by pointer
    // instead.
    if (!_node || !other._node)
        return _node < other._node;
    // The sequence breaks ties: with equal paths, sequence 2 sorts before 5. Without it an ordered
    // container would take the two nodes for one.
    const int order = QString::compare(_node->getShortPath(), other._node->getShortPath());
    return order != 0 ? order < 0 : _node->getSequence() < other._node->getSequence();
}

} // namespace Primitive
} // namespace AST
} // namespace Bench
