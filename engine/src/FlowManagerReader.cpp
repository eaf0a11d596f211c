/*
 * Builds flows from an XML document. The deserializer calls back for each registered element, and
 * the callbacks create flows and blocks in the flow manager, set properties and inputs, then join
 * pins by links. _currentManager and _currentFilter carry the context from a start callback to the
 * nested elements; while they are null, nested blocks and inputs are skipped. The rename maps are
 * filled by the caller before reading, and by the callbacks when a name is taken, so a link has to
 * come after the flows and blocks it names. Problems the callbacks detect join the deserializer's
 * error list.
 */
#include "Weft/Core/FlowManagerReader.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"

#include "Util/System/ExceptionText.h"
#include "Util/System/Xml/Deserializer.h"
#include "Util/System/Xml/ElementCallback.h"

#include <Poco/Exception.h>
#include <Poco/NumberParser.h>
#include <Poco/SAX/Attributes.h>

#include <limits>

namespace Weft
{
namespace Core
{

namespace
{

// False when the attribute is missing.
bool attribute(const Poco::XML::Attributes& attributes, const char* name, std::string& value)
{
    const int index = attributes.getIndex(name);
    // getIndex gives a negative index for a missing attribute, which keeps it distinct from one
    // that is present but empty.
    if (index < 0)
    {
        // Cleared so that a caller reusing the string does not see an earlier attribute's text.
        value.clear();
        return false;
    }
    value = attributes.getValue(index);
    return true;
}

// The attribute's value, empty when it is missing.
std::string attribute(const Poco::XML::Attributes& attributes, const char* name)
{
    // A missing and an empty attribute look the same here; callers that report them differently
    // use the other overload.
    std::string value;
    attribute(attributes, name, value);
    return value;
}

// Applies renames to name; false when name is renamed to nothing (ignored).
bool applyRename(const std::map<std::string, std::string>& renames, std::string& name)
{
    // One lookup, not a chain: with a to b and b to c in the map, a becomes b. A name without an
    // entry passes unchanged.
    auto it = renames.find(name);
    if (it == renames.end())
        return true;
    if (it->second.empty())
        return false;
    name = it->second;
    return true;
}

// The first of base0, base1, ... that isTaken refuses.
template <class IsTaken> std::string freeName(const std::string& base, IsTaken isTaken)
{
    // The base itself is not tried. With base "cam" and "cam0" taken, the result is "cam1"; with
    // base "cam1", the first try is "cam10".
    for (unsigned i = 0;; ++i)
    {
        std::string name = base + std::to_string(i);
        if (!isTaken(name))
            return name;
    }
}

// Renaming a name to itself removes its entry, which undoes an earlier rename. An empty newName is
// stored, and applyRename then reports the name as ignored.
void setRename(std::map<std::string, std::string>& renames, const std::string& oldName,
               const std::string& newName)
{
    if (oldName == newName)
        renames.erase(oldName);
    else
        renames[oldName] = newName;
}

} // namespace

// Keeps the messages; a fatal parse error reaches the caller of read as the
// parser's exception, so nothing is added for it here.
class FlowManagerReader::FlowManagerDeserializer : public Util::System::Xml::Deserializer
{
protected:
    void onError(const Poco::XML::SAXException&, bool) override {}
};

FlowManagerReader::PluginListener::~PluginListener() = default;

FlowManagerReader::FlowManagerReader(FlowManager& flowManager)
    : _flowManager(flowManager), _deserializer(new FlowManagerDeserializer)
{
    using Callback = Util::System::Xml::ElementCallback<FlowManagerReader>;
    _deserializer->registerCallback("Plugin", Callback(this, &FlowManagerReader::onPlugin));
    // Flows and blocks also get an end callback because they set a context that must not outlive
    // the element. The other elements need only their attributes.
    _deserializer->registerCallback("FilterManager",
                                    Callback(this, &FlowManagerReader::onFilterManagerStart,
                                             &FlowManagerReader::onFilterManagerEnd));
    _deserializer->registerCallback("Filter", Callback(this, &FlowManagerReader::onFilterStart,
                                                       &FlowManagerReader::onFilterEnd));
    _deserializer->registerCallback("Property", Callback(this, &FlowManagerReader::onProperty));
    _deserializer->registerCallback("Input", Callback(this, &FlowManagerReader::onInput));
    _deserializer->registerCallback("Link", Callback(this, &FlowManagerReader::onLink));
    _deserializer->setRootCallback(
        Util::System::Xml::Deserializer::RootCallback(this, &FlowManagerReader::onRoot));
}

FlowManagerReader::~FlowManagerReader() = default;

// Nothing is reset here: renames, including those the callbacks added, and the lists of created
// flows and blocks carry over to a later read by the same reader.
void FlowManagerReader::read(const std::string& path)
{
    _deserializer->read(path);
}

void FlowManagerReader::read(std::istream& input)
{
    _deserializer->parse(input);
}

// Call it before read, as the map is consulted while elements arrive. An empty newName skips the
// flow and its links; an entry under an empty oldName applies to every named flow in the document.
void FlowManagerReader::renameFilterManager(const std::string& oldName, const std::string& newName)
{
    setRename(_managerRenames, oldName, newName);
}

// Only onLink looks names up in this map, so an entry redirects or drops links and does not change
// the name a block is created with. The key includes the prefix: with prefix "p_", the document's
// "cam" is looked up as "p_cam".
void FlowManagerReader::renameFilter(const std::string& oldName, const std::string& newName)
{
    setRename(_filterRenames, oldName, newName);
}

const std::vector<std::string>& FlowManagerReader::getErrors() const
{
    return _deserializer->getErrors();
}

void FlowManagerReader::addError(const std::string& message)
{
    _deserializer->addError(message, true);
}

// Works only inside a catch block, where std::current_exception() refers to the exception being
// handled.
void FlowManagerReader::addCurrentException()
{
    addError(Util::System::describeException(std::current_exception()));
}

// On false the error is already recorded, so callers just return and skip the element.
bool FlowManagerReader::readName(const Poco::XML::Attributes& attributes,
                                 const std::string& element, std::string& name)
{
    if (!attribute(attributes, "name", name))
    {
        addError(element + " Element should have a 'name' attribute");
        return false;
    }
    if (name.empty())
    {
        addError(element + "'s name can't be empty");
        return false;
    }
    return true;
}

void FlowManagerReader::onRoot(const Poco::XML::Attributes& attributes)
{
    std::string date;
    if (attribute(attributes, "date", date))
        _modifiedDate = Poco::NumberParser::parseUnsigned64(date);
}

void FlowManagerReader::onPlugin(const Poco::XML::Attributes& attributes)
{
    // Without a listener, plug-in elements are passed over without even checking their name.
    if (!_pluginListener)
        return;
    const std::string name = attribute(attributes, "name");
    if (name.empty())
    {
        addError("Plugin Element should have a 'name' attribute");
        return;
    }
    // A missing type counts as "Filter". Other types are skipped without an error.
    std::string type = attribute(attributes, "type");
    if (type.empty())
        type = "Filter";
    if (type == "Filter")
        _pluginListener->onPlugin(name, attribute(attributes, "version"));
}

void FlowManagerReader::onFilterManagerStart(const Poco::XML::Attributes& attributes)
{
    // From the first flow on, a property outside a block is no longer taken as a project property.
    _atProjectLevel = false;
    // The blocks of a flow that is not read must not land in another one.
    _currentManager = nullptr;
    _currentFilter = nullptr;

    std::string name;
    if (!readName(attributes, "FilterManager", name))
        return;

    // Without a usable value the flow keeps its default period.
    bool hasMinPeriod = false;
    unsigned minPeriod = 0;
    std::string text;
    if (!attribute(attributes, "minPeriod", text))
        addError("FilterManager Element should have a 'minPeriod' attribute");
    else if (text.empty())
        addError("FilterManager's 'minPeriod' should not be empty");
    else
    {
        // Parsed as signed 64 bits so that out-of-range text is refused instead of wrapping. "-5"
        // parses and gets the message about negatives; with a 32-bit unsigned, 4294967296 parses
        // but exceeds the maximum. Either way the flow is still created.
        Poco::Int64 value = 0;
        if (!Poco::NumberParser::tryParse64(text, value) ||
            value > std::numeric_limits<unsigned>::max())
            addError("FilterManager's 'minPeriod' is not a valid number: " + text);
        else if (value < 0)
            addError("FilterManager's 'minPeriod' can't be negative: " + text);
        else
        {
            hasMinPeriod = true;
            minPeriod = static_cast<unsigned>(value);
        }
    }

    // Kept because applyRename overwrites name, while links later refer to the flow by its name in
    // the document.
    const std::string documentName = name;
    // The entry under the empty name is copied to this flow's own name, replacing any entry it
    // had. With the empty name mapped to "main", flow "cam" becomes "main", and a link whose
    // outManager is "cam" finds it.
    auto all = _managerRenames.find(std::string());
    if (all != _managerRenames.end())
        _managerRenames[name] = all->second;
    if (!applyRename(_managerRenames, name))
        return;

    // In a mode other than these two, a taken name falls through to createFilterManager, where the
    // flow manager throws and the exception becomes a recorded error.
    if (_flowManager.hasFilterManager(name))
    {
        if (_importMode == MergeIfExists)
        {
            // Blocks are added to the existing flow, which keeps its period and is not listed as
            // created.
            _currentManager = &_flowManager.getFilterManager(name);
            return;
        }
        if (_importMode == RenameIfExists)
        {
            // The search starts from the renamed name: if "main" and "main0" exist, the flow
            // becomes "main1".
            const std::string newName = freeName(name, [this](const std::string& n)
                                                 { return _flowManager.hasFilterManager(n); });
            FilterManager& manager = _flowManager.createFilterManager(newName);
            if (hasMinPeriod)
                manager.setMinPeriod(minPeriod);
            _createdManagers.push_back(newName);
            _currentManager = &manager;
            // Links name the flow as the document does.
            _managerRenames[documentName] = newName;
            return;
        }
    }
    createFilterManager(name, hasMinPeriod, minPeriod);
}

// _currentManager is set last. When creation throws, it stays null as onFilterManagerStart left
// it, so the blocks inside are skipped.
void FlowManagerReader::createFilterManager(const std::string& name, bool hasMinPeriod,
                                            unsigned minPeriod)
{
    try
    {
        FilterManager& manager = _flowManager.createFilterManager(name);
        if (hasMinPeriod)
            manager.setMinPeriod(minPeriod);
        _createdManagers.push_back(name);
        _currentManager = &manager;
    }
    catch (const std::exception&)
    {
        addCurrentException();
    }
}

void FlowManagerReader::onFilterManagerEnd()
{
    _currentManager = nullptr;
}

void FlowManagerReader::onFilterStart(const Poco::XML::Attributes& attributes)
{
    // The block belongs to a flow that was ignored or failed. _currentFilter is null too, so its
    // inputs and properties have no effect either.
    if (!_currentManager)
        return;
    std::string name;
    if (!readName(attributes, "Filter", name))
        return;
    const std::string pluginName = attribute(attributes, "pluginName");
    std::string pluginVersion;
    // Only a missing version becomes "0.0.0"; an empty attribute is passed on empty.
    if (!attribute(attributes, "pluginVersion", pluginVersion))
        pluginVersion = "0.0.0";
    const std::string type = attribute(attributes, "type");
    std::string filterName = _prefix + name;

    if (_renameFilters && _currentManager->hasFilter(filterName))
    {
        const std::string newName = freeName(filterName, [this](const std::string& n)
                                             { return _currentManager->hasFilter(n); });
        // Keyed by the prefixed name, as onLink looks it up. If "p_cam" is taken and "p_cam0" is
        // free, links naming "cam" reach "p_cam0".
        _filterRenames[filterName] = newName;
        filterName = newName;
    }

    try
    {
        _currentFilter = &_currentManager->createFilter(
            filterName, type, pluginName, pluginVersion,
            static_cast<FactoryResolver::VersionPolicy>(_versionPolicy));
        // Listed under the flow's actual name, which may differ from the document's after a
        // rename.
        _createdFilters[_currentManager->getName()].push_back(filterName);
    }
    catch (const std::exception&)
    {
        // Makes the inputs and properties nested in the failed block be skipped rather than each
        // add an error.
        _currentFilter = nullptr;
        addCurrentException();
    }
}

void FlowManagerReader::onFilterEnd()
{
    _currentFilter = nullptr;
}

void FlowManagerReader::onProperty(const Poco::XML::Attributes& attributes)
{
    std::string name;
    if (!readName(attributes, "Property", name))
        return;
    std::string value;
    // An empty value is legal and is applied; only a missing one is an error.
    if (!attribute(attributes, "value", value))
    {
        addError("Property Element should have a 'value' attribute");
        return;
    }

    if (_currentFilter)
    {
        try
        {
            const AbstractProperty& property = _currentFilter->getProperty(name);
            // A read-only property is left alone without an error.
            if (property.isWritable())
                property.deSerialize(value);
        }
        catch (const std::exception&)
        {
            addCurrentException();
        }
    }
    else if (_atProjectLevel)
        _projectProperties[name] = value;
}

void FlowManagerReader::onInput(const Poco::XML::Attributes& attributes)
{
    if (!_currentFilter)
        return;
    // The attributes are checked before the pin is touched, so a bad value leaves the input's
    // settings as they were.
    const std::string bufferType = attribute(attributes, "bufferType");
    if (bufferType != "lifo" && bufferType != "fifo")
    {
        addError("InputPin bufferType attribute is not fifo nor lifo");
        return;
    }
    const std::string blocking = attribute(attributes, "blocking");
    if (blocking != "false" && blocking != "true")
    {
        addError("InputPin blocking attribute is not false nor true");
        return;
    }
    const std::string bufferSize = attribute(attributes, "bufferSize");
    // The number, not its text: "00" is 0 too. A text that is no number is
    // reported below with the parser's message.
    Poco::UInt64 size = 0;
    const bool isNumber = Poco::NumberParser::tryParseUnsigned64(bufferSize, size);
    if (bufferSize.empty() || (isNumber && size == 0))
    {
        addError("InputPin bufferSize attribute can't be '0' nor empty");
        return;
    }

    try
    {
        AbstractInputPin& pin = _currentFilter->getInputPin(attribute(attributes, "name"));
        // Parsed again for its exception: a text such as "abc" passed the zero test above and
        // throws here, before the pin is changed.
        size = Poco::NumberParser::parseUnsigned64(bufferSize);
        pin.setBufferProperties(static_cast<std::size_t>(size), bufferType != "fifo");
        pin.setIsBlocking(blocking != "false");
    }
    catch (const std::exception&)
    {
        addCurrentException();
    }
}

// Resolves both ends by name and joins them. Block names get the prefix first and the rename
// second, because the keys of _filterRenames include the prefix.
void FlowManagerReader::onLink(const Poco::XML::Attributes& attributes)
{
    std::string outManager = attribute(attributes, "outManager");
    // The raw text is kept because the prefixed name cannot show that the attribute was empty:
    // with prefix "p_", an empty outFilter yields "p_".
    const std::string outFilterText = attribute(attributes, "outFilter");
    const std::string outPin = attribute(attributes, "outPin");
    std::string inManager = attribute(attributes, "inManager");
    const std::string inFilterText = attribute(attributes, "inFilter");
    const std::string inPin = attribute(attributes, "inPin");
    const std::string synchronous = attribute(attributes, "synchronous");
    std::string outFilter = _prefix + outFilterText;
    std::string inFilter = _prefix + inFilterText;
    // Lets the checks below go on after an error, so that one pass reports several bad attributes;
    // the comparison further down then stops the link.
    const std::size_t errorCount = getErrors().size();

    if (synchronous.empty())
        addError("Link synchronous attribute can't be empty");
    else if (synchronous != "false" && synchronous != "true")
        addError("Link synchronous attribute is not false or true");

    // Links to and from the GUI's panels are not the engine's.
    if (outManager.empty())
    {
        if (!attribute(attributes, "outPanel").empty())
            return;
        addError("outManager's name can't be empty");
    }
    // An ignored flow takes its links with it, without an error of its own.
    if (!applyRename(_managerRenames, outManager))
        return;
    if (inManager.empty())
    {
        if (!attribute(attributes, "inPanel").empty())
            return;
        addError("inManager's name can't be empty");
    }
    if (!applyRename(_managerRenames, inManager))
        return;

    if (outFilterText.empty())
        addError("outFilter's name can't be empty");
    if (!applyRename(_filterRenames, outFilter))
        return;
    if (inFilterText.empty())
        addError("inFilter's name can't be empty");
    if (!applyRename(_filterRenames, inFilter))
        return;

    if (outPin.empty())
        addError("outPin's name can't be empty");
    if (inPin.empty())
        addError("inPin's name can't be empty");
    if (getErrors().size() != errorCount)
        return;

    // An unknown flow makes getFilterManager throw; it is recorded like other failures here, and
    // later links are unaffected.
    try
    {
        AbstractOutputPin& output =
            _flowManager.getFilterManager(outManager).getFilter(outFilter).getOutputPin(outPin);
        AbstractInputPin& input =
            _flowManager.getFilterManager(inManager).getFilter(inFilter).getInputPin(inPin);
        // The flag is the inverse of the attribute: synchronous "false" passes true.
        output.addTarget(input, synchronous == "false");
    }
    catch (const std::exception&)
    {
        addCurrentException();
    }
}

} // namespace Core
} // namespace Weft
