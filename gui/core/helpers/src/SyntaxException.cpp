/*
 * Builds JSON syntax errors from a reason, with the location prefix of the offending value in
 * front when one is given.
 */
#include "Json/SyntaxException.h"

#include "Json/LocatedValue.h"

namespace Json
{

syntax_exception::syntax_exception(const std::string& reason) : std::runtime_error(reason) {}

syntax_exception::syntax_exception(const LocatedValue& value, const std::string& reason)
    : std::runtime_error(value.locationPrefix() + reason)
{
}

} // namespace Json
