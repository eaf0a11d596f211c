/*
 * Saves flows as XML: it builds a DOM tree, renders it to text and hands the text to an atomic
 * file writer. The serialize overloads descend from the flow manager to flows, blocks and input
 * pins. Input pins are collected in _inputPins on the way, and the links are derived from that
 * list once the flows are done, so a link follows both blocks it names in the file. Flows and
 * blocks that are not serializable, or that were put on the ignore lists before write, get no
 * element.
 */
#include "Weft/Core/FlowManagerWriter.h"

#include "Weft/Core/AbstractFilterFactory.h"
#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/DynamicFilterFactory.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/WeftVersion.h"

#include "Util/System/AtomicFileWriter.h"
#include "Util/System/Xml/TextCheck.h"

#include <Poco/DOM/AutoPtr.h>
#include <Poco/DOM/Document.h>
#include <Poco/DOM/Element.h>
#include <Poco/DOM/NamedNodeMap.h>
#include <Poco/Exception.h>
#include <Poco/XML/XMLException.h>

#include <algorithm>
#include <string>

namespace Weft
{
namespace Core
{

namespace
{

using Poco::XML::AutoPtr;
using Poco::XML::Element;

// The AutoPtr drops its own reference on return; the element lives on because appendChild made the
// parent hold it. The returned reference is valid as long as the tree is.
Element& appendElement(Element& parent, const std::string& name)
{
    AutoPtr<Element> element = parent.ownerDocument()->createElement(name);
    parent.appendChild(element);
    return *element;
}

// The second argument tells the user which attribute of which element holds the bad text.
[[noreturn]] void throwInvalidCharacter(const std::string& where)
{
    throw Poco::XML::XMLException("Invalid character token", where);
}

void appendAttributeValue(const std::string& value, const std::string& where, std::string& out)
{
    // Text XML cannot carry would make the whole file unreadable.
    if (Util::System::Xml::findUnwritableText(value) != Util::System::Xml::TextIsWritable)
        throwInvalidCharacter(where);
    // Each source character is looked at once, so the ampersand of a reference just written is not
    // escaped again. Bytes of multi-byte UTF-8 characters take the default branch and pass
    // unchanged.
    for (const char c : value)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        // Tabs and line breaks are written as character references because a parser turns raw ones
        // in an attribute into spaces, and a multi-line property value would come back changed.
        case '\t':
            out += "&#x9;";
            break;
        case '\n':
            out += "&#xA;";
            break;
        case '\r':
            out += "&#xD;";
            break;
        default:
            out += c;
        }
    }
}

// One element per line, a tab per level, attributes in the order they were
// set, and the short form for elements without children.
void appendElementText(const Element& element, int depth, std::string& out)
{
    // The root has depth 0, so a property of a block sits at depth 3 and gets three tabs.
    out.append(depth, '\t');
    out += '<';
    out += element.tagName();
    // attributes() returns a new map that the caller must release, which the AutoPtr does.
    AutoPtr<Poco::XML::NamedNodeMap> attributes = element.attributes();
    for (unsigned long i = 0; i < attributes->length(); ++i)
    {
        const Poco::XML::Node* attribute = attributes->item(i);
        out += ' ';
        out += attribute->nodeName();
        out += "=\"";
        appendAttributeValue(attribute->nodeValue(),
                             attribute->nodeName() + " of " + element.tagName(), out);
        out += '"';
    }
    bool hasChildren = false;
    for (const Poco::XML::Node* child = element.firstChild(); child; child = child->nextSibling())
    {
        if (child->nodeType() != Poco::XML::Node::ELEMENT_NODE)
            continue;
        // The start tag is left open until the first child element shows up; only then is it known
        // that the short form does not apply.
        if (!hasChildren)
            out += ">\n";
        hasChildren = true;
        appendElementText(static_cast<const Element&>(*child), depth + 1, out);
    }
    if (!hasChildren)
    {
        out += "/>\n";
        return;
    }
    out.append(depth, '\t');
    out += "</";
    out += element.tagName();
    out += ">\n";
}

} // namespace

FlowManagerWriter::FlowManagerWriter(const FlowManager& flowManager) : _flowManager(flowManager) {}

FlowManagerWriter::FlowManagerWriter(const FlowManagerWriter& other) = default;

FlowManagerWriter::~FlowManagerWriter() = default;

// The name is compared exactly, against the flow's current name at the time of write.
void FlowManagerWriter::addIgnoredManager(const std::string& managerName)
{
    _ignoredManagers.push_back(managerName);
}

// Kept per flow: ignoring "cam" in one flow still saves a block "cam" in another.
void FlowManagerWriter::addIgnoredFilter(const std::string& managerName,
                                         const std::string& filterName)
{
    _ignoredFilters[managerName].push_back(filterName);
}

bool FlowManagerWriter::mustIgnoreMgr(const std::string& managerName) const
{
    return std::find(_ignoredManagers.begin(), _ignoredManagers.end(), managerName) !=
           _ignoredManagers.end();
}

bool FlowManagerWriter::mustIgnoreFilter(const std::string& managerName,
                                         const std::string& filterName) const
{
    // find rather than the index operator, which would add an empty entry and is not available in
    // a const method.
    auto it = _ignoredFilters.find(managerName);
    return it != _ignoredFilters.end() &&
           std::find(it->second.begin(), it->second.end(), filterName) != it->second.end();
}

void FlowManagerWriter::write(const std::string& path)
{
    // Drops the pins of an earlier write. They are plain pointers to pins that may be gone since,
    // and would also produce their links again.
    _inputPins.clear();
    AutoPtr<Poco::XML::Document> document = new Poco::XML::Document;
    AutoPtr<Element> root = document->createElement("FlowManager");
    root->setAttribute("version", WeftVersionName());
    serialize(_flowManager, *root);
    document->appendChild(root);

    std::string text;
    // The whole text is ready before the file is written, so a value with unwritable text throws
    // while the file at path is still untouched.
    appendElementText(*root, 0, text);

    Util::System::AtomicFileWriter::save(path, text);
}

void FlowManagerWriter::serialize(const FlowManager& flowManager, Element& parent)
{
    std::vector<std::string> names;
    flowManager.enumerateFilterManagers(names);
    for (const std::string& name : names)
    {
        const FilterManager& manager = flowManager.getFilterManager(name);
        if (manager.getIsSerializable() && !mustIgnoreMgr(name))
            serialize(manager, parent);
    }
    // After the loop, because a link may join two flows and the inputs of all saved flows must be
    // collected first.
    serializeLinks(parent);
}

void FlowManagerWriter::serialize(const FilterManager& manager, Element& parent)
{
    Element& element = appendElement(parent, "FilterManager");
    element.setAttribute("name", manager.getName());
    // Written for each flow, since the reader records an error when the attribute is missing or
    // empty.
    element.setAttribute("minPeriod", std::to_string(manager.getMinPeriod()));

    std::vector<std::string> names;
    manager.enumerateFilters(names);
    for (const std::string& name : names)
    {
        const Filter& filter = manager.getFilter(name);
        if (filter.getIsSerializable() && !mustIgnoreFilter(manager.getName(), name))
            serialize(filter, element);
    }
}

void FlowManagerWriter::serialize(const Filter& filter, Element& parent)
{
    Element& element = appendElement(parent, "Filter");
    element.setAttribute("name", filter.getName());
    element.setAttribute("type", filter.getType());
    const DynamicFilterFactory& factory = _flowManager.getFilterFactory();
    // A block not made by a known factory gets no plug-in attributes; the reader then takes an
    // empty plug-in name and version "0.0.0".
    if (factory.hasFactory(&filter))
    {
        const AbstractFilterFactory& maker = factory.getFactory(&filter);
        element.setAttribute("pluginName", maker.getComponentName());
        element.setAttribute("pluginVersion", maker.getVersion().toString());
    }

    std::vector<std::string> names;
    filter.properties().enumerate(names);
    for (const std::string& name : names)
    {
        const AbstractProperty& property = filter.getProperty(name);
        if (!property.isSerializable())
            continue;
        const std::string value = property.serialize();
        Element& propertyElement = appendElement(element, "Property");
        propertyElement.setAttribute("name", name);
        propertyElement.setAttribute("value", value);
    }

    // Tells the pin overload which block lists the pin. That may not be the pin's own manager,
    // since a block can expose a pin of another block.
    _savedFilter = &filter;
    for (const auto& input : filter.getInputPins())
        serialize(*input.second, element);
    _savedFilter = nullptr;
}

void FlowManagerWriter::serialize(const AbstractInputPin& pin, Element& parent)
{
    std::size_t bufferSize = 0;
    bool isLifo = false;
    pin.getBufferProperties(bufferSize, isLifo);

    Element& element = appendElement(parent, "Input");
    element.setAttribute("name", pin.getName());
    element.setAttribute("blocking", pin.getIsBlocking() ? "true" : "false");
    element.setAttribute("bufferType", isLifo ? "lifo" : "fifo");
    element.setAttribute("bufferSize", std::to_string(bufferSize));
    // Only remembered here: the source at the other end may belong to a flow that is not
    // serialized yet.
    _inputPins.emplace_back(&pin, _savedFilter);
}

// Works from the input side, where getSource gives the one output feeding the pin. Inputs without
// a source yield nothing.
void FlowManagerWriter::serializeLinks(Element& parent)
{
    Element& links = appendElement(parent, "Links");
    for (const auto& entry : _inputPins)
    {
        const AbstractInputPin* pin = entry.first;
        const AbstractOutputPin* source = pin->getSource();
        if (!source)
            continue;

        std::string outManager;
        std::string outFilter;
        // Both casts give null when the source is not held by a block that sits directly in a
        // flow; the search in the else branch handles that case.
        const Filter* owner = dynamic_cast<const Filter*>(source->getManager());
        const FilterManager* ownerManager =
            owner ? dynamic_cast<const FilterManager*>(owner->getManager()) : nullptr;
        if (owner && ownerManager && owner->getIsSerializable() &&
            ownerManager->getIsSerializable())
        {
            // The source block is left out of the file, so a link to it would only make the reader
            // report an error.
            if (mustIgnoreMgr(ownerManager->getName()) ||
                mustIgnoreFilter(ownerManager->getName(), owner->getName()))
                continue;
            outManager = ownerManager->getName();
            outFilter = owner->getName();
        }
        else
        {
            // A saved block may expose the pin of a block that is not saved.
            bool found = false;
            std::vector<std::string> managerNames;
            _flowManager.enumerateFilterManagers(managerNames);
            for (const std::string& managerName : managerNames)
            {
                const FilterManager& manager = _flowManager.getFilterManager(managerName);
                if (!manager.getIsSerializable())
                    continue;
                std::vector<std::string> filterNames;
                manager.enumerateFilters(filterNames);
                for (const std::string& filterName : filterNames)
                {
                    const Filter& filter = manager.getFilter(filterName);
                    // The address is compared because different blocks may have outputs of the
                    // same name. hasOutputPin comes first so that getOutputPin is asked only for a
                    // name the block has.
                    if (filter.getIsSerializable() && filter.hasOutputPin(source->getName()) &&
                        &filter.getOutputPin(source->getName()) == source)
                    {
                        outManager = managerName;
                        outFilter = filterName;
                        found = true;
                        break;
                    }
                }
                // The inner break leaves only the loop over blocks; this one ends the loop over
                // flows, so the first match is kept.
                if (found)
                    break;
            }
            // No saved block offers this output, so there is no name the link could use.
            if (!found)
                continue;
        }

        // The block recorded with the pin comes first, so an exposed input is linked under the
        // saved block that exposes it, the same one that holds its Input element.
        const PinManager* inFilter = entry.second ? entry.second : pin->getManager();
        Element& link = appendElement(links, "Link");
        link.setAttribute("outManager", outManager);
        link.setAttribute("outFilter", outFilter);
        link.setAttribute("outPin", source->getName());
        link.setAttribute("inManager", inFilter->getManager()->getName());
        link.setAttribute("inFilter", inFilter->getName());
        link.setAttribute("inPin", pin->getName());
        link.setAttribute("synchronous", pin->getIsSynchronous() ? "true" : "false");
    }
}

} // namespace Core
} // namespace Weft
