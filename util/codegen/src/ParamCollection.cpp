/*
 * Looks up parameter values by name, and reports a missing one with the same exception from both
 * collections.
 */
#include "Util/ParamCollection.h"

#include <Poco/Exception.h>

namespace Util
{

void throwUnknownParameter(const std::string& name)
{
    throw Poco::NotFoundException("Unknown parameter '" + name + "'");
}

double VoidParamCollection::getValue(const std::string& name) const
{
    // No return follows, because this call always throws.
    throwUnknownParameter(name);
}

double MapParamCollection::getValue(const std::string& name) const
{
    // Uses find, so a missing name is reported and not mistaken for a value of 0.
    const auto found = _values->find(name);
    if (found == _values->end())
        throwUnknownParameter(name);
    return found->second;
}

} // namespace Util
