/*
 * Evaluates a metadata expression against a node's data and returns it as an int, turning each
 * Poco failure into a SyntaxException that names the expression and the block.
 */
#include "Bench/AST/DataNode.h"
#include "Bench/AST/DataResolution.h"
#include "Bench/NodeMathParamCollection.h"
#include "Bench/ObjectToString.h"
#include "Bench/PinManagerElement.h"

#include "Util/MathExpressionParser.h"

#include <Poco/Exception.h>

#include <cmath>
#include <limits>

namespace Bench
{
namespace AST
{

int evaluateExpression(const std::string& text, const DataNode& node)
{
    try
    {
        const Util::MathExpressionParser parser;
        const Util::MathExpression::Ptr expression = parser.parse(text);
        // Truncation goes toward zero, so 2.9 gives 2 and -2.9 gives -2. The negated range test
        // below also rejects NaN, for which both comparisons are false.
        const double value = std::trunc(expression->evaluate(NodeMathParamCollection(node)));
        // A division by zero or a huge value has no int to become.
        if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()))
            throw Poco::RangeException("Value out of integer range");
        return static_cast<int>(value);
    }
    catch (const Poco::Exception& e)
    {
        throw Poco::SyntaxException("While evaluating expression '" + text + "' about " +
                                    embDisplayName(node.getBlock()) + ": " + e.displayText());
    }
}

} // namespace AST
} // namespace Bench
