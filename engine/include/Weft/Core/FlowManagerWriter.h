// Writes the flow manager's contents as a flow file: each flow with its
// minimum period, each block with its type, origin plug-in, property values
// and input buffer settings, and the links between pins. Flows and blocks
// marked not serializable, or excluded by name, are left out.
#pragma once

#include "Weft/Core/Export.h"

#include "Util/System/Xml/Serializer.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Weft
{
namespace Core
{

class AbstractInputPin;
class Filter;
class FilterManager;
class FlowManager;

class WEFT_CORE_API FlowManagerWriter : public Util::System::Xml::Serializer<FlowManager>,
                                        public Util::System::Xml::Serializer<FilterManager>,
                                        public Util::System::Xml::Serializer<Filter>,
                                        public Util::System::Xml::Serializer<AbstractInputPin>
{
public:
    explicit FlowManagerWriter(const FlowManager& flowManager);
    FlowManagerWriter(const FlowManagerWriter& other);
    FlowManagerWriter& operator=(const FlowManagerWriter&) = delete;
    ~FlowManagerWriter() override;

    void addIgnoredManager(const std::string& managerName);
    void addIgnoredFilter(const std::string& managerName, const std::string& filterName);

    // Replaces the file at path in one step (Util::System::AtomicFileWriter);
    // a path that is a symbolic link is saved through the link. Raises
    // Poco::CreateFileException naming path when the file cannot be made; a
    // failure leaves any previous file untouched.
    void write(const std::string& path);

protected:
    // Each appends the object's element under parent.
    void serialize(const FlowManager& flowManager, Poco::XML::Element& parent) override;
    void serialize(const FilterManager& manager, Poco::XML::Element& parent) override;
    void serialize(const Filter& filter, Poco::XML::Element& parent) override;
    void serialize(const AbstractInputPin& pin, Poco::XML::Element& parent) override;
    // The links into the inputs written so far.
    void serializeLinks(Poco::XML::Element& parent);

private:
    bool mustIgnoreMgr(const std::string& managerName) const;
    bool mustIgnoreFilter(const std::string& managerName, const std::string& filterName) const;

    const FlowManager& _flowManager;
    // Each input pin of the current write with the saved block that lists it,
    // which is not its owner when the block exposes a pin of an unsaved one.
    std::vector<std::pair<const AbstractInputPin*, const Filter*>> _inputPins;
    const Filter* _savedFilter = nullptr; // whose pins are being written
    std::vector<std::string> _ignoredManagers;
    std::map<std::string, std::vector<std::string>> _ignoredFilters;
};

} // namespace Core
} // namespace Weft
