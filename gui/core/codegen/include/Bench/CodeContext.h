// Which C variable holds what while one generated function is written: the
// function's result, state pointer and input, and for one node its state,
// its init arguments, its inputs and the targets of its outputs.
#pragma once

#include "Bench/CVariable.h"
#include "Bench/Export.h"

#include <QString>

#include <ostream>
#include <vector>

namespace Bench
{

class ElementBase;

namespace AST
{
struct DataInput;
struct InitArgument;
struct UpdateArgument;
namespace Primitive
{
class Node;
struct Edge;
} // namespace Primitive
} // namespace AST

// The C variable of an edge: the target pin's symbol, flagged in "has".
BENCH_CORE_API CVariable edgeVariable(const AST::Primitive::Edge& edge);
// "arg_in_<pin>" or "arg_out_<pin>" (flagged "_ok" when optional); the
// empty variable for an argument without pin.
BENCH_CORE_API CVariable updateArgumentVariable(const AST::UpdateArgument& argument,
                                                const AST::Primitive::Node& node);

struct BENCH_CORE_API FunctionContext
{
    // The data input's edge variable, or the result when the input feeds the
    // output directly.
    CVariable inputVariable() const;

    CVariable result;
    CVariable self; // named after the state pointer
    const AST::DataInput* input = nullptr;
};

struct BENCH_CORE_API NodeContext
{
    NodeContext(const FunctionContext* context, const AST::Primitive::Node* node)
        : context(context), node(node)
    {
    }
    virtual ~NodeContext() = default;

    // The variables the named output pin feeds, in edge order; writes the
    // availability assignment of each (a signal target gets only that).
    virtual void outputs(std::vector<CVariable>& targets, std::ostream& out,
                         const QString& pinName) const;
    // The node's state, or its self structure; the empty variable without either.
    virtual CVariable stateVariable() const;
    virtual CVariable argumentVariable(const AST::InitArgument& argument) const;

    // The definition arriving at the named input; Poco::IllegalStateException
    // "Not attached <pin>" when nothing arrives.
    const AST::DataDefinition& inputDefinition(const QString& pinName) const;
    // The edge variable feeding the pin; the empty variable when none does.
    CVariable sourceVariable(const ElementBase* pin) const;
    // sourceVariable of the named pin; "Not attached <pin>" when none feeds it.
    CVariable requiredInput(const QString& pinName) const;
    CVariable optionalInput(const QString& pinName) const;

    const FunctionContext* context;   // not owned
    const AST::Primitive::Node* node; // not owned

protected:
    // "self->" when the context has a state pointer.
    std::string prefix() const;
};

} // namespace Bench
