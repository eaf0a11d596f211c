// An edge of the code generator's model: from a node's output pin or from a
// data input of the flow, to a node's input pin or to the flow's output.
#pragma once

#include "Bench/AST/DataDefinition.h"
#include "Bench/Export.h"

namespace Bench
{

class RealInputPinElement;
class RealOutputPinElement;

namespace AST
{

class Dataflow;
struct DataInput;

namespace Primitive
{

class Node;

struct BENCH_CORE_API Edge
{
    Node* sourceNode = nullptr; // null when a data input feeds the edge
    RealOutputPinElement* sourcePin = nullptr;
    DataInput* sourceInput = nullptr;
    Node* targetNode = nullptr; // null for the output edge
    RealInputPinElement* targetPin = nullptr;
    Dataflow* targetDataflow = nullptr; // set for the output edge only
    bool optional = false;              // the source pin need not carry data
    bool toFeedback = false;            // the target closes a loop

    // The data input's definition, else the source node's of the source pin.
    const DataDefinition& getSourceDefinition() const;
    const DataDefinition* findSourceDefinition() const;
    // The flow's output definition, else the target node's of the target pin.
    const DataDefinition& getTargetDefinition() const;
};

} // namespace Primitive
} // namespace AST
} // namespace Bench
