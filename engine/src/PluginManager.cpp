#include "Weft/Core/PluginManager.h"

#include "Weft/Core/AbstractFilterFactory.h"
#include "Weft/Core/DynamicFilterFactory.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/Plugin.h"
#include "Weft/Core/PluginExports.h"
#include "Weft/Core/PluginMetaData.h"
#include "Weft/Core/Weft.h"
#include "Weft/Core/WeftVersion.h"

#include "Util/System/DynamicLibrary.h"
#include "Util/System/DynamicLibraryManager.h"
#include "Util/System/ExceptionText.h"

#include <Poco/Exception.h>
#include <Poco/Glob.h>
#include <Poco/Path.h>

#include <set>

namespace Weft
{
namespace Core
{

namespace
{

using StartFunction = decltype(&dllStartPlugin);
using StopFunction = decltype(&dllStopPlugin);
using VersionFunction = decltype(&dllGetWeftVersion);

const char* const sStartSymbol = "dllStartPlugin";
const char* const sStopSymbol = "dllStopPlugin";
const char* const sVersionSymbol = "dllGetWeftVersion";

template <class Function> Function symbol(Util::System::DynamicLibrary& library, const char* name)
{
    return reinterpret_cast<Function>(library.getSymbol(name));
}

std::string fileName(const std::string& path)
{
    return Poco::Path(path).getFileName();
}

// The text of whatever was thrown, for the log.
} // namespace

bool PluginManager::ComponentIndex::operator<(const ComponentIndex& other) const
{
    if (name != other.name)
        return name < other.name;
    return version < other.version;
}

PluginManager::PluginManager() : _libraryManager(new Util::System::DynamicLibraryManager) {}

PluginManager::~PluginManager()
{
    shutdown();
}

std::string PluginManager::indexText(const ComponentIndex& index)
{
    return index.name + "-" + index.version.toString();
}

PluginManager::ComponentIndex PluginManager::indexOf(const Plugin& plugin)
{
    return ComponentIndex(plugin.getName(), plugin.getVersion());
}

void PluginManager::loadPlugin(const std::string& path)
{
    if (_libraries.count(path))
        throw Poco::ExistsException(path + " already loaded");

    _currentLibrary = _libraryManager->load(path);
    Util::System::DynamicLibrary& library = *_currentLibrary;
    // Until the start, any failure leaves nothing loaded.
    auto release = [this, &path]()
    {
        _libraryManager->unload(path);
        _currentLibrary = nullptr;
    };

    for (const char* name : {sStartSymbol, sStopSymbol, sVersionSymbol})
    {
        if (!library.hasSymbol(name))
        {
            release();
            throw Poco::NotFoundException(
                "Dynamic Library has wrong format, symbols not found in " + path);
        }
    }

    try
    {
        const char* text = symbol<VersionFunction>(library, sVersionSymbol)();
        const ComponentVersion found(std::string(text ? text : ""));
        const ComponentVersion required(WeftVersion(), std::string());
        if (found.toStrippedPatch() != required.toStrippedPatch())
            throw Poco::LibraryLoadException("Wrong Weft version ( " + found.toString() +
                                             " found but " + WeftVersionName() + " required)");
    }
    catch (...)
    {
        release();
        throw;
    }

    LibraryEntry& entry = _libraries[path];
    entry.library = &library;
    try
    {
        symbol<StartFunction>(library, sStartSymbol)();
    }
    catch (...)
    {
        // What the start installed before it failed must not outlive the library.
        forgetPlugins(path, entry);
        _libraries.erase(path);
        release();
        throw;
    }
    _currentLibrary = nullptr;
}

void PluginManager::loadAllPlugins(const std::string& pattern)
{
    std::set<std::string> paths;
    Poco::Glob::glob(Poco::Path(pattern), paths);
    for (const std::string& path : paths)
    {
        try
        {
            loadPlugin(path);
        }
        catch (...)
        {
            Weft::log().warning() << "Could not load plug-in '" << path << "': "
                                  << Util::System::describeException(std::current_exception());
        }
    }
}

void PluginManager::unloadPlugin(const std::string& path)
{
    auto it = _libraries.find(path);
    if (it == _libraries.end())
        throw Poco::NotFoundException(path + "not loaded ");
    checkNoLiveBlocks(path, it->second);
    stopAndUnload(path, it->second);
    _libraries.erase(it);
}

void PluginManager::installPlugin(Plugin& plugin)
{
    const ComponentIndex index = indexOf(plugin);
    if (_installed.count(index))
        throw Poco::ExistsException(indexText(index) + " already installed");
    plugin.install();
    _installed[index] = &plugin;
    if (_currentLibrary)
    {
        for (auto& library : _libraries)
        {
            if (library.second.library == _currentLibrary)
                library.second.plugins[index] = &plugin;
        }
    }
}

void PluginManager::uninstallPlugin(Plugin& plugin)
{
    const ComponentIndex index = indexOf(plugin);
    auto it = _installed.find(index);
    if (it == _installed.end())
        throw Poco::NotFoundException(indexText(index) + " not installed ");
    plugin.uninstall();
    _installed.erase(it);
}

bool PluginManager::hasPlugin(const std::string& path) const
{
    const std::string name = fileName(path);
    for (const auto& library : _libraries)
    {
        if (fileName(library.first) == name)
            return true;
    }
    return false;
}

const PluginMetaData& PluginManager::getPluginMetaData(const ComponentIndex& index) const
{
    auto it = _installed.find(index);
    if (it == _installed.end())
        throw Poco::NotFoundException(indexText(index) + " not installed ");
    return it->second->getMetaData();
}

const PluginMetaData& PluginManager::getPluginMetaData(const std::string& name,
                                                       const std::string& version) const
{
    return getPluginMetaData(ComponentIndex(name, ComponentVersion(version)));
}

void PluginManager::enumerateAllPlugins(std::vector<ComponentIndex>& indexes) const
{
    indexes.clear();
    for (const auto& plugin : _installed)
        indexes.push_back(plugin.first);
}

void PluginManager::enumerateDynamicPlugins(const std::string& path,
                                            std::vector<ComponentIndex>& indexes) const
{
    indexes.clear();
    auto it = _libraries.find(path);
    if (it == _libraries.end())
        return;
    for (const auto& plugin : it->second.plugins)
        indexes.push_back(plugin.first);
}

void PluginManager::enumerateDynamicLibraries(std::vector<std::string>& paths) const
{
    paths.clear();
    for (const auto& library : _libraries)
        paths.push_back(library.first);
}

void PluginManager::checkNoLiveBlocks(const std::string& path, const LibraryEntry& entry) const
{
    const FlowManager* flowManager = FlowManager::instancePtr();
    if (!flowManager || entry.plugins.empty())
        return;
    const DynamicFilterFactory& factory = flowManager->getFilterFactory();
    std::vector<std::string> flowNames;
    flowManager->enumerateFilterManagers(flowNames);
    for (const std::string& flowName : flowNames)
    {
        const FilterManager& flow = flowManager->getFilterManager(flowName);
        std::vector<std::string> blockNames;
        flow.enumerateFilters(blockNames);
        for (const std::string& blockName : blockNames)
        {
            const Filter* block = &flow.getFilter(blockName);
            if (!factory.hasFactory(block))
                continue;
            const AbstractFilterFactory& maker = factory.getFactory(block);
            const ComponentIndex index(maker.getComponentName(), maker.getVersion());
            if (entry.plugins.count(index))
                throw Poco::IllegalStateException("Cannot unload library '" + path +
                                                  "' while block '" + blockName + "' of flow '" +
                                                  flowName + "', made by its plug-in '" +
                                                  indexText(index) + "', exists");
        }
    }
}

void PluginManager::forgetPlugins(const std::string& path, const LibraryEntry& entry)
{
    for (const auto& plugin : entry.plugins)
    {
        auto it = _installed.find(plugin.first);
        if (it == _installed.end() || it->second != plugin.second)
            continue;
        Weft::log().warning() << "Plug-in '" << indexText(plugin.first) << "' of library '" << path
                              << "' is still installed; uninstalling it";
        try
        {
            plugin.second->uninstall();
        }
        catch (...)
        {
            Weft::log().warning() << "Could not uninstall plug-in '" << indexText(plugin.first)
                                  << "': "
                                  << Util::System::describeException(std::current_exception());
        }
        _installed.erase(it);
    }
}

void PluginManager::stopAndUnload(const std::string& path, const LibraryEntry& entry)
{
    symbol<StopFunction>(*entry.library, sStopSymbol)();
    forgetPlugins(path, entry);
    _libraryManager->unload(path);
}

void PluginManager::shutdown()
{
    for (auto it = _libraries.rbegin(); it != _libraries.rend(); ++it)
    {
        try
        {
            stopAndUnload(it->first, it->second);
        }
        catch (...)
        {
            Weft::log().warning() << "Could not stop plug-in library '" << it->first << "': "
                                  << Util::System::describeException(std::current_exception());
            forgetPlugins(it->first, it->second);
            _libraryManager->unload(it->first);
        }
    }
    _libraries.clear();

    for (auto it = _installed.rbegin(); it != _installed.rend(); ++it)
    {
        try
        {
            it->second->uninstall();
        }
        catch (...)
        {
            Weft::log().warning() << "Could not uninstall plug-in '" << indexText(it->first)
                                  << "': "
                                  << Util::System::describeException(std::current_exception());
        }
    }
    _installed.clear();
}

} // namespace Core
} // namespace Weft
