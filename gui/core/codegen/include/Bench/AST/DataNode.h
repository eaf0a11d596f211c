// A block as the data operations see it while the model is being filled: its
// element, and the data definitions of its pins resolved so far. Size
// expressions read both.
#pragma once

#include "Bench/AST/DataDefinition.h"
#include "Bench/Export.h"

namespace Bench
{

class ElementBase;
class PinManagerElement;

namespace AST
{

class BENCH_CORE_API DataNode
{
public:
    virtual ~DataNode() = default;

    virtual PinManagerElement* getBlock() const = 0;
    // Poco::NotFoundException "Unknown data definition of <pin>" until the
    // pin's definition is resolved.
    virtual const DataDefinition& getDataDefinition(const ElementBase* pin) const = 0;
};

} // namespace AST
} // namespace Bench
