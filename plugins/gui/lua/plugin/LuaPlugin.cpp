// The GUI plug-in that brings the Lua script engine into the application: it
// installs one stopped engine for the language "lua" into the project through
// a dock installer, which owns it until the plug-in is uninstalled.
#include "Bench/PluginDockInstaller.h"

#include "QuillbenchVersion.h"
#include "Util/Scripting/LuaScriptEngine.h"

#define LUA_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{

const char* const Manifest = "manifest.version: 1.0\n"
                             "plugin.name: Lua\n"
                             "plugin.version: " QB_BENCH_VERSION "\n"
                             "bench.version: " QB_BENCH_VERSION "\n"
                             "weft.version: " QB_WEFT_VERSION "\n";

// Owned; null while not installed. Kept after a failed install, so that
// uninstallPlugin still takes it back.
Bench::PluginDockInstaller* installer = nullptr;

} // namespace

LUA_PLUGIN_EXPORT void installPlugin()
{
    installer = new Bench::PluginDockInstaller;
    installer->install(new Util::Scripting::LuaScriptEngine);
}

LUA_PLUGIN_EXPORT void uninstallPlugin()
{
    delete installer;
    installer = nullptr;
}

LUA_PLUGIN_EXPORT const char* pluginManifest()
{
    return Manifest;
}
