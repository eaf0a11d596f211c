#include "Util/Scripting/LuaModule.h"

namespace Util
{
namespace Scripting
{

LuaModule::LuaModule(const std::string& path, const std::string& name) : LibraryWrap(path)
{
    EntryPoint entryPoint;
    bindFunction("luaopen_" + name, entryPoint);
    _pEntryPoint = entryPoint.cloneImpl();
}

LuaModule::~LuaModule()
{
    _pEntryPoint.reset();
}

void LuaModule::open(lua_State* state) const
{
    // Entry points return their result count, which is not used.
    (*_pEntryPoint)(state);
}

} // namespace Scripting
} // namespace Util
