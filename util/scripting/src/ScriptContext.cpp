/*
 * Holds the named objects that scripts can reach through a context, each with its readable type
 * name, and keeps the script engines in step with them. Attaching, detaching, assigning and
 * destroying all call reset while the old elements are still in place, and reset notifies the
 * started engines. A ScopedScriptElement detaches its element by name when it is destroyed, so its
 * context must still exist then.
 */
#include "Util/Scripting/ScriptContext.h"
#include "Util/Scripting/ScopedScriptElement.h"
#include "Util/Scripting/ScriptEngine.h"

#include <Poco/Exception.h>

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Util
{
namespace Scripting
{

namespace
{

// The readable name of a pointer type in the binding layer's form: the
// demangled name with a blank before the trailing stars ("Bench::Project *").
std::string bindingTypeName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !demangled)
        throw Poco::RuntimeException(std::string("Cannot read the type name '") + type.name() +
                                     "'");
    std::string name(demangled.get());
    // For "Bench::Project*" the last character that is no star is at 13 of 15, so the blank goes
    // in at 14. A name without stars ends there and stays as it is.
    std::size_t stars = name.find_last_not_of('*');
    if (stars != std::string::npos && stars + 1 < name.size() && name[stars] != ' ')
        name.insert(stars + 1, " ");
    return name;
}

} // namespace

const ScriptContext* ScriptContext::_pGlobalContext = nullptr;

ScriptContext::ScriptContext(ScopeType scope)
{
    if (scope == Global)
        _pGlobalContext = this;
}

// Only the elements are copied: a copy of the global context does not become the global one.
ScriptContext::ScriptContext(const ScriptContext& other) : _elements(other._elements) {}

ScriptContext& ScriptContext::operator=(const ScriptContext& other)
{
    if (this != &other)
    {
        // Engines may have bound the elements that are about to be replaced.
        reset();
        _elements = other._elements;
    }
    return *this;
}

ScriptContext::~ScriptContext()
{
    reset();
    if (_pGlobalContext == this)
        _pGlobalContext = nullptr;
}

void ScriptContext::attachElement(void* object, const std::type_info& type, const std::string& name)
{
    if (_elements.count(name))
        throw Poco::ExistsException("Already attached element '" + name + "'");
    // A taken name or an unreadable type throws before the reset, so engines and elements are then
    // left untouched.
    ScriptElement element(object, bindingTypeName(type));
    reset();
    _elements.emplace(name, std::move(element));
}

void ScriptContext::detachElement(const std::string& name)
{
    reset();
    _elements.erase(name);
}

void ScriptContext::reset() const
{
    ScriptEngine::notifyResetContext(this);
}

ScopedScriptElement::ScopedScriptElement(const ScopedScriptElement& other) = default;

ScopedScriptElement::~ScopedScriptElement()
{
    _pContext->detachElement(_name);
}

} // namespace Scripting
} // namespace Util
