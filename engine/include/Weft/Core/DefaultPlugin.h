// The base of every block plug-in: owns the plug-in's block factories,
// registers them with the flow manager's dynamic filter factory on install
// and unregisters them on uninstall, and describes the plug-in.
//
//   class ImagingPlugin : public Weft::Core::DefaultPlugin
//   {
//   public:
//       ImagingPlugin() : DefaultPlugin("PluginImaging", "1.0.0")
//       {
//           using Weft::Core::FilterFactory;
//           addFactory(std::make_unique<FilterFactory<FilterGain>>(getName(), getVersion()));
//           ...fill a PluginMetaData and setMetaData(...)
//       }
//   };
#pragma once

#include "Weft/Core/Export.h"
#include "Weft/Core/Plugin.h"
#include "Weft/Core/PluginMetaData.h"

#include <memory>
#include <string>
#include <vector>

namespace Weft
{
namespace Core
{

class AbstractFilterFactory;

class WEFT_CORE_API DefaultPlugin : public Plugin
{
public:
    // The metadata category that lists the block types.
    static const std::string sFilterFactoryKey;

    DefaultPlugin(const std::string& name, const std::string& version);
    // Deletes the factories.
    ~DefaultPlugin() override;

    // Registers each factory; one that cannot be registered is logged and
    // left out of the metadata, and the others go on.
    void install() override;
    // Unregisters each factory and empties the metadata's components.
    void uninstall() override;
    const PluginMetaData& getMetaData() const override { return _metaData; }

    bool isInstalled() const { return _installed; }

protected:
    // The constructor of a plug-in adds each of its factories.
    void addFactory(std::unique_ptr<AbstractFilterFactory> factory);
    // The constructor of a plug-in describes it; install adds the block types.
    void setMetaData(const PluginMetaData& metaData) { _metaData = metaData; }

private:
    PluginMetaData _metaData;
    bool _installed = false;
    std::vector<std::unique_ptr<AbstractFilterFactory>> _factories;
};

} // namespace Core
} // namespace Weft
