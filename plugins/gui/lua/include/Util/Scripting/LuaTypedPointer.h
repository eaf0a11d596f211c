// Whether a Lua value is a typed pointer of the binding modules' runtime: a
// full userdata of the runtime's size whose metatable is the one registered
// for its class. The runtime itself trusts any userdata, which would read
// foreign ones (files, proxies) as type records. Shared by the engine and
// the modules; include it after the runtime (swigluarun.h, or a module's
// generated wrapper).
#pragma once

namespace Util
{
namespace Scripting
{

inline bool isTypedPointer(lua_State* state, int index)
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

} // namespace Scripting
} // namespace Util
