// A Lua binding module: its library, loaded for as long as this object lives,
// and the entry point "luaopen_<name>" that registers the module in a state.
#pragma once

#include "Util/System/Functor.h"
#include "Util/System/LibraryWrap.h"

#include <memory>
#include <string>

struct lua_State;

namespace Util
{
namespace Scripting
{

class LuaModule : public Util::System::LibraryWrap
{
public:
    using EntryPoint = Util::System::Functor<int, Util::System::Seq<lua_State*>>;

    // Raises Poco::LibraryLoadException when the library at path cannot be
    // loaded, Poco::NotFoundException when it exports no "luaopen_" + name.
    LuaModule(const std::string& path, const std::string& name);
    // Drops the entry point, then unloads the library.
    ~LuaModule() override;

    // Calls the entry point with state; Lua errors raised by it propagate as
    // Lua errors, so call it inside a protected call.
    void open(lua_State* state) const;

private:
    std::unique_ptr<EntryPoint::Impl> _pEntryPoint;
};

} // namespace Scripting
} // namespace Util
