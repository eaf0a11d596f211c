// The code of nodes without update functions: the operations the block
// metadata describes, and the named primitives of the firmware's block
// library. Each writes at the stream's current position.
#pragma once

namespace Util
{
class IndentOutputStream;
}

namespace Bench
{

struct NodeContext;

void writeElementWiseOperation(Util::IndentOutputStream& out, const NodeContext& context);
void writeReduction(Util::IndentOutputStream& out, const NodeContext& context, int kind);
void writeUnaryOperation(Util::IndentOutputStream& out, const NodeContext& context);
void writeStaticBlock(Util::IndentOutputStream& out, const NodeContext& context);
// "#error missing impl of <block>" for a name outside the catalogue.
void writeNamedPrimitive(Util::IndentOutputStream& out, const NodeContext& context);

} // namespace Bench
