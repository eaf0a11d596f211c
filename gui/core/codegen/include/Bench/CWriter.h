// The small writers every generated C statement is made of. Each writes to
// the stream (in practice an indenting one) and returns it. Problems that only
// the firmware build can report are written as "#error" lines.
#pragma once

#include "Bench/CVariable.h"
#include "Bench/Export.h"

#include <ostream>
#include <string>

namespace Bench
{

class ElementBase;
struct ObjectToString;

namespace AST
{
namespace Primitive
{
class Node;
struct Edge;
} // namespace Primitive
} // namespace AST

// Wrappers that pick the text toText makes of a variable.
struct CAvailabilityExpression
{
    CVariable variable;
};
struct CCondition
{
    CVariable variable;
};

BENCH_CORE_API std::ostream& writeElement(std::ostream& out, const CElement& element);
BENCH_CORE_API std::ostream& writeDeclarator(std::ostream& out, const CDeclaration& declaration);
// The declarator, ";", a comment for booleans and fixed-point types, line end.
BENCH_CORE_API std::ostream& writeDeclaration(std::ostream& out, const CDeclaration& declaration);

// Texts for comments: int32_t{q16}, int32_t{q16}[3x3], x<float[3]?>, in<float[3]?>.
BENCH_CORE_API std::ostream& writeTypeDescription(std::ostream& out, const AST::DataType& type);
BENCH_CORE_API std::ostream& writeDefinitionDescription(std::ostream& out,
                                                        const AST::DataDefinition& definition);
BENCH_CORE_API std::ostream& writeVariableDescription(std::ostream& out, const CVariable& variable);
BENCH_CORE_API std::ostream& writePinDescription(std::ostream& out,
                                                 const AST::Primitive::Node& node,
                                                 const ElementBase* pin, bool qualified);
BENCH_CORE_API std::ostream& writeNodePinList(std::ostream& out, const AST::Primitive::Node& node);
BENCH_CORE_API std::ostream& writeEdgeDescription(std::ostream& out,
                                                  const AST::Primitive::Node& node,
                                                  const AST::Primitive::Edge& edge);
BENCH_CORE_API std::ostream& writeObjectText(std::ostream& out, const ObjectToString& object);

// A C literal in the type word; a value the type cannot hold is an
// "#error [out-of-range]" line of its own.
BENCH_CORE_API std::ostream& writeConstant(std::ostream& out, const CConstant& constant);
BENCH_CORE_API std::ostream& writeCast(std::ostream& out, const CCast& cast);
BENCH_CORE_API std::ostream& writeFromFixedPoint(std::ostream& out, const CTypedExpression& value);
BENCH_CORE_API std::ostream& writeToFixedPoint(std::ostream& out, const CTypedExpression& value);
BENCH_CORE_API std::ostream& writeConversion(std::ostream& out, const CConversion& conversion);

BENCH_CORE_API std::ostream& writeAvailabilityExpression(std::ostream& out,
                                                         const CVariable& variable);
BENCH_CORE_API std::ostream& writeAvailabilityAssignment(std::ostream& out,
                                                         const CAvailabilityAssignment& assignment);
BENCH_CORE_API std::ostream& writeCondition(std::ostream& out, const CVariable& variable);
BENCH_CORE_API std::ostream& writeConstantAssignment(std::ostream& out,
                                                     const CConstantAssignment& assignment);
BENCH_CORE_API std::ostream& writeCopy(std::ostream& out, const CCopy& copy);
BENCH_CORE_API std::ostream& writeBinaryOperation(std::ostream& out,
                                                  const CBinaryOperation& operation);

BENCH_CORE_API std::string toText(int value);
BENCH_CORE_API std::string toText(const CElement& element);
BENCH_CORE_API std::string toText(const CAvailabilityExpression& expression);
BENCH_CORE_API std::string toText(const CBinaryOperation& operation);
BENCH_CORE_API std::string toText(const CUnaryCall& call);
BENCH_CORE_API std::string toText(const CCondition& condition);
BENCH_CORE_API std::string toText(const CCast& cast);
BENCH_CORE_API std::string toText(const CConversion& conversion);

} // namespace Bench
