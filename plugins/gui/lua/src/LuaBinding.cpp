#include "LuaBinding.h"

#include <lua.hpp>

#include "swigluarun.h"

#include "Util/Scripting/LuaTypedPointer.h"

namespace Util
{
namespace Scripting
{
namespace LuaBinding
{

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
