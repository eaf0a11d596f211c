#include "Weft/Blocks/Lua/FilterLuaNumber.h"

namespace Weft
{
namespace Blocks
{
namespace Lua
{

bool pullNumber(lua_State* state, int index, CvxMatrixXd& target)
{
    if (!lua_isnumber(state, index))
        return false;
    target.resize(1, 1);
    target(0, 0) = lua_tonumber(state, index);
    return true;
}

FilterLuaNumber::FilterLuaNumber(const std::string& name) : FilterLuaTyped(name)
{
    setPinCounts(1, 1);
}

FilterLuaNumber::~FilterLuaNumber()
{
    removePins();
}

void FilterLuaNumber::pushValue(const CvxMatrixXd& value)
{
    if (value.size() > 0)
        lua_pushnumber(state(), value(0, 0));
    else
        lua_pushnil(state());
}

bool FilterLuaNumber::pullValue(int index, CvxMatrixXd& target)
{
    return pullNumber(state(), index, target);
}

} // namespace Lua
} // namespace Blocks
} // namespace Weft
