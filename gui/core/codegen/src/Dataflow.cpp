/*
 * Holds the nodes and edges of a dataflow and keeps three views of them in step: the owning
 * containers, the pointer lists inside each node, and the graph of dependencies between nodes.
 * Edges between nodes are owned by the edge map, while an input owns the edge that leaves it and
 * the flow owns its single output edge. Nodes must be created before anything is connected to
 * them.
 */
#include "Bench/AST/Dataflow.h"

#include "Bench/ElementExceptionTexts.h"
#include "Bench/PinManagerElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <set>

namespace Bench
{
namespace AST
{

using Primitive::Edge;
using Primitive::Node;
using Primitive::OrderedNode;

namespace
{

template <class T> void eraseAll(std::vector<T>& list, const T& value)
{
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

} // namespace

Dataflow::Dataflow() = default;

// Edges point at nodes and inputs: they go first.
Dataflow::~Dataflow()
{
    outputEdge.reset();
    edges.clear();
    inputs.clear();
    nodes.clear();
}

Node* Dataflow::createNode(PinManagerElement* element)
{
    // The index is the number of nodes before this one; it is not renumbered when a node is
    // removed.
    nodes.push_back(std::make_unique<Node>(element, static_cast<int>(nodes.size())));
    Node* node = nodes.back().get();
    nodeByElement[element] = node;
    graph.addVertex(OrderedNode(node));
    return node;
}

// Returns null for an element outside this flow; getNode throws instead.
Node* Dataflow::findNode(const ElementBase* element) const
{
    const auto found = nodeByElement.find(element);
    return found == nodeByElement.end() ? nullptr : found->second;
}

Node* Dataflow::getNode(const ElementBase* element) const
{
    Node* node = findNode(element);
    if (!node)
        throw Poco::NotFoundException(std::string("Cannot find node for ") + element);
    return node;
}

Edge* Dataflow::connect(RealOutputPinElement* output, RealInputPinElement* input, bool optional)
{
    auto owned = std::make_unique<Edge>();
    Edge* edge = owned.get();
    edges[edge] = std::move(owned);

    Node* source = getNode(output->tryGetParent());
    source->outputEdges.push_back(edge);
    edge->sourceNode = source;
    edge->sourcePin = output;
    auto& connected = source->connectedOutputs;
    // A pin that feeds several inputs has several edges but is listed once.
    if (std::find(connected.begin(), connected.end(), output) == connected.end())
        connected.push_back(output);

    Node* target = getNode(input->tryGetParent());
    target->inputEdges.push_back(edge);
    edge->targetNode = target;
    edge->targetPin = input;
    edge->optional = optional;
    // Copied from the node at this moment, so the node's feedback mark must be set before
    // connecting.
    edge->toFeedback = target->feedback;

    // Edges into a feedback node stay out of the graph, so a loop closed through such a node is
    // not a cycle there.
    if (!edge->toFeedback)
        graph.addEdge(OrderedNode(source), OrderedNode(target));
    return edge;
}

void Dataflow::removeEdge(Edge* edge)
{
    Node* source = edge->sourceNode;
    Node* target = edge->targetNode;
    // Either end may be null: an input's edge has no source node and the output edge has no target
    // node.
    if (target)
        eraseAll(target->inputEdges, edge);
    if (source)
    {
        eraseAll(source->outputEdges, edge);
        // The pin stays listed as connected while another edge still leaves it.
        if (!source->hasOutputEdge(edge->sourcePin))
            eraseAll(source->connectedOutputs, edge->sourcePin);
    }
    // Mirrors connect, which adds no graph edge for feedback.
    if (source && target && !edge->toFeedback)
        graph.removeEdge(OrderedNode(source), OrderedNode(target));
    // Only node-to-node edges are the flow's own; the others are their inputs' and output's.
    edges.erase(edge);
}

void Dataflow::removeNode(Node* node)
{
    // Works on a copy because removeEdge shortens the lists being read. The set also holds an edge
    // from the node to itself only once, so it is not removed twice.
    std::set<Edge*> touching(node->inputEdges.begin(), node->inputEdges.end());
    touching.insert(node->outputEdges.begin(), node->outputEdges.end());
    for (Edge* edge : touching)
        removeEdge(edge);
    graph.removeVertex(OrderedNode(node));
    eraseAll(order, node);
    // The element is read from the node, so this must come before the node is destroyed below.
    nodeByElement.erase(node->element);
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(),
                               [node](const std::unique_ptr<Node>& owned)
                               { return owned.get() == node; }),
                nodes.end());
}

DataInput* Dataflow::createInput(RealInputPinElement* pin)
{
    inputs.push_back(std::make_unique<DataInput>());
    DataInput* input = inputs.back().get();
    input->edge = std::make_unique<Edge>();
    Edge* edge = input->edge.get();
    // The source is the input itself, not a node, so the edge is added neither to the edge map nor
    // to the graph.
    edge->sourceInput = input;
    edge->targetPin = pin;
    edge->targetNode = getNode(pin->tryGetParent());
    edge->targetNode->inputEdges.push_back(edge);
    return input;
}

Edge* Dataflow::attachOutput(RealOutputPinElement* pin)
{
    // A previous output edge is about to be destroyed, so its source node must drop the pointer
    // first.
    if (outputEdge && outputEdge->sourceNode)
        eraseAll(outputEdge->sourceNode->outputEdges, outputEdge.get());
    outputEdge = std::make_unique<Edge>();
    outputEdge->targetDataflow = this;
    outputEdge->sourcePin = pin;
    outputEdge->sourceNode = getNode(pin->tryGetParent());
    outputEdge->sourceNode->outputEdges.push_back(outputEdge.get());
    return outputEdge.get();
}

} // namespace AST
} // namespace Bench
