// One block of the custom sensor flow being generated, in the code
// generator's model: its C names, its edges, the data definitions of its pins
// and what its generated code is made of. Owned by the Dataflow.
#pragma once

#include "Bench/AST/DataNode.h"
#include "Bench/AST/FunctionDefinitions.h"
#include "Bench/Export.h"

#include <QString>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Bench
{

class ElementBase;
class PinManagerElement;
class RealInputPinElement;
class RealOutputPinElement;

namespace AST
{
namespace Primitive
{

struct Edge;

class BENCH_CORE_API Node : public DataNode
{
public:
    // sequence: the node's place in creation order, which breaks ties of
    // the short path so that graph order never depends on addresses.
    Node(PinManagerElement* element, int sequence);
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    PinManagerElement* element; // not owned
    std::string name;
    bool feedback = false;
    std::vector<Edge*> inputEdges;  // not owned, in creation order
    std::vector<Edge*> outputEdges; // not owned, in creation order
    std::vector<RealOutputPinElement*> connectedOutputs;
    std::map<const ElementBase*, DataDefinition> definitions;
    std::set<const ElementBase*> optionalPins;
    std::map<const ElementBase*, std::string> symbols;
    std::unique_ptr<UpdateFunctionSet> updateFunctions;
    std::unique_ptr<StateDefinition> state;
    std::unique_ptr<InitFunction> initFunction;

    Edge* findInputEdge(const ElementBase* pin) const;
    bool hasOutputEdge(const ElementBase* pin) const;
    std::vector<Edge*> getOutputEdges(const ElementBase* pin) const;
    bool isFedByInput() const;
    bool isOptional(const ElementBase* pin) const;
    // A C-code block, whose C text comes from its "ImplCode" property.
    bool isCCode() const;
    DataDefinition* findDataDefinition(const ElementBase* pin);
    const DataDefinition* findDataDefinition(const ElementBase* pin) const;
    // Poco::NotFoundException "Unknown data definition of <pin>".
    const DataDefinition& getDataDefinition(const ElementBase* pin) const override;
    // Poco::NotFoundException "Unknown symbol of <pin>".
    const std::string& getSymbol(const ElementBase* pin) const;

    PinManagerElement* getBlock() const override { return element; }
    const QString& getShortPath() const { return _shortPath; }
    int getSequence() const { return _sequence; }

private:
    QString _shortPath;
    int _sequence;
};

// The graph's vertex: a node, ordered by the short path of its block.
class BENCH_CORE_API OrderedNode
{
public:
    OrderedNode() = default;
    explicit OrderedNode(Node* node) : _node(node) {}

    Node* get() const { return _node; }
    bool operator<(const OrderedNode& other) const;
    bool operator==(const OrderedNode& other) const { return _node == other._node; }

private:
    Node* _node = nullptr;
};

} // namespace Primitive
} // namespace AST
} // namespace Bench
