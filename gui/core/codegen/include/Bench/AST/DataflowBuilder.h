// Fills the code generator's model of one custom sensor flow: a node per
// block, the edges along the flow's links, its inputs and output; checks
// what the firmware cannot run (loops without a feedback block, missing data,
// blocks that cannot run embedded); drops blocks nobody uses, orders the
// nodes, and resolves the data, states and functions the code writers need.
// The first failure ends the build with its exception. Every C name is made
// unique against one symbol set, which the caller keeps across the flows of
// one firmware once a build succeeds.
#pragma once

#include "Bench/Export.h"

#include <set>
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

class Dataflow;

namespace Primitive
{
class Node;
}

class BENCH_CORE_API DataflowBuilder
{
public:
    struct Warning
    {
        std::string text;
        const ElementBase* element; // not owned
    };

    // symbols: the C names already taken; C's keywords and the names of the
    // generated code are taken too.
    DataflowBuilder(Dataflow& dataflow, const std::set<std::string>& symbols);

    // Once per builder.
    void build(EmbeddableGroupElement* group);

    // The name with every byte that may not stand there in a C identifier
    // made "_", and "_0", "_1", ... added until no symbol has it; taken.
    std::string makeSymbol(const std::string& name);

    const std::vector<Warning>& getWarnings() const { return _warnings; }
    const std::set<std::string>& getSymbols() const { return _symbols; }

private:
    void nameDataflow(EmbeddableGroupElement* group);
    void collectNodes();
    void connectNodes();
    void attachOutput();
    void attachInputs();
    void checkSelfAttachment() const;
    void checkLoops() const;
    void checkRequiredData() const;
    void checkFeedbacks() const;
    void removeUnusedNodes();
    void checkEmbeddable() const;
    void orderNodes();

    void resolveDataDefinitions();
    void resolveInputDefinition(RealInputPinElement* pin, Primitive::Node& node);
    void resolveOutputDefinition(RealOutputPinElement* pin, Primitive::Node& node);
    void checkDataSizes() const;
    void defineStatesAndInits();
    void defineInitFunction(Primitive::Node& node);
    void defineUpdateFunctions();
    void nameInputs();
    void collectFiles();

    Dataflow& _dataflow;
    std::vector<Warning> _warnings;
    std::set<std::string> _symbols;
};

} // namespace AST
} // namespace Bench
