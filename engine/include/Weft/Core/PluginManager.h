// Loads block plug-in libraries, checks that they were built for this engine
// version, lets them install their plug-ins, and unloads them in an orderly
// way. Owned by the flow manager; used from one thread at a time.
#pragma once

#include "Weft/Core/ComponentVersion.h"
#include "Weft/Core/Export.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Util
{
namespace System
{
class DynamicLibrary;
class DynamicLibraryManager;
} // namespace System
} // namespace Util

namespace Weft
{
namespace Core
{

class Plugin;
class PluginMetaData;

class WEFT_CORE_API PluginManager
{
public:
    // A plug-in's name and version; ordered by name, then by version.
    struct WEFT_CORE_API ComponentIndex
    {
        ComponentIndex() = default;
        ComponentIndex(const std::string& name, const ComponentVersion& version)
            : name(name), version(version)
        {
        }

        bool operator<(const ComponentIndex& other) const;
        bool operator==(const ComponentIndex& other) const
        {
            return !(*this < other) && !(other < *this);
        }
        bool operator!=(const ComponentIndex& other) const { return !(*this == other); }

        std::string name;
        ComponentVersion version;
    };

    PluginManager();
    // Stops and unloads every library, then uninstalls the plug-ins installed
    // from inside the process.
    virtual ~PluginManager();

    // What the destructor does, while the manager is still reachable: plug-ins
    // being stopped may call back into it. Later calls do nothing.
    void shutdown();

    PluginManager(const PluginManager&) = delete;
    PluginManager& operator=(const PluginManager&) = delete;

    // Loads the library, checks its entry points and engine version and runs
    // its dllStartPlugin. On any failure the library is unloaded again and
    // nothing stays recorded.
    void loadPlugin(const std::string& path);
    // Loads every file the pattern matches, in sorted order; a failure is
    // logged and the next file tried.
    void loadAllPlugins(const std::string& pattern);
    // Runs the library's dllStopPlugin and unloads it. Refused with
    // Poco::IllegalStateException while blocks made by its plug-ins exist.
    void unloadPlugin(const std::string& path);

    void installPlugin(Plugin& plugin);
    void uninstallPlugin(Plugin& plugin);

    // Whether a loaded library has the same file name; directories are ignored.
    bool hasPlugin(const std::string& path) const;

    const PluginMetaData& getPluginMetaData(const ComponentIndex& index) const;
    const PluginMetaData& getPluginMetaData(const std::string& name,
                                            const std::string& version) const;

    void enumerateAllPlugins(std::vector<ComponentIndex>& indexes) const;
    // Nothing for a path that is not loaded.
    void enumerateDynamicPlugins(const std::string& path,
                                 std::vector<ComponentIndex>& indexes) const;
    void enumerateDynamicLibraries(std::vector<std::string>& paths) const;

private:
    using Plugins = std::map<ComponentIndex, Plugin*>;

    struct LibraryEntry
    {
        Util::System::DynamicLibrary* library = nullptr;
        Plugins plugins; // installed while its dllStartPlugin ran
    };
    using Libraries = std::map<std::string, LibraryEntry>;

    static std::string indexText(const ComponentIndex& index);
    static ComponentIndex indexOf(const Plugin& plugin);

    // Raises Poco::IllegalStateException naming the library and a block when
    // a block made by one of its plug-ins' factories is alive.
    void checkNoLiveBlocks(const std::string& path, const LibraryEntry& entry) const;
    // Uninstalls what the library left installed, so that nothing refers to
    // its code once it is unloaded.
    void forgetPlugins(const std::string& path, const LibraryEntry& entry);
    // Runs dllStopPlugin, forgets the library's plug-ins and unloads it.
    void stopAndUnload(const std::string& path, const LibraryEntry& entry);

    std::unique_ptr<Util::System::DynamicLibraryManager> _libraryManager;
    Plugins _installed;
    Libraries _libraries;
    Util::System::DynamicLibrary* _currentLibrary = nullptr;
};

} // namespace Core
} // namespace Weft
