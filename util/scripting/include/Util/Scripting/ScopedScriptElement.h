// Publishes one object in a script context for the lifetime of this object.
#pragma once

#include "Util/Scripting/Export.h"
#include "Util/Scripting/ScriptContext.h"

#include <string>
#include <typeinfo>

namespace Util
{
namespace Scripting
{

class UTIL_SCRIPTING_API ScopedScriptElement
{
public:
    template <class T>
    ScopedScriptElement(ScriptContext& context, T* object, const std::string& name)
        : _pContext(&context), _name(name)
    {
        context.attachElement(const_cast<void*>(static_cast<const volatile void*>(object)),
                              typeid(T*), name);
    }
    ScopedScriptElement(const ScopedScriptElement& other);
    ScopedScriptElement& operator=(const ScopedScriptElement&) = delete;
    ~ScopedScriptElement();

private:
    ScriptContext* _pContext;
    std::string _name;
};

} // namespace Scripting
} // namespace Util
