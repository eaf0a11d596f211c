// The parameters of a size expression over one block: "property:<name>" (a
// number), "property:<name>:size|rows|cols" (of its matrix) and
// "input:<pin>:size|rows|cols" (of the pin's resolved data definition).
#pragma once

#include "Bench/Export.h"

#include "Util/ParamCollection.h"

namespace Bench
{

namespace AST
{
class DataNode;
}

class BENCH_CORE_API NodeMathParamCollection : public Util::ParamCollection
{
public:
    // node must outlive the collection.
    explicit NodeMathParamCollection(const AST::DataNode& node) : _node(node) {}

    // Poco::SyntaxException "Invalid syntax about parameter '<name>'" for any
    // other form; the readers' and look-ups' own failures otherwise.
    double getValue(const std::string& name) const override;

private:
    const AST::DataNode& _node;
};

} // namespace Bench
