#include "LuaBinding.h"

#include <lua.hpp>

#include "swigluarun.h"

namespace Util
{
namespace Scripting
{
namespace LuaBinding
{

namespace
{

// Whether the value at index is a typed pointer of the runtime: a full
// userdata of the runtime's size whose metatable is the one registered for its
// class. The runtime itself trusts any userdata, which would read foreign ones
// (files, proxies) as type records.
bool isTypedPointer(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TUSERDATA ||
        lua_objlen(state, index) != sizeof(swig_lua_userdata) || !lua_getmetatable(state, index))
        return false;
    const int metatable = lua_gettop(state);
    lua_pushliteral(state, ".type");
    lua_rawget(state, metatable);
    bool registered = false;
    if (lua_type(state, -1) == LUA_TSTRING)
    {
        lua_pushliteral(state, "SWIG");
        lua_rawget(state, LUA_REGISTRYINDEX);
        if (lua_istable(state, -1))
        {
            lua_pushvalue(state, -2);
            lua_rawget(state, -2);
            registered = lua_rawequal(state, -1, metatable) != 0;
            lua_pop(state, 1);
        }
        lua_pop(state, 1);
    }
    lua_settop(state, metatable - 1);
    return registered;
}

} // namespace

swig_type_info* findType(lua_State* state, const std::string& name)
{
    // Without a module there is no type table to search.
    if (!SWIG_Lua_GetModule(state))
        return nullptr;
    return SWIG_TypeQuery(state, name.c_str());
}

void pushObject(lua_State* state, void* object, swig_type_info* type, bool owned)
{
    SWIG_NewPointerObj(state, object, type, owned ? 1 : 0);
}

void* toObject(lua_State* state, int index, swig_type_info* type)
{
    if (!isTypedPointer(state, index))
        return nullptr;
    void* object = nullptr;
    if (!SWIG_IsOK(SWIG_ConvertPtr(state, index, &object, type, 0)))
        return nullptr;
    return object;
}

} // namespace LuaBinding
} // namespace Scripting
} // namespace Util
