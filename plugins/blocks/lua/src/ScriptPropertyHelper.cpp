#include "Weft/Blocks/Lua/FilterLuaBase.h"

#include <lua.hpp>

#include <string>

namespace Weft
{
namespace Blocks
{
namespace Lua
{

namespace
{

// Saved texts may carry line ends as the two characters '\' and 'n'.
std::string withLineEnds(std::string text)
{
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

} // namespace

FilterLuaBase::ScriptPropertyHelper::ScriptPropertyHelper(const std::string& name,
                                                          Core::PropertyBag* bag)
    : ScriptProperty(name, bag)
{
    setCallback(ChangeCallback(this, &ScriptPropertyHelper::markChanged));
}

bool FilterLuaBase::ScriptPropertyHelper::execute(lua_State* state) const
{
    if (_changed.exchange(false) && _reference != -1)
    {
        luaL_unref(state, LUA_REGISTRYINDEX, _reference);
        _reference = -1;
    }
    if (_reference != -1)
    {
        lua_rawgeti(state, LUA_REGISTRYINDEX, _reference);
    }
    else
    {
        const std::string text = get();
        if (text.empty())
            return true;
        if (luaL_loadstring(state, withLineEnds(text).c_str()) != 0)
            return false;
        lua_pushvalue(state, -1);
        _reference = luaL_ref(state, LUA_REGISTRYINDEX);
    }
    return lua_pcall(state, 0, 0, 0) == 0;
}

} // namespace Lua
} // namespace Blocks
} // namespace Weft
