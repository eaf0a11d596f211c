// What a script engine tells the listener when a script fails or stops at a
// breakpoint: the message and the call stack, innermost level first.
#pragma once

#include "Util/Scripting/Export.h"
#include "Util/Scripting/ScriptTrace.h"

#include <string>
#include <vector>

namespace Util
{
namespace Scripting
{

class UTIL_SCRIPTING_API ScriptError
{
public:
    explicit ScriptError(const std::string& language);
    ScriptError(const std::string& language, const std::string& message,
                const std::vector<ScriptTrace>& traces);

    std::string _language;
    std::string _message;
    std::vector<ScriptTrace> _traces;
};

} // namespace Scripting
} // namespace Util
