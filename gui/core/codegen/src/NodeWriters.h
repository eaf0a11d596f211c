// The code of nodes without update functions: the operations the block
// metadata describes, and the named primitives of the firmware's block
// library. Each writes at the stream's current position.
#pragma once

#include "Bench/CWriter.h"

#include <ostream>
#include <string>

namespace Util
{
class IndentOutputStream;
}

namespace Bench
{

struct NodeContext;

inline std::string available(const CVariable& variable)
{
    return toText(CAvailabilityExpression{variable});
}
// target = expression (of type source) converted to the target's type, one line.
void assignConverted(std::ostream& out, const CElement& target, const AST::DataType& source,
                     const std::string& expression);

void writeElementWiseOperation(Util::IndentOutputStream& out, const NodeContext& context);
void writeReduction(Util::IndentOutputStream& out, const NodeContext& context, int kind);
void writeUnaryOperation(Util::IndentOutputStream& out, const NodeContext& context);
void writeStaticBlock(Util::IndentOutputStream& out, const NodeContext& context);
void writeRowSlice(Util::IndentOutputStream& out, const NodeContext& context);
void writeColSlice(Util::IndentOutputStream& out, const NodeContext& context);
void writeConcatenation(Util::IndentOutputStream& out, const NodeContext& context, bool horizontal);
// "#error missing impl of <block>" for a name outside the catalogue.
void writeNamedPrimitive(Util::IndentOutputStream& out, const NodeContext& context);

} // namespace Bench
