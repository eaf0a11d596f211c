// The code generator's model of one custom sensor flow: its nodes, the edges
// between them, its inputs and output, the order its nodes run in and the
// files its firmware build needs. Filled by DataflowBuilder, read by the code
// writers; lives for one generation.
#pragma once

#include "Bench/AST/DataDefinition.h"
#include "Bench/AST/DataInput.h"
#include "Bench/AST/Edge.h"
#include "Bench/AST/Node.h"
#include "Bench/Export.h"

#include "Weft/Core/Graph/IncidenceGraph.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Bench
{

class ElementBase;
class EmbeddableGroupElement;
class PinManagerElement;
class RealInputPinElement;
class RealOutputPinElement;

namespace AST
{

class BENCH_CORE_API Dataflow
{
public:
    using Graph = Weft::Core::Graph::IncidenceGraph<Primitive::OrderedNode>;

    Dataflow();
    ~Dataflow();
    Dataflow(const Dataflow&) = delete;
    Dataflow& operator=(const Dataflow&) = delete;

    // An empty node, last in nodes and a vertex of the graph.
    Primitive::Node* createNode(PinManagerElement* element);
    Primitive::Node* findNode(const ElementBase* element) const;
    // Poco::NotFoundException "Cannot find node for <element>".
    Primitive::Node* getNode(const ElementBase* element) const;
    // A node-to-node edge; in the graph unless it leads into a feedback node.
    Primitive::Edge* connect(RealOutputPinElement* output, RealInputPinElement* input,
                             bool optional);
    void removeEdge(Primitive::Edge* edge);
    // With all its edges.
    void removeNode(Primitive::Node* node);
    // A data input with its edge to the block input behind an exported pin.
    DataInput* createInput(RealInputPinElement* pin);
    // The edge to the flow's output from the block output that feeds it.
    Primitive::Edge* attachOutput(RealOutputPinElement* pin);

    std::string name;
    EmbeddableGroupElement* group = nullptr; // not owned
    DataFormatDefinition output;
    std::vector<std::unique_ptr<Primitive::Node>> nodes;
    std::map<Primitive::Edge*, std::unique_ptr<Primitive::Edge>> edges; // node to node
    std::vector<std::unique_ptr<DataInput>> inputs;
    std::map<const ElementBase*, Primitive::Node*> nodeByElement;
    Graph graph;
    std::vector<Primitive::Node*> order;
    std::vector<std::string> headers;
    std::vector<std::string> sources;
    std::vector<std::string> objects;
    std::string includeFile;
    std::map<std::string, std::string> macros;
    std::unique_ptr<Primitive::Edge> outputEdge;
};

} // namespace AST
} // namespace Bench
