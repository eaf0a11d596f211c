/*
 * Adapts a plain map, or no parameters at all, to the evaluate overload that takes a
 * ParamCollection.
 */
#include "Util/MathExpression.h"

#include "Util/ParamCollection.h"

namespace Util
{

double MathExpression::evaluate(const std::map<std::string, double>& params) const
{
    const MapParamCollection collection(params);
    return evaluate(collection);
}

double MathExpression::evaluate() const
{
    // A parameter reached during this evaluation throws; one in a branch that is skipped does not.
    const VoidParamCollection collection;
    return evaluate(collection);
}

} // namespace Util
