/*
 * Collects script errors as text, in the order they arrive, so a test can look at them afterwards.
 * Session errors start with the scope name, engine errors with the language.
 */
#include "Bench/Testing/RecordingScriptListener.h"

#include "Util/Scripting/ScriptError.h"
#include "Util/Scripting/ScriptSession.h"

namespace Bench
{
namespace Testing
{

void RecordingScriptListener::onScriptSessionError(const Util::Scripting::ScriptError& error,
                                                   const Util::Scripting::ScriptSession& session)
{
    errors.push_back(session.scopeName() + ": " + error._message);
}

void RecordingScriptListener::onScriptEngineError(const std::string& language,
                                                  const std::string& message)
{
    errors.push_back(language + ": " + message);
}

// Returns a placeholder text when the list is empty, because back() needs an element.
std::string RecordingScriptListener::lastError() const
{
    return errors.empty() ? "(no error reported)" : errors.back();
}

} // namespace Testing
} // namespace Bench
