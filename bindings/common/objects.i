// Only typed pointers of the runtime are read as objects: any other userdata
// (a file, another library's value) is no object, where SWIG 4 would read it
// as a type record. swig_type names it "userdata (unknown type)", swig_equals
// is false for it, and an argument error names it the same way.
%{
#include "Util/Scripting/LuaTypedPointer.h"

namespace Bindings
{

inline const char* typeName(lua_State* L, int index)
{
    if (Util::Scripting::isTypedPointer(L, index))
    {
        const auto* userdata = static_cast<const swig_lua_userdata*>(lua_touserdata(L, index));
        if (userdata->type && userdata->type->str)
            return userdata->type->str;
    }
    if (lua_isuserdata(L, index))
        return "userdata (unknown type)";
    return lua_typename(L, lua_type(L, index));
}

// What an object parameter takes: an object, or nil for a null object.
inline bool isObjectOrNil(lua_State* L, int index)
{
    return lua_isnil(L, index) || Util::Scripting::isTypedPointer(L, index);
}

inline int typeOf(lua_State* L)
{
    lua_pushstring(L, typeName(L, 1));
    return 1;
}

// No result unless both are userdata.
inline int equals(lua_State* L)
{
    if (!lua_isuserdata(L, 1) || !lua_isuserdata(L, 2))
        return 0;
    const bool same = Util::Scripting::isTypedPointer(L, 1) && Util::Scripting::isTypedPointer(L, 2) &&
                      static_cast<const swig_lua_userdata*>(lua_touserdata(L, 1))->ptr ==
                          static_cast<const swig_lua_userdata*>(lua_touserdata(L, 2))->ptr;
    lua_pushboolean(L, same);
    return 1;
}

} // namespace Bindings

#define SWIG_Lua_typename Bindings::typeName
%}

%init
%{
    lua_pushcfunction(L, Bindings::typeOf);
    lua_setglobal(L, "swig_type");
    lua_pushcfunction(L, Bindings::equals);
    lua_setglobal(L, "swig_equals");
%}
