// One level of a failed script's call stack, as shown to the user.
#pragma once

#include "Util/Scripting/Export.h"

#include <string>

namespace Util
{
namespace Scripting
{

class UTIL_SCRIPTING_API ScriptTrace
{
public:
    ScriptTrace();

    // Line in the chunk, counted from 1; -1 when unknown.
    int _line;
    // "name()" for a named function, "<kind>" otherwise.
    std::string _function;
    // The script file's path when the chunk came from a file.
    std::string _file;
    // The whole text of the chunk.
    std::string _source;
};

} // namespace Scripting
} // namespace Util
