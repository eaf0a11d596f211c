// The frame every block plug-in library is built on: a plug-in class that
// describes itself from one record and adds one factory per block class, and
// the three entry points the engine's plug-in manager calls.
//
//   class ArrayMathPlugin : public Weft::Blocks::BlockPlugin
//   {
//   public:
//       ArrayMathPlugin() : BlockPlugin({"ArrayMath", "1.2.4", "Tue 06/27/2017"})
//       {
//           addBlocks<FilterCWiseAbs, FilterCWiseAdd>(); // registration order
//       }
//   };
//   WEFT_BLOCK_PLUGIN(ArrayMathPlugin)
//
// Exactly one source file of the library uses WEFT_BLOCK_PLUGIN. Block
// classes only need to be complete there: keep their constructors out of
// line (in the files that define the blocks) so that this file compiles fast.
#pragma once

#include "QuillbenchVersion.h"
#include "Weft/Core/DefaultPlugin.h"
#include "Weft/Core/FilterFactory.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/PluginExports.h"
#include "Weft/Core/PluginManager.h"
#include "Weft/Core/PluginMetaData.h"

#include <memory>
#include <string>

namespace Weft
{
namespace Blocks
{

// The engine version the block plug-ins are built for; the plug-in manager
// compares its major and minor numbers with the running engine's.
inline constexpr const char* sWeftVersion = QB_WEFT_VERSION;

// What a plug-in says about itself besides its block types.
struct PluginRecord
{
    const char* name;      // "ArrayMath": also names the blocks' component
    const char* version;   // "1.2.4": the library file carries it too
    const char* buildDate; // a fixed text, kept from release to release
};

class BlockPlugin : public Core::DefaultPlugin
{
protected:
    explicit BlockPlugin(const PluginRecord& record) : DefaultPlugin(record.name, record.version)
    {
        Core::PluginMetaData metaData;
        metaData.setVersion(record.version);
        metaData.setWeftVersion(sWeftVersion);
        metaData.setName(record.name);
        metaData.setDescription(std::string("This is the plugin that wraps ") + record.name +
                                " elements.");
        metaData.setPlatform(Core::PluginMetaData::sPlatform);
        metaData.setBuildDate(record.buildDate);
        setMetaData(metaData);
    }

    // One factory per block class, registered in the order given.
    template <class... Blocks> void addBlocks()
    {
        (addFactory(std::make_unique<Core::FilterFactory<Blocks>>(getName(), getVersion())), ...);
    }
};

namespace Private
{

// plugin is the library's one plug-in object, null while not started.
template <class P> void startPlugin(P*& plugin)
{
    if (plugin)
        return;
    // Kept only once installed, so a failed start leaves the library stopped.
    auto created = std::make_unique<P>();
    Core::FlowManager::instance().getPluginManager().installPlugin(*created);
    plugin = created.release();
}

template <class P> void stopPlugin(P*& plugin)
{
    if (!plugin)
        return;
    Core::FlowManager::instance().getPluginManager().uninstallPlugin(*plugin);
    std::unique_ptr<P> stopped(plugin);
    plugin = nullptr;
}

} // namespace Private
} // namespace Blocks
} // namespace Weft

// The library's entry points, for the plug-in class PluginClass.
#define WEFT_BLOCK_PLUGIN(PluginClass)                                                             \
    namespace                                                                                      \
    {                                                                                              \
    PluginClass* weftBlockPlugin = nullptr;                                                        \
    }                                                                                              \
    void dllStartPlugin()                                                                          \
    {                                                                                              \
        Weft::Blocks::Private::startPlugin(weftBlockPlugin);                                       \
    }                                                                                              \
    void dllStopPlugin()                                                                           \
    {                                                                                              \
        Weft::Blocks::Private::stopPlugin(weftBlockPlugin);                                        \
    }                                                                                              \
    const char* dllGetWeftVersion()                                                                \
    {                                                                                              \
        return Weft::Blocks::sWeftVersion;                                                         \
    }
