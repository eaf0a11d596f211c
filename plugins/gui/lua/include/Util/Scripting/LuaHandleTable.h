// The borrowed handles that Lua holds to engine objects, each recorded with
// the liveness serial its object had when the handle was made
// (Weft::Core::ObjectLiveness): a handle is good while its object still has
// that serial. The table lives in the interpreter's registry, shared by the
// binding modules and the engine, which tracks the objects it publishes.
// Include it after the Lua headers.
#pragma once

#include "Weft/Core/ObjectLiveness.h"

#include <cstdint>
#include <cstring>

namespace Util
{
namespace Scripting
{

// The registry table (weak keys) from a tracked handle to its HandleRecord.
#define UTIL_SCRIPTING_HANDLES_KEY "Weft.Bindings.handles"

struct HandleRecord
{
    const void* object;
    std::uint64_t serial;
};

inline int absoluteIndex(lua_State* L, int index)
{
    return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1;
}

// Pushes the handle table, made on first use.
inline void pushHandleTable(lua_State* L)
{
    lua_getfield(L, LUA_REGISTRYINDEX, UTIL_SCRIPTING_HANDLES_KEY);
    if (!lua_isnil(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, UTIL_SCRIPTING_HANDLES_KEY);
}

// Records the userdata at index as a handle made for object: the address
// its destructor leaves the liveness table with. Nothing for a null object.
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
    lua_getfield(L, LUA_REGISTRYINDEX, UTIL_SCRIPTING_HANDLES_KEY);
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

} // namespace Scripting
} // namespace Util
