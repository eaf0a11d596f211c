// A named set of application objects that scripts may use, each recorded with
// its address and the readable name of its pointer type ("Bench::Project *").
// Every change first tells the started engines to forget what they bound.
#pragma once

#include "Util/Scripting/Export.h"

#include <map>
#include <string>
#include <typeinfo>

namespace Util
{
namespace Scripting
{

class UTIL_SCRIPTING_API ScriptContext
{
public:
    enum ScopeType
    {
        Local = 0,
        Global = 1
    };

    class UTIL_SCRIPTING_API ScriptElement
    {
    public:
        ScriptElement(void* object, const std::string& typeName)
            : _pObject(object), _typeName(typeName)
        {
        }

        void* getObject() const { return _pObject; }
        // The pointer type as the binding layer names it, e.g. "Bench::Project *".
        const std::string& getTypeName() const { return _typeName; }

    private:
        void* _pObject;
        std::string _typeName;
    };

    using Elements = std::map<std::string, ScriptElement>;

    // A Global context replaces any earlier one as the global context.
    explicit ScriptContext(ScopeType scope = Local);
    // The copy is never the global context.
    ScriptContext(const ScriptContext& other);
    ScriptContext& operator=(const ScriptContext& other);
    virtual ~ScriptContext();

    // type is the type_info of the object's pointer type. Raises
    // Poco::ExistsException when the name is taken.
    void attachElement(void* object, const std::type_info& type, const std::string& name);
    // An absent name is no error.
    void detachElement(const std::string& name);

    const Elements& getElements() const { return _elements; }
    Elements::const_iterator begin() const { return _elements.begin(); }
    Elements::const_iterator end() const { return _elements.end(); }

    bool isGlobal() const { return _pGlobalContext == this; }
    static const ScriptContext* globalContext() { return _pGlobalContext; }

protected:
    void reset() const;

private:
    Elements _elements;

    static const ScriptContext* _pGlobalContext;
};

} // namespace Scripting
} // namespace Util
