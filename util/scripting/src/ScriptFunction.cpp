#include "Util/Scripting/ScriptFunction.h"
#include "Util/Scripting/ScriptEngine.h"

namespace Util
{
namespace Scripting
{

ScriptFunction::ScriptFunction() = default;

ScriptFunction::ScriptFunction(const ScriptFunction& other) = default;

ScriptFunction& ScriptFunction::operator=(const ScriptFunction& other)
{
    // Engines cache the compiled body under this function: a new body must
    // not run the old one.
    if (this != &other)
        parse(other._body, other._languageName);
    return *this;
}

ScriptFunction::~ScriptFunction()
{
    reset();
}

void ScriptFunction::parse(const std::string& body, const std::string& language)
{
    // The arguments may be this function's own fields, which reset clears.
    std::string newBody(body);
    std::string newLanguage(language);
    reset();
    _body.swap(newBody);
    _languageName.swap(newLanguage);
}

void ScriptFunction::reset()
{
    if (_body.empty())
        return;
    ScriptEngine::notifyResetFunction(this);
    _body.clear();
    _languageName.clear();
}

} // namespace Scripting
} // namespace Util
