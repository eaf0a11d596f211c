// Borrowed handles to engine objects that their owners may delete. Every
// pointer or reference a wrapper returns without ownership is recorded with
// the liveness serial of its object (flows, blocks, pins, properties and
// property bags have one, see livenessKey); every object argument, self
// included, is refused with "Object was deleted" once its object left the
// liveness table, before anything reads the object. Owned handles and
// objects of other types are not tracked. The table itself is shared with
// the engine (Util/Scripting/LuaHandleTable.h), which tracks the objects it
// publishes.
%{
#include "Util/Scripting/LuaHandleTable.h"
#include "Weft/Core/NamedObject.h"
#include "Weft/Core/PropertyBag.h"

#include <type_traits>

namespace Bindings
{

// Object as the first of Roots it derives from: the address its destructor
// leaves the liveness table with; null when it derives from none.
template <typename T, typename Root, typename... Roots> const void* livenessKeyAmong(T* object)
{
    if constexpr (std::is_base_of<Root, typename std::remove_cv<T>::type>::value)
        return static_cast<const Root*>(object);
    else if constexpr (sizeof...(Roots) > 0)
        return livenessKeyAmong<T, Roots...>(object);
    else
        return nullptr;
}

// The classes whose destructors leave the liveness table. A module whose own
// classes do too includes their headers and lists them, each after a comma,
// in a header block before including common.i:
//   #include "Bench/ElementBase.h"
//   #define BINDINGS_MODULE_LIVENESS_ROOTS , Bench::ElementBase
#ifndef BINDINGS_MODULE_LIVENESS_ROOTS
#define BINDINGS_MODULE_LIVENESS_ROOTS
#endif

template <typename T> const void* livenessKey(T* object)
{
    return livenessKeyAmong<T, Weft::Core::NamedObject,
                            Weft::Core::PropertyBag BINDINGS_MODULE_LIVENESS_ROOTS>(object);
}

using Util::Scripting::isHandleAlive;
using Util::Scripting::trackHandle;

// Pushes a borrowed handle to object (nil for null), tracked when its type has a key.
template <typename T> void pushBorrowed(lua_State* L, T* object, swig_type_info* type)
{
    SWIG_NewPointerObj(L, const_cast<typename std::remove_cv<T>::type*>(object), type, 0);
    trackHandle(L, -1, livenessKey(object));
}

} // namespace Bindings
%}

%typemap(in, checkfn="SWIG_isptrtype") SWIGTYPE*, SWIGTYPE[]
%{
    if (!Bindings::isObjectOrNil(L, $input))
    {
        SWIG_fail_ptr("$symname", $argnum, $descriptor);
    }
    if (!Bindings::isHandleAlive(L, $input))
    {
        SWIG_Lua_pusherrstring(L, "Object was deleted");
        SWIG_fail;
    }
    if (!SWIG_IsOK(SWIG_ConvertPtr(L, $input, (void**)&$1, $descriptor, $disown)))
    {
        SWIG_fail_ptr("$symname", $argnum, $descriptor);
    }
%}

%typemap(in, checkfn="lua_isuserdata") SWIGTYPE&
%{
    if (!Bindings::isObjectOrNil(L, $input))
    {
        SWIG_fail_ptr("$symname", $argnum, $descriptor);
    }
    if (!Bindings::isHandleAlive(L, $input))
    {
        SWIG_Lua_pusherrstring(L, "Object was deleted");
        SWIG_fail;
    }
    if (!SWIG_IsOK(SWIG_ConvertPtr(L, $input, (void**)&$1, $descriptor, $disown)))
    {
        SWIG_fail_ptr("$symname", $argnum, $descriptor);
    }
%}

// Overload selection converts objects too: a stale handle is taken as a match
// without converting, so that the chosen overload reports it.
%typecheck(SWIG_TYPECHECK_POINTER) SWIGTYPE*, SWIGTYPE[]
{
    void* ptr;
    if (!Bindings::isObjectOrNil(L, $input))
        $1 = 0;
    else if (!Bindings::isHandleAlive(L, $input))
        $1 = 1;
    else
        $1 = SWIG_ConvertPtr(L, $input, (void**)&ptr, $1_descriptor, 0) ? 0 : 1;
}

%typecheck(SWIG_TYPECHECK_POINTER) SWIGTYPE&
{
    void* ptr;
    if (!Util::Scripting::isTypedPointer(L, $input))
        $1 = 0;
    else if (!Bindings::isHandleAlive(L, $input))
        $1 = 1;
    else
        $1 = SWIG_ConvertPtr(L, $input, (void**)&ptr, $1_descriptor, 0) ? 0 : 1;
}

%typemap(out) SWIGTYPE*, SWIGTYPE&
%{
    SWIG_NewPointerObj(L, $1, $descriptor, $owner);
    if (!$owner)
        Bindings::trackHandle(L, -1, Bindings::livenessKey($1));
    SWIG_arg++;
%}

// A result that is part of the object it came from (a list or map member)
// is good as long as that object: its handle is tracked with the key of
// self.
//   BINDING_PART_OF_SELF(const std::list<std::string>&)
%define BINDING_PART_OF_SELF(TYPE)
%typemap(out) TYPE
%{
    SWIG_NewPointerObj(L, (void*)$1, $descriptor, 0);
    Bindings::trackHandle(L, -1, Bindings::livenessKey(arg1));
    SWIG_arg++;
%}
%enddef

// An object parameter that the native operation keeps or reads through at
// once refuses nil with the argument error, instead of passing null:
//   %apply SWIGTYPE* NONNULL { Bench::FilterElement* element };
%typemap(check) SWIGTYPE* NONNULL
%{
    if (!$1)
    {
        SWIG_fail_ptr("$symname", $argnum, $descriptor);
    }
%}
