// The expression grammar: twelve rules from the conditional (lowest
// precedence) down to numbers, parameters, calls and parentheses, with the
// semantic actions that build the tree. Only the parser includes this.
#pragma once

#include "Util/MathExpression.h"
#include "Util/MathFunction.h"

#include <Poco/Exception.h>

#include <boost/spirit/include/qi.hpp>

#include <map>
#include <string>

namespace Util
{
namespace expression_grammar
{

namespace qi = boost::spirit::qi;

using Iterator = std::string::const_iterator;
using Skipper = qi::rule<Iterator>;
using ExpressionRule = qi::rule<Iterator, MathExpression::Ptr(), Skipper>;

// Finds a function by its exact name and returns a new copy of it.
template <class Function> class FunctionLookup
{
public:
    // kind is "unary" or "binary", for the error text.
    FunctionLookup(const std::map<std::string, const Function*>* table, const char* kind)
        : _table(table), _kind(kind)
    {
    }

    Function* operator()(const std::string& name) const
    {
        const auto found = _table->find(name);
        if (found == _table->end())
            throw Poco::NotFoundException("Unknown " + std::string(_kind) + " function '" + name +
                                          "()'");
        return found->second->clone();
    }

private:
    const std::map<std::string, const Function*>* _table;
    const char* _kind;
};

struct Grammar : qi::grammar<Iterator, MathExpression::Ptr(), Skipper>
{
    Grammar();

    // Nothing adds entries; the tables do not own them.
    std::map<std::string, const UnaryMathFunction*> unaryFunctions;
    std::map<std::string, const BinaryMathFunction*> binaryFunctions;

    Skipper whitespace;

    ExpressionRule expression;
    ExpressionRule conditional;
    ExpressionRule logicalOr;
    ExpressionRule logicalAnd;
    ExpressionRule equality;
    ExpressionRule relational;
    ExpressionRule additive;
    ExpressionRule multiplicative;
    ExpressionRule unaryOperand;
    // Locals: a call's name and first argument, shared by its two forms.
    qi::rule<Iterator, MathExpression::Ptr(), qi::locals<std::string, MathExpression::Ptr>, Skipper>
        primary;
    qi::rule<Iterator, std::string(), Skipper> paramName;
    qi::rule<Iterator, std::string(), Skipper> identifier;
};

} // namespace expression_grammar
} // namespace Util
