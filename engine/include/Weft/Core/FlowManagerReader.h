// Reads a flow file into the running flow manager, creating flows, blocks and
// links through the normal engine calls. Options merge into or rename around
// flows that exist, rename or ignore flows and blocks, and prefix block names.
// A bad element never stops the read: it adds a message ending in
// " | Line: <n>" and the next element is read.
#pragma once

#include "Weft/Core/Export.h"

#include <Poco/Types.h>

#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Poco
{
namespace XML
{
class Attributes;
}
} // namespace Poco

namespace Weft
{
namespace Core
{

class Filter;
class FilterManager;
class FlowManager;

class WEFT_CORE_API FlowManagerReader
{
public:
    // What to do with a flow whose name is taken already.
    enum ImportMode
    {
        ErrorIfExists = 0,  // report it; the flow's blocks are skipped
        RenameIfExists = 1, // create it as name0, name1, ... and follow it in links
        MergeIfExists = 2   // add its blocks to the existing flow
    };

    // Told of every block plug-in a document asks for.
    class WEFT_CORE_API PluginListener
    {
    public:
        virtual ~PluginListener();
        virtual void onPlugin(const std::string& name, const std::string& version) = 0;
    };

    using FilterManagerContainer = std::vector<std::string>;
    // Flow name to the names of the blocks created in it.
    using FilterContainer = std::map<std::string, std::vector<std::string>>;
    using PropertyContainer = std::map<std::string, std::string>;

    explicit FlowManagerReader(FlowManager& flowManager);
    virtual ~FlowManagerReader();

    FlowManagerReader(const FlowManagerReader&) = delete;
    FlowManagerReader& operator=(const FlowManagerReader&) = delete;

    // Only a file that cannot be opened, XML that is not well formed and a bad
    // root "date" raise; everything else becomes a message in getErrors().
    // External entities and DTDs are never loaded.
    void read(const std::string& path);
    void read(std::istream& input);

    // A FactoryResolver::VersionPolicy, passed on to block creation.
    void setVersionPolicy(int policy) { _versionPolicy = policy; }
    void setManagerImportMode(ImportMode mode) { _importMode = mode; }
    // Give a block a free name (name0, name1, ...) when its name is taken.
    void setRenameFilters(bool rename) { _renameFilters = rename; }
    // Put before every block name read, also in links.
    void setPrefix(const std::string& prefix) { _prefix = prefix; }
    const std::string& getPrefix() const { return _prefix; }

    // An empty newName ignores the flow; equal names remove the rename.
    void renameFilterManager(const std::string& oldName, const std::string& newName);
    // Acts on links only: an empty newName drops the links of that block.
    void renameFilter(const std::string& oldName, const std::string& newName);
    void ignoreFilterManager(const std::string& name) { renameFilterManager(name, std::string()); }
    void ignoreFilter(const std::string& name) { renameFilter(name, std::string()); }
    // Every flow of the document is read as the flow called name.
    void renameAllFilterManagers(const std::string& name)
    {
        renameFilterManager(std::string(), name);
    }

    // Not owned.
    void setPluginListener(PluginListener* listener) { _pluginListener = listener; }
    PluginListener* getPluginListener() const { return _pluginListener; }

    // The results accumulate over every read by this object.
    const std::vector<std::string>& getErrors() const;
    const FilterManagerContainer& getCreatedFilterMgrNames() const { return _createdManagers; }
    const FilterContainer& getCreatedFilterNames() const { return _createdFilters; }
    const PropertyContainer& getProjectProperties() const { return _projectProperties; }
    // The root's "date" of the first document read; 0 without one.
    Poco::UInt64 getModifiedDate() const { return _modifiedDate; }

private:
    class FlowManagerDeserializer;

    void onRoot(const Poco::XML::Attributes& attributes);
    void onPlugin(const Poco::XML::Attributes& attributes);
    void onFilterManagerStart(const Poco::XML::Attributes& attributes);
    void onFilterManagerEnd();
    void onFilterStart(const Poco::XML::Attributes& attributes);
    void onFilterEnd();
    void onProperty(const Poco::XML::Attributes& attributes);
    void onInput(const Poco::XML::Attributes& attributes);
    void onLink(const Poco::XML::Attributes& attributes);

    // The element's "name"; false, with a message naming element, when it is
    // missing or empty.
    bool readName(const Poco::XML::Attributes& attributes, const std::string& element,
                  std::string& name);
    // Makes the flow current; under ErrorIfExists a failure is recorded.
    void createFilterManager(const std::string& name, bool hasMinPeriod, unsigned minPeriod);
    void addError(const std::string& message);
    // Records the exception being handled.
    void addCurrentException();

    FlowManager& _flowManager;
    FilterManager* _currentManager = nullptr;
    Filter* _currentFilter = nullptr;
    int _versionPolicy = 0;
    ImportMode _importMode = ErrorIfExists;
    bool _renameFilters = false;
    std::string _prefix;
    FilterManagerContainer _createdManagers;
    FilterContainer _createdFilters;
    std::map<std::string, std::string> _managerRenames;
    std::map<std::string, std::string> _filterRenames;
    PropertyContainer _projectProperties;
    bool _atProjectLevel = true;
    Poco::UInt64 _modifiedDate = 0;
    PluginListener* _pluginListener = nullptr;
    std::unique_ptr<FlowManagerDeserializer> _deserializer;
};

} // namespace Core
} // namespace Weft
