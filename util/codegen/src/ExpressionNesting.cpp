/*
 * Estimates parser recursion with one pass over the characters and a stack that has one entry for
 * each open parenthesis plus the outermost level. The variable open keeps the sum of the counts in
 * the whole stack, so the depth at a character needs no walk over it. For "(a?b:-1)" the depth
 * rises to 1 at "(", 2 at "?" and 3 at "-", and the result is 3.
 */
#include "ExpressionNesting.h"

#include <algorithm>
#include <vector>

namespace Util
{
namespace expression_grammar
{
namespace
{

struct Level
{
    std::size_t questions = 0;
    std::size_t prefixRun = 0;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

std::size_t nestingDepth(const std::string& text)
{
    std::vector<Level> levels(1);
    std::size_t open = 0; // questions and prefix runs of every level
    std::size_t deepest = 0;
    const auto endOperand = [&]()
    {
        open -= levels.back().prefixRun;
        levels.back().prefixRun = 0;
    };
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (isBlank(c))
            continue;
        switch (c)
        {
        // An unclosed brace makes find return npos. Clamping it to the text size lets the loop's
        // ++i end the scan; npos itself would wrap to 0 and start over.
        case '{':
            // A parameter name is taken whole up to its brace.
            i = std::min(text.find('}', i), text.size());
            endOperand();
            break;
        // A binary sign is counted too, until the next operand character ends the run; this can
        // only raise the estimate.
        case '+':
        case '-':
        case '!':
            ++levels.back().prefixRun;
            ++open;
            break;
        case '(':
            levels.emplace_back();
            break;
        case ')':
            // An unmatched ")" must not remove the outermost level, since levels.back() is used
            // right afterwards.
            if (levels.size() > 1)
            {
                open -= levels.back().questions + levels.back().prefixRun;
                levels.pop_back();
            }
            endOperand();
            break;
        case '?':
            endOperand();
            ++levels.back().questions;
            ++open;
            break;
        default:
            endOperand();
            break;
        }
        deepest = std::max(deepest, levels.size() - 1 + open);
    }
    return deepest;
}

} // namespace expression_grammar
} // namespace Util
