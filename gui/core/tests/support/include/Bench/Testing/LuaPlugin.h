// The build's Lua engine plug-in, loaded into a project as the application
// loads it: the project then starts its Lua engine on the first script.
#pragma once

namespace Bench
{

class PanelPluginElement;
class Project;

namespace Testing
{

PanelPluginElement* loadLuaPlugin(Project& project, const char* path);

} // namespace Testing
} // namespace Bench
