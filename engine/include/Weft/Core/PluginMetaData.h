// What a block plug-in says about itself: its version, the engine version it
// was built for, a description, the platform, its build date and, per
// category ("Filters"), the type names it provides. A plain value.
#pragma once

#include "Weft/Core/Export.h"

#include <map>
#include <string>
#include <vector>

namespace Weft
{
namespace Core
{

class WEFT_CORE_API PluginMetaData
{
public:
    using Components = std::map<std::string, std::vector<std::string>>;

    // The platform text of plug-ins built for this system.
    static const std::string sPlatform;

    const std::string& getVersion() const { return _version; }
    void setVersion(const std::string& version) { _version = version; }
    const std::string& getWeftVersion() const { return _weftVersion; }
    void setWeftVersion(const std::string& weftVersion) { _weftVersion = weftVersion; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getDescription() const { return _description; }
    void setDescription(const std::string& description) { _description = description; }
    const std::string& getPlatform() const { return _platform; }
    void setPlatform(const std::string& platform) { _platform = platform; }
    const std::string& getBuildDate() const { return _buildDate; }
    void setBuildDate(const std::string& buildDate) { _buildDate = buildDate; }

    // Category to type names, each list in the order the names were added.
    const Components& getComponents() const { return _components; }
    void setComponents(const Components& components) { _components = components; }
    void addComponent(const std::string& category, const std::string& typeName)
    {
        _components[category].push_back(typeName);
    }
    void clearComponents() { _components.clear(); }

private:
    std::string _version;
    std::string _weftVersion;
    std::string _name;
    std::string _description;
    std::string _platform;
    std::string _buildDate;
    Components _components;
};

} // namespace Core
} // namespace Weft
