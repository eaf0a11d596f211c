// The line a print call writes: its arguments through the global tostring,
// separated by tabs, as Lua's own print joins them. Shared by the script
// engine and the Lua blocks, which both log it instead of writing a console.
#pragma once

#include <lua.hpp>

#include <string>

namespace Util
{
namespace Scripting
{

// Raises the Lua error of print when tostring gives no text.
inline std::string printLine(lua_State* state)
{
    const int count = lua_gettop(state);
    lua_getglobal(state, "tostring");
    std::string line;
    for (int i = 1; i <= count; ++i)
    {
        lua_pushvalue(state, -1);
        lua_pushvalue(state, i);
        lua_call(state, 1, 1);
        std::size_t length = 0;
        const char* text = lua_tolstring(state, -1, &length);
        if (!text)
            luaL_error(state, "'tostring' must return a string to 'print'");
        if (i > 1)
            line += '\t';
        line.append(text, length);
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
    return line;
}

} // namespace Scripting
} // namespace Util
