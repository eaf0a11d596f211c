/*
 * Sets the starting state of error reports: a new trace has an unknown line, and an error made
 * from a language alone has no message or traces.
 */
#include "Util/Scripting/ScriptError.h"

namespace Util
{
namespace Scripting
{

ScriptTrace::ScriptTrace() : _line(-1) {}

ScriptError::ScriptError(const std::string& language) : _language(language) {}

ScriptError::ScriptError(const std::string& language, const std::string& message,
                         const std::vector<ScriptTrace>& traces)
    : _language(language), _message(message), _traces(traces)
{
}

} // namespace Scripting
} // namespace Util
