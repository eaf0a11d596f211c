/*
 * Loads a plug-in library by hand and calls its exported C functions, looked up by name at each
 * call. The handle is owned from constructor to destructor, so everything obtained from the
 * library has to be used within that time. Two helpers read the installed plug-ins and a plug-in's
 * filter types.
 */
#include "BlockTest/PluginLibrary.h"

#include "BlockTest/BlockHarness.h"

#include "Util/System/DynamicLibrary.h"
#include "Weft/Core/DefaultPlugin.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/PluginMetaData.h"

#include <dlfcn.h>

#include <stdexcept>

namespace BlockTest
{

// RTLD_NOW resolves undefined functions at load, so a missing one fails here and not in the middle
// of a test.
PluginLibrary::PluginLibrary(const std::string& file)
    : _handle(dlopen(pluginLibraryPath(file).c_str(), RTLD_NOW | RTLD_LOCAL))
{
    // A throwing constructor skips the destructor, so dlclose does not get this null handle.
    if (!_handle)
        throw std::runtime_error(dlerror());
}

PluginLibrary::~PluginLibrary()
{
    dlclose(_handle);
}

void PluginLibrary::start()
{
    reinterpret_cast<void (*)()>(entry("dllStartPlugin"))();
}

void PluginLibrary::stop()
{
    reinterpret_cast<void (*)()>(entry("dllStopPlugin"))();
}

const char* PluginLibrary::weftVersion()
{
    return reinterpret_cast<const char* (*)()>(entry("dllGetWeftVersion"))();
}

void* PluginLibrary::entry(const char* name)
{
    void* symbol = dlsym(_handle, name);
    // Throws with the symbol's name, so callers can cast and call the result without a check.
    if (!symbol)
        throw std::runtime_error(name);
    return symbol;
}

std::vector<Weft::Core::PluginManager::ComponentIndex>
installedPlugins(const Weft::Core::FlowManager& flowManager)
{
    std::vector<Weft::Core::PluginManager::ComponentIndex> indexes;
    flowManager.getPluginManager().enumerateAllPlugins(indexes);
    return indexes;
}

const std::vector<std::string>& filterTypes(const Weft::Core::PluginMetaData& metaData)
{
    // Static, because the function returns a reference; a local empty list would dangle.
    static const std::vector<std::string> none;
    auto it = metaData.getComponents().find(Weft::Core::DefaultPlugin::sFilterFactoryKey);
    return it == metaData.getComponents().end() ? none : it->second;
}

} // namespace BlockTest
