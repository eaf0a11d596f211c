// Borrowed handles to engine objects that their owners may delete. Every
// pointer or reference a wrapper returns without ownership is recorded with
// the liveness serial of its object (flows, blocks, pins, properties and
// property bags have one, see livenessKey); every object argument, self
// included, is refused with "Object was deleted" once its object left the
// liveness table, before anything reads the object. Owned handles and
// objects of other types are not tracked.
%{
#include "Weft/Core/NamedObject.h"
#include "Weft/Core/ObjectLiveness.h"
#include "Weft/Core/PropertyBag.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Bindings
{

// The registry table (weak keys) from a tracked handle to its HandleRecord,
// shared by every module loaded into one interpreter.
#define BINDINGS_HANDLES_KEY "Weft.Bindings.handles"

struct HandleRecord
{
    const void* object;
    std::uint64_t serial;
};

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

inline int absoluteIndex(lua_State* L, int index)
{
    return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1;
}

// Pushes the handle table, made on first use.
inline void pushHandleTable(lua_State* L)
{
    lua_getfield(L, LUA_REGISTRYINDEX, BINDINGS_HANDLES_KEY);
    if (!lua_isnil(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, BINDINGS_HANDLES_KEY);
}

// Records the userdata at index as a handle made for object (its liveness key).
inline void trackHandle(lua_State* L, int index, const void* object)
{
    if (!object || lua_type(L, index) != LUA_TUSERDATA)
        return;
    index = absoluteIndex(L, index);
    const HandleRecord record{object, Weft::Core::ObjectLiveness::enter(object)};
    pushHandleTable(L);
    lua_pushvalue(L, index);
    lua_pushlstring(L, reinterpret_cast<const char*>(&record), sizeof record);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// False only for a tracked handle whose object is gone.
inline bool isHandleAlive(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA)
        return true;
    index = absoluteIndex(L, index);
    lua_getfield(L, LUA_REGISTRYINDEX, BINDINGS_HANDLES_KEY);
    if (lua_isnil(L, -1))
    {
        lua_pop(L, 1);
        return true;
    }
    lua_pushvalue(L, index);
    lua_rawget(L, -2);
    bool alive = true;
    if (lua_type(L, -1) == LUA_TSTRING && lua_objlen(L, -1) == sizeof(HandleRecord))
    {
        HandleRecord record;
        std::memcpy(&record, lua_tostring(L, -1), sizeof record);
        alive = Weft::Core::ObjectLiveness::isAlive(record.object, record.serial);
    }
    lua_pop(L, 2);
    return alive;
}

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
