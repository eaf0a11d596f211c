/*
 * Defines how expression text becomes a tree of MathExpression nodes. Each binary precedence level
 * is a rule that takes its first operand from the next tighter level and then loops over its own
 * operators, folding every further operand into _val. Semantic actions build the nodes while the
 * text is being matched, so a finished match of the start rule already holds the whole tree.
 * Function calls go through a name lookup that throws for an unknown name; that exception leaves
 * the parse instead of making a rule fail.
 */
#include "ExpressionGrammar.h"

#include "Util/CallExpression.h"
#include "Util/ExpressionNodes.h"
#include "Util/OperatorExpression.h"

#include <boost/phoenix/function.hpp>
#include <boost/phoenix/operator.hpp>

#include <memory>

namespace Util
{
namespace expression_grammar
{
namespace
{

namespace phx = boost::phoenix;

// Adapts a node constructor to a phoenix function. The new node goes straight into a Ptr, so a
// subtree built on a path the parser later gives up is released with its last Ptr.
template <class Node> struct MakeNode
{
    template <class... Args> MathExpression::Ptr operator()(const Args&... args) const
    {
        return MathExpression::Ptr(new Node(args...));
    }
};

// The operator is a template argument, so an action has to create the wrapper first and then call
// it, as in MakeBinary<AddOp>()(_val, _1).
template <class Op> using MakeUnary = phx::function<MakeNode<UnaryExpression<Op>>>;
template <class Op> using MakeBinary = phx::function<MakeNode<BinaryExpression<Op>>>;

// The node keeps its own copy of the function; the looked-up one goes.
struct MakeUnaryCall
{
    // Searches the unary table only. The number of arguments picks the table, so one name can
    // stand in both without a clash.
    FunctionLookup<UnaryMathFunction> lookup;

    MathExpression::Ptr operator()(const std::string& name,
                                   const MathExpression::Ptr& argument) const
    {
        // The lookup hands over a new copy, and the unique_ptr frees it even if building the node
        // throws.
        const std::unique_ptr<UnaryMathFunction> function(lookup(name));
        return MathExpression::Ptr(new DynamicUnaryExpression(function.get(), argument, name));
    }
};

struct MakeBinaryCall
{
    FunctionLookup<BinaryMathFunction> lookup;

    MathExpression::Ptr operator()(const std::string& name, const MathExpression::Ptr& first,
                                   const MathExpression::Ptr& second) const
    {
        const std::unique_ptr<BinaryMathFunction> function(lookup(name));
        return MathExpression::Ptr(
            new DynamicBinaryExpression(function.get(), first, second, name));
    }
};

} // namespace

// Rules refer to one another by reference, which is why expression can be named here and used
// recursively below before its definition is assigned. It also ties the rules to this one object.
Grammar::Grammar() : Grammar::base_type(expression)
{
    using qi::_1;
    using qi::_2;
    using qi::_a;
    using qi::_b;
    using qi::_val;
    using qi::lit;

    // These wrappers are lazy: makeConditional(_val, _1, _2) builds no node here, it describes a
    // call that runs when the action fires during a parse.
    const phx::function<MakeNode<ValueExpression>> makeValue;
    const phx::function<MakeNode<ParamExpression>> makeParam;
    const phx::function<MakeNode<ConditionalExpression>> makeConditional;
    const phx::function<MakeNode<LogicalOrExpression>> makeOr;
    const phx::function<MakeNode<LogicalAndExpression>> makeAnd;
    // The lookups point at this grammar's own tables, which are therefore read when a call is
    // parsed, not while the constructor runs.
    const phx::function<MakeUnaryCall> makeUnaryCall(
        MakeUnaryCall{FunctionLookup<UnaryMathFunction>(&unaryFunctions, "unary")});
    const phx::function<MakeBinaryCall> makeBinaryCall(
        MakeBinaryCall{FunctionLookup<BinaryMathFunction>(&binaryFunctions, "binary")});

    // No byte above 0x7f is a blank.
    whitespace = qi::char_(" \t\n\v\f\r");

    // Parentheses, call arguments and the middle part of a conditional come back to this rule, so
    // they accept the full language.
    expression = conditional[_val = _1];

    // The part after ":" is itself a conditional, so a?b:c?d:e groups to the right as a?b:(c?d:e).
    conditional =
        logicalOr[_val = _1] >>
        *(('?' >> expression >> ':' >> conditional)[_val = makeConditional(_val, _1, _2)]);

    // The loop folds to the left: a||b||c becomes (a||b)||c, because _val already holds the first
    // pair when c arrives.
    logicalOr = logicalAnd[_val = _1] >> *(lit("||") >> logicalAnd[_val = makeOr(_val, _1)]);

    logicalAnd = equality[_val = _1] >> *(lit("&&") >> equality[_val = makeAnd(_val, _1)]);

    equality =
        relational[_val = _1] >> *((lit("==") >> relational[_val = MakeBinary<EqOp>()(_val, _1)]) |
                                   (lit("!=") >> relational[_val = MakeBinary<NeOp>()(_val, _1)]));

    // "<" is tried before "<=": its step fails on the "=" and the position returns.
    relational =
        additive[_val = _1] >> *((lit('<') >> additive[_val = MakeBinary<LtOp>()(_val, _1)]) |
                                 (lit('>') >> additive[_val = MakeBinary<GtOp>()(_val, _1)]) |
                                 (lit("<=") >> additive[_val = MakeBinary<LeOp>()(_val, _1)]) |
                                 (lit(">=") >> additive[_val = MakeBinary<GeOp>()(_val, _1)]));

    // Folding to the left matters here: 5-3-1 becomes (5-3)-1 = 1, where grouping to the right
    // would give 3.
    additive = multiplicative[_val = _1] >>
               *((lit('+') >> multiplicative[_val = MakeBinary<AddOp>()(_val, _1)]) |
                 (lit('-') >> multiplicative[_val = MakeBinary<SubOp>()(_val, _1)]));

    // Products are complete before additive sees them, so 7-2*3 is 7-(2*3) = 1.
    multiplicative = unaryOperand[_val = _1] >>
                     *((lit('*') >> unaryOperand[_val = MakeBinary<MultOp>()(_val, _1)]) |
                       (lit('/') >> unaryOperand[_val = MakeBinary<DivOp>()(_val, _1)]) |
                       (lit('%') >> unaryOperand[_val = MakeBinary<ModOp>()(_val, _1)]));

    // A number takes its sign, so "-2" is one constant and "- 2" a negation.
    unaryOperand = primary[_val = _1] | (lit('+') >> unaryOperand[_val = _1]) |
                   (lit('-') >> unaryOperand[_val = MakeUnary<NegOp>()(_1)]) |
                   (lit('!') >> unaryOperand[_val = MakeUnary<NotOp>()(_1)]);

    // The two call forms share the name and the first argument, so that the
    // argument is parsed once however deeply calls nest.
    primary = qi::double_[_val = makeValue(_1)] |
              (lit('{') >> paramName >> '}')[_val = makeParam(_1)] |
              (identifier[_a = _1] >> '(' >> expression[_b = _1] >>
               (lit(')')[_val = makeUnaryCall(_a, _b)] |
                (',' >> expression >> ')')[_val = makeBinaryCall(_a, _b, _1)])) |
              (lit('(') >> expression >> ')')[_val = _1];

    // Blanks after "{" are skipped; from the first other character every
    // character up to "}" belongs to the name.
    paramName = qi::lexeme[+(qi::char_ - '}')];

    // Within the lexeme no blanks are skipped, so "ab c" is not one name, though blanks between a
    // name and its "(" are still allowed.
    identifier = qi::lexeme[qi::char_("a-zA-Z_") >> *qi::char_("a-zA-Z0-9_")];
}

} // namespace expression_grammar
} // namespace Util
