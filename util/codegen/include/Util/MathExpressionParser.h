// Turns the text of an arithmetic and logical expression into a tree of
// MathExpression nodes. A parser owns its grammar and may parse any number of
// texts; the trees it returns do not depend on it.
#pragma once

#include "Util/MathExpression.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Util
{
namespace expression_grammar
{
struct Grammar;
}

class MathExpressionParser
{
public:
    // Texts come from metadata files, so their size and nesting are bounded
    // before the recursive grammar sees them.
    static constexpr std::size_t maxTextLength = 4096;
    static constexpr std::size_t maxNestingDepth = 256;

    MathExpressionParser();
    virtual ~MathExpressionParser();

    MathExpressionParser(const MathExpressionParser&) = delete;
    MathExpressionParser& operator=(const MathExpressionParser&) = delete;

    // Returns the root of the tree, never empty. Throws Poco::SyntaxException
    // "Cannot parse expression '<text>'", or Poco::NotFoundException for a
    // call of a function that does not exist.
    MathExpression::Ptr parse(const std::string& text) const;

private:
    const std::unique_ptr<expression_grammar::Grammar> _grammar;
};

} // namespace Util
