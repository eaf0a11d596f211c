// Supplied by the application: makes or finds the engine for a language.
#pragma once

#include "Util/Scripting/Export.h"

#include <string>

namespace Util
{
namespace Scripting
{

class ScriptEngine;

class UTIL_SCRIPTING_API ScriptEngineFactory
{
public:
    virtual ~ScriptEngineFactory();

    // The engine for the language (not owned by the caller), or null when
    // there is none. May raise a Poco::Exception.
    virtual ScriptEngine* createScriptEngine(const std::string& language) const = 0;
};

} // namespace Scripting
} // namespace Util
