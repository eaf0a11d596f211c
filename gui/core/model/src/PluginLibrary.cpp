/*
 * Wraps the library at the given path and binds its functions for installing, uninstalling and
 * describing a plug-in.
 */
#include "Bench/PluginLibrary.h"

namespace Bench
{

PluginLibrary::PluginLibrary(const std::string& path) : LibraryWrap(path)
{
    bindFunction("installPlugin", installPlugin);
    bindFunction("uninstallPlugin", uninstallPlugin);
    bindFunction("pluginManifest", pluginManifest);
}

PluginLibrary::~PluginLibrary() = default;

} // namespace Bench
