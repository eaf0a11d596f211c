// A block plug-in as the plug-in manager sees it: a name and a version, and
// the install and uninstall steps that register its block types with the
// engine. Plug-ins derive from DefaultPlugin rather than from this class.
#pragma once

#include "Weft/Core/ComponentVersion.h"
#include "Weft/Core/Export.h"
#include "Weft/Core/NamedObject.h"

#include <string>

namespace Weft
{
namespace Core
{

class PluginMetaData;

class WEFT_CORE_API Plugin : public NamedObject
{
public:
    // A leading "Plugin" is dropped from name: "PluginImaging" is "Imaging".
    // Raises the version parser's errors for a bad version text.
    Plugin(const std::string& name, const std::string& version);
    ~Plugin() override;

    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    virtual void install() = 0;
    virtual void uninstall() = 0;
    virtual const PluginMetaData& getMetaData() const = 0;

    const ComponentVersion& getVersion() const { return _version; }

private:
    ComponentVersion _version;
};

} // namespace Core
} // namespace Weft
