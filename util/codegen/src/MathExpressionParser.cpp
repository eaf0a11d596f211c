/*
 * Turns text into an expression tree, with one grammar built in the constructor and used for every
 * parse. Refused text ends in a Poco::SyntaxException, while the grammar's own exception for an
 * unknown function passes through unchanged.
 */
#include "Util/MathExpressionParser.h"

#include "ExpressionGrammar.h"
#include "ExpressionNesting.h"

namespace Util
{
namespace
{

[[noreturn]] void throwCannotParse(const std::string& text)
{
    throw Poco::SyntaxException("Cannot parse expression '" + text + "'");
}

} // namespace

MathExpressionParser::MathExpressionParser() : _grammar(new expression_grammar::Grammar) {}

MathExpressionParser::~MathExpressionParser() = default;

MathExpression::Ptr MathExpressionParser::parse(const std::string& text) const
{
    // Both limits are checked before the grammar runs, because its recursion grows with the
    // nesting of the text.
    if (text.size() > maxTextLength || expression_grammar::nestingDepth(text) > maxNestingDepth)
        throwCannotParse(text);
    MathExpression::Ptr result;
    auto position = text.cbegin();
    const bool matched = expression_grammar::qi::phrase_parse(position, text.cend(), *_grammar,
                                                              _grammar->whitespace, result);
    // A match alone is not enough: "1 2" matches the 1 and stops at the 2, so the position must
    // have reached the end.
    if (!matched || position != text.cend() || result.isNull())
        throwCannotParse(text);
    return result;
}

} // namespace Util
