/*
 * Creates the Lua panel plug-in element under a fixed version, gives it the path and then loads
 * it.
 */
#include "Bench/Testing/LuaPlugin.h"

#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"

#include "Weft/Core/ComponentVersion.h"

namespace Bench
{
namespace Testing
{

PanelPluginElement* loadLuaPlugin(Project& project, const char* path)
{
    PanelPluginElement* lua =
        project.createPanelPlugin("Lua", Weft::Core::ComponentVersion("3.6.0-dev1"));
    lua->setPath(path);
    lua->load();
    return lua;
}

} // namespace Testing
} // namespace Bench
