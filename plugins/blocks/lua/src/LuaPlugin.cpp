// The Lua block plug-in; the same file exports the module UtilMatrix
// (luaopen_UtilMatrix) that its matrix blocks open.
#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/Lua/FilterLuaArray.h"
#include "Weft/Blocks/Lua/FilterLuaNumber.h"
#include "Weft/Blocks/Lua/FilterLuaString.h"

namespace
{

using namespace Weft::Blocks::Lua;

class LuaPlugin : public Weft::Blocks::BlockPlugin
{
public:
    LuaPlugin() : BlockPlugin({"Lua", "1.2.0", "Wed 08/24/2016"})
    {
        addBlocks<FilterLuaArray, FilterLuaNumber, FilterLuaString>();
    }
};

} // namespace

WEFT_BLOCK_PLUGIN(LuaPlugin)
