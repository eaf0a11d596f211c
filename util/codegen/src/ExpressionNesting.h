// How deeply a text would make the parser recurse, counted without parsing.
#pragma once

#include <cstddef>
#include <string>

namespace Util
{
namespace expression_grammar
{

// Counts, at every point of the text, the open parentheses, the "?" opened
// inside each of them (a conditional nests every further one) and the run of
// prefix operators waiting for their operand; returns the largest sum. It
// never undercounts what the grammar nests, so a bound on it bounds the
// parser's recursion.
std::size_t nestingDepth(const std::string& text);

} // namespace expression_grammar
} // namespace Util
