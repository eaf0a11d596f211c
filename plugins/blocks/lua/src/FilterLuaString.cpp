#include "Weft/Blocks/Lua/FilterLuaString.h"

namespace Weft
{
namespace Blocks
{
namespace Lua
{

FilterLuaString::FilterLuaString(const std::string& name) : FilterLuaTyped(name)
{
    setPinCounts(1, 1);
}

FilterLuaString::~FilterLuaString()
{
    removePins();
}

void FilterLuaString::pushValue(const std::string& value)
{
    lua_pushlstring(state(), value.data(), value.size());
}

bool FilterLuaString::pullValue(int index, std::string& target)
{
    if (!lua_isstring(state(), index))
        return false;
    // A number becomes its text; a text ends at its first zero byte.
    target = lua_tostring(state(), index);
    return true;
}

} // namespace Lua
} // namespace Blocks
} // namespace Weft
