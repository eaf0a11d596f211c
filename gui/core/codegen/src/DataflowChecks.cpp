/*
 * Validates the graph of a data-flow, drops blocks whose results go nowhere and fixes the order in
 * which nodes are worked through. The checks are const methods that read the shared _dataflow and
 * throw a Poco exception at the first problem, so a call reports one fault at a time.
 * removeUnusedNodes and orderNodes change _dataflow: the first takes nodes out, the second fills a
 * list of plain pointers to the nodes that _dataflow.nodes owns. Ordering therefore belongs after
 * the removal, or the list could point at nodes that are gone.
 */
#include "Bench/AST/Dataflow.h"
#include "Bench/AST/DataflowBuilder.h"

#include "Bench/ElementExceptionTexts.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/FactoryElement.h"
#include "Bench/FilterMetadata.h"
#include "Bench/ObjectToString.h"
#include "Bench/PinManagerElement.h"
#include "Bench/PluginElement.h"
#include "Bench/RealInputPinElement.h"

#include <Poco/Exception.h>

#include <algorithm>

namespace Bench
{
namespace AST
{

using Primitive::Edge;
using Primitive::Node;
using Primitive::OrderedNode;
namespace Graph = Weft::Core::Graph;

namespace
{

// What decides that a block cannot run embedded, and what to do instead.
std::string notEmbeddableReason(const PinManagerElement& block)
{
    // The block must come from a factory that belongs to a plug-in, because both pointers are used
    // at once. The returned text starts with a colon since the caller appends it right behind the
    // block.
    const FactoryElement* factory = block.getFactory();
    const PluginElement* plugin = factory->getPlugin();
    const std::string type = "its type " + factory->getElementName().toStdString() + " (plug-in " +
                             plugin->getDisplayName().toStdString() + ")";
    const QString document = plugin->getHelpDocumentPath();
    const std::string decided =
        document.isEmpty() ? type + " has no help document, so nothing marks it embeddable"
                           : type + " is not marked embeddable in " + document.toStdString();
    return ": " + decided +
           "; it runs on the desktop only. Take it out of the custom sensor flow, or use blocks "
           "whose help says they run embedded";
}

} // namespace

void DataflowBuilder::checkLoops() const
{
    // The visitor is given found at construction and reports through it, so the flag has to start
    // as false.
    bool found = false;
    Graph::FindCycleVisitor<Dataflow::Graph> visitor(found);
    Graph::depthFirstSearch(_dataflow.graph, visitor);
    if (found)
        throw Poco::IllegalStateException(std::string("Cannot manage data-flow loops from ") +
                                          _dataflow.group + " without a 'Feedback' block");
}

void DataflowBuilder::checkRequiredData() const
{
    for (const auto& node : _dataflow.nodes)
    {
        for (RealInputPinElement* pin : node->element->getInputPins())
        {
            if (!node->isOptional(pin) && !node->findInputEdge(pin))
                throw Poco::IllegalStateException("Missing data-flow before " +
                                                  embDisplayName(pin) + " (required input pin)");
        }
        // Catches blocks that pass the pin test because their input pins are all optional, or
        // because they have none. Without a single input edge, only a producer is accepted.
        if (node->inputEdges.empty() && !FilterMetadata(node->element).isProducer())
            throw Poco::IllegalStateException(std::string("Missing data-flow before ") +
                                              node->element);
    }
}

void DataflowBuilder::checkFeedbacks() const
{
    for (const auto& node : _dataflow.nodes)
    {
        if (!node->feedback)
            continue;
        const QString name = FilterMetadata(node->element).getString("feedback-input");
        const auto& pins = node->element->getInputPins();
        const auto named = std::find_if(pins.begin(), pins.end(),
                                        [&name](const RealInputPinElement* pin)
                                        { return pin->getElementName() == name; });
        const RealInputPinElement* pin = named == pins.end() ? nullptr : *named;
        if (!pin)
            throw Poco::AssertionViolationException("Missing definition of feedback input");
        const Edge* edge = node->findInputEdge(pin);
        if (!edge)
            throw Poco::IllegalStateException("No inputs for feedback " +
                                              embDisplayName(node->element));
        bool reached = false;
        // An edge without a source node comes from a flow input. No loop can close through it, so
        // reached stays false and the block is rejected below.
        if (edge->sourceNode)
        {
            // The search starts at the feedback node and looks for the node that supplies its
            // feedback input. With F feeding A, A feeding B and B feeding F, B is reached and the
            // loop is confirmed.
            Graph::ReachableVisitor<Dataflow::Graph> visitor(OrderedNode(edge->sourceNode),
                                                             reached);
            Graph::breadthFirstSearch(_dataflow.graph, OrderedNode(node.get()), visitor);
        }
        if (!reached)
            throw Poco::IllegalStateException(std::string("No detected loop around feedback ") +
                                              node->element);
    }
}

// A node that takes data straight from a flow input and is a consumer stays,
// with its input edge: the input's edge must keep its target.
void DataflowBuilder::removeUnusedNodes()
{
    // Holds the dead ends still to be handled. If A feeds B, B feeds C and nothing reads C, then C
    // goes first, which leaves B without output edges, then B, then A, unless one of them is fed
    // by a flow input. If A also feeds a node that is kept, A stays.
    std::vector<Node*> stack;
    for (const auto& node : _dataflow.nodes)
    {
        if (node->outputEdges.empty())
            stack.push_back(node.get());
    }
    while (!stack.empty())
    {
        Node* node = stack.back();
        stack.pop_back();
        if (node->isFedByInput())
        {
            if (FilterMetadata(node->element).isConsumer())
                continue;
            throw Poco::IllegalStateException(
                "Cannot create data-flow from " + embDisplayName(node->element) +
                " (cannot reach output of " + embDisplayName(_dataflow.group) + ")");
        }
        // The sources are collected, and the warning is stored, before removeNode, since node must
        // not be used afterwards. The test for empty outputEdges further down counts on removeNode
        // having detached the edges from these sources.
        std::vector<Node*> sources;
        for (const Edge* edge : node->inputEdges)
        {
            if (edge->sourceNode &&
                std::find(sources.begin(), sources.end(), edge->sourceNode) == sources.end())
                sources.push_back(edge->sourceNode);
        }
        _warnings.push_back(
            {"Unused " + embDisplayName(node->element) + " from data-flow", node->element});
        _dataflow.removeNode(node);
        // In node order, so that nothing depends on where nodes live in memory.
        for (const auto& candidate : _dataflow.nodes)
        {
            if (std::find(sources.begin(), sources.end(), candidate.get()) != sources.end() &&
                candidate->outputEdges.empty())
                stack.push_back(candidate.get());
        }
    }
}

void DataflowBuilder::checkEmbeddable() const
{
    for (const auto& node : _dataflow.nodes)
    {
        if (!FilterMetadata(node->element).isEmbeddable())
            throw Poco::IllegalStateException(
                std::string("Cannot generate code from data-flow with non embeddable ") +
                node->element + notEmbeddableReason(*node->element));
    }
}

void DataflowBuilder::orderNodes()
{
    std::vector<OrderedNode> sorted;
    Graph::topologicalSort(_dataflow.graph, sorted);
    // Clearing first makes a repeated call replace the order instead of appending to it.
    _dataflow.order.clear();
    for (const OrderedNode& vertex : sorted)
        _dataflow.order.push_back(vertex.get());
}

} // namespace AST
} // namespace Bench
