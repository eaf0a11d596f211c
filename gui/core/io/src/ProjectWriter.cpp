#include "Bench/ProjectWriter.h"
#include "Bench/XmlAttributes.h"

// Before the Qt headers: the engine's graph has members named like Qt's keywords.
#include "Weft/Core/ComponentVersion.h"
#include "Weft/Core/ValueProperty.h"

#include "Bench/Common.h"
#include "Bench/ElementExceptionTexts.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PinElement.h"
#include "Bench/PluginConfigWriter.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/SlideElement.h"

#include "QtUtil/ColorText.h"
#include "Util/System/AtomicFileWriter.h"

#include <Poco/AutoPtr.h>
#include <Poco/DOM/DOMParser.h>
#include <Poco/DOM/DOMWriter.h>
#include <Poco/DOM/Document.h>
#include <Poco/DOM/Element.h>
#include <Poco/Exception.h>
#include <Poco/NumberFormatter.h>
#include <Poco/NumberParser.h>
#include <Poco/TeeStream.h>
#include <Poco/UTF8Encoding.h>
#include <Poco/XML/XMLWriter.h>

#include <QColor>
#include <QHash>

#include <exception>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace Bench
{

namespace
{

using Poco::XML::Element;
using Xml::setBool;
using Xml::setNumber;
using Xml::setText;

const char* const TimeFormat = "yyyy/MM/dd hh:mm:ss";

void setPosition(Element& node, const QPoint& position)
{
    setNumber(node, "x", position.x());
    setNumber(node, "y", position.y());
}

// The typed value of an element's engine property, read under the lock of
// the property's synchronizer.
template <class T> T readValue(const ElementBase& element, const char* name)
{
    const PropertyElement& property = element.getProperty(name);
    const auto* typed = dynamic_cast<const Weft::Core::ValueProperty<T>*>(property.getInternal());
    if (!typed)
        throw Poco::BadCastException("The property '" + std::string(name) + "' of " + &element +
                                     " cannot be read");
    return typed->get();
}

// What an element's type bits say it is; an element that is not is refused.
template <class T> const T& as(const ElementBase* element)
{
    const auto* typed = dynamic_cast<const T*>(element);
    if (!typed)
        throw Poco::BadCastException(std::string("Cannot write ") + element);
    return *typed;
}

// The flow that holds an element, through its groups; null outside a flow.
const ElementBase* flowOf(const ElementBase* element)
{
    for (const ElementBase* up = element->tryGetParent(); up; up = up->tryGetParent())
    {
        if (up->is(FilterManagerRole))
            return up;
    }
    return nullptr;
}

enum class Owner
{
    Block,
    Panel,
    Group,
    Other
};

Owner ownerKind(const ElementBase* owner)
{
    if (!owner)
        return Owner::Other;
    if (owner->is(ElementType::Filter))
        return Owner::Block;
    if (owner->is(ElementType::Panel))
        return Owner::Panel;
    if (owner->is(FilterGroupRole))
        return Owner::Group;
    return Owner::Other;
}

// The owner attributes of one end of a scoped link ("out" or "in").
void setScopedEnd(Element& node, const std::string& side, const PinElement& pin)
{
    setText(node, side + "Pin", pin.getElementName());
    const ElementBase* owner = pin.tryGetParent();
    switch (ownerKind(owner))
    {
    case Owner::Block:
        setText(node, side + "Filter", owner->getElementName());
        break;
    case Owner::Panel:
        setText(node, side + "Panel", owner->getElementName());
        break;
    case Owner::Group:
        setText(node, side + "Group", owner->getElementName());
        break;
    case Owner::Other:
        break;
    }
}

// The same for a link across containers, which also names the flow or slide.
void setCrossEnd(Element& node, const std::string& side, const PinElement& pin)
{
    setText(node, side + "Pin", pin.getElementName());
    const ElementBase* owner = pin.tryGetParent();
    const Owner kind = ownerKind(owner);
    if (kind == Owner::Other)
        return;
    setText(node,
            side + (kind == Owner::Block   ? "Filter"
                    : kind == Owner::Panel ? "Panel"
                                           : "Group"),
            owner->getElementName());
    if (kind == Owner::Panel)
    {
        const ElementBase* container = owner->tryGetParent();
        if (container && container->is(SlideRole))
            setText(node, side + "Slide", container->getElementName());
    }
    else if (const ElementBase* flow = flowOf(owner))
    {
        setText(node, side + "Manager", flow->getElementName());
    }
}

// "filter" or "group": the block or group that owns a bound or shared pin.
void setPinOwner(Element& node, const ElementBase* owner)
{
    const Owner kind = ownerKind(owner);
    if (kind == Owner::Block)
        setText(node, "filter", owner->getElementName());
    else if (kind == Owner::Group)
        setText(node, "group", owner->getElementName());
}

// An exported pin, with the inner pin it stands for when bound is given.
void setExport(Element& node, const PinElement& pin, const QPoint& position,
               const PinElement* bound)
{
    setText(node, "name", pin.getElementName());
    setPosition(node, position);
    if (!bound)
        return;
    setPinOwner(node, bound->tryGetParent());
    setText(node, "pin", bound->getElementName());
}

// The inner pin of an exported pin, when its owner is copied along.
const PinElement* boundWithin(const ExportPinElement& pin, const QList<ElementBase*>& elements)
{
    const PinElement* bound = pin.tryGetExportedPin();
    return bound && elements.contains(bound->tryGetParent()) ? bound : nullptr;
}

// The factory's plug-in: name and version text.
void setPlugin(Element& node, const PluginElement& plugin)
{
    setText(node, "pluginName", plugin.getElementName());
    setText(node, "pluginVersion", plugin.getVersion().toString());
}

void print(const Poco::XML::Document& document, std::ostream& out)
{
    Poco::XML::DOMWriter writer;
    writer.setNewLine("\n");
    writer.setOptions(Poco::XML::XMLWriter::WRITE_XML_DECLARATION |
                      Poco::XML::XMLWriter::PRETTY_PRINT);
    Poco::UTF8Encoding encoding;
    writer.setEncoding("UTF-8", encoding);
    writer.writeNode(out, &document);
}

void checkDocument(const std::string& text)
{
    try
    {
        Poco::XML::DOMParser parser;
        parser.setEncoding("UTF-8");
        parser.parseString(text);
    }
    catch (const Poco::Exception& e)
    {
        throw Poco::DataFormatException("Invalid UTF-8 encoding: " + e.displayText());
    }
}

} // namespace

struct ProjectWriter::Pending
{
    int depth = 0;
    // Each parent's children in the order they were made.
    std::unordered_map<Element*, std::vector<Poco::AutoPtr<Element>>> children;
    QHash<const ElementBase*, QList<const LinkElement*>> linksByScope;
    bool scopesKnown = false;

    // The last child first, then each before the one after it: inserting
    // before the first child is the one step Poco does without a walk.
    void link()
    {
        for (auto& entry : children)
        {
            Poco::XML::Node* next = nullptr;
            for (auto child = entry.second.rbegin(); child != entry.second.rend(); ++child)
            {
                entry.first->insertBefore(child->get(), next);
                next = child->get();
            }
        }
    }

    void clear()
    {
        children.clear();
        linksByScope.clear();
        scopesKnown = false;
    }
};

class ProjectWriter::Batch
{
public:
    explicit Batch(ProjectWriter& writer)
        : _pending(*writer._pending), _exceptions(std::uncaught_exceptions())
    {
        ++_pending.depth;
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    ~Batch() noexcept(false)
    {
        if (--_pending.depth != 0)
            return;
        const bool unwinding = std::uncaught_exceptions() > _exceptions;
        try
        {
            _pending.link();
        }
        catch (...)
        {
            _pending.clear();
            // The exception that is leaving already says what failed.
            if (!unwinding)
                throw;
            return;
        }
        _pending.clear();
    }

private:
    Pending& _pending;
    int _exceptions;
};

ProjectWriter::ProjectWriter(const Project& project)
    : _project(project), _pending(std::make_shared<Pending>())
{
}

Element& ProjectWriter::appendChild(Element& parent, const std::string& tag)
{
    Poco::AutoPtr<Element> child = parent.ownerDocument()->createElement(tag);
    _pending->children[&parent].push_back(child);
    return *child;
}

void ProjectWriter::setSnippetElements(const QList<ElementBase*>& elements)
{
    _snippetElements = elements;
}

void ProjectWriter::forceSaveDate(const QDateTime& date)
{
    _saveDate = date;
}

const EnumBinding<std::string>& ProjectWriter::bufferTypes()
{
    static const EnumBinding<std::string> types{{"fifo", RealInputPinElement::Fifo},
                                                {"lifo", RealInputPinElement::Lifo}};
    return types;
}

void ProjectWriter::write(const QString& path)
{
    Poco::AutoPtr<Poco::XML::Document> document = new Poco::XML::Document;
    buildDocument(*document);
    std::ostringstream text;
    print(*document, text);
    checkDocument(text.str());
    Util::System::AtomicFileWriter::save(path.toUtf8().toStdString(), text.str());
}

void ProjectWriter::write(std::ostream& out)
{
    Poco::AutoPtr<Poco::XML::Document> document = new Poco::XML::Document;
    buildDocument(*document);
    std::stringstream copy;
    {
        Poco::TeeOutputStream tee(out);
        tee.addStream(copy);
        print(*document, tee);
        tee.flush();
    }
    checkDocument(copy.str());
}

void ProjectWriter::buildDocument(Poco::XML::Document& document)
{
    const Batch batch(*this);
    if (!_saveDate.isValid())
        _saveDate = QDateTime::currentDateTime();
    const std::string format = Common::SavefileVersion.toStdString();
    if (!_snippetElements.isEmpty())
    {
        Poco::AutoPtr<Element> root = document.createElement("Snippet");
        document.appendChild(root);
        root->setAttribute("format", format);
        serializeSnippet(_snippetElements, *root);
        return;
    }
    Poco::AutoPtr<Element> root = document.createElement("Project");
    document.appendChild(root);
    root->setAttribute("format", format);
    const QDateTime utc = _saveDate.toUTC();
    root->setAttribute(
        "date", Poco::NumberFormatter::format(static_cast<Poco::UInt64>(utc.toSecsSinceEpoch())));
    setText(*root, "utcTime", utc.toString(TimeFormat));
    setText(*root, "localTime", _saveDate.toLocalTime().toString(TimeFormat));
    appendChild(*root, "Calvexlab2").setAttribute("format", format);
    serialize(_project, *root);
}

void ProjectWriter::serialize(const Project& project, Element& root)
{
    const Batch batch(*this);
    serializeProperties(project, root);
    PluginConfigWriter plugins(&project);
    plugins.setSaveOnlyRequired(true);
    plugins.serialize(project, appendChild(root, "Plugins"));
    for (const FilterManagerElement* flow : project.getFilterManagers())
        serialize(*flow, root);
    Element& panels = appendChild(root, "Panels");
    for (const PanelElement* panel : project.getPanels())
        serialize(*panel, panels);
    Element& slides = appendChild(root, "Slides");
    for (const SlideElement* slide : project.getSlides())
        serialize(*slide, slides);
    if (!project.getSharedPins().isEmpty())
    {
        Element& shared = appendChild(root, "SharedPins");
        for (const SharedOutputPinElement* pin : project.getSharedPins())
            serializeSharedPin(*pin, shared);
    }
    serializeLinks(root);
}

void ProjectWriter::serializeSharedPin(const SharedOutputPinElement& pin, Element& parent)
{
    Element& node = appendChild(parent, "SharedPin");
    setText(node, "name", pin.getElementName());
    const OutputPinElement* source = pin.getSharedPin();
    setText(node, "pin", source->getElementName());
    const ElementBase* owner = source->tryGetParent();
    if (!owner)
        return;
    setPinOwner(node, owner);
    if (const ElementBase* container = owner->tryGetParent())
        setText(node, "filterManager", container->getElementName());
}

void ProjectWriter::serializeLinks(Element& root)
{
    Element& links = appendChild(root, "Links");
    for (const LinkElement* link : _project.getLinks())
    {
        serializeLink(*link, links);
        const ElementBase* scope = link->getScope();
        if (scope && (scope->is(ProjectRole) || scope->is(SlideRole)))
            serializeCrossLink(*link, links);
    }
}

void ProjectWriter::serializeLink(const LinkElement& link, Element& parent)
{
    if (!link.isActive())
        return;
    const RealOutputPinElement* out = link.getOutputPin()->getRealPin();
    const RealInputPinElement* in = link.getInputPin()->getRealPin();
    if (!out || !in)
        return;
    const auto* outBlock = dynamic_cast<const FilterElement*>(out->tryGetParent());
    const auto* inBlock = dynamic_cast<const FilterElement*>(in->tryGetParent());
    if (!outBlock || !inBlock)
        return;
    Element& node = appendChild(parent, "Link");
    setBool(node, "synchronous", link.isSynchronous());
    setText(node, "outPin", out->getElementName());
    setText(node, "outFilter", FilterElement::encodedNameOf(outBlock));
    if (const ElementBase* flow = flowOf(outBlock))
        setText(node, "outManager", flow->getElementName());
    setText(node, "inPin", in->getElementName());
    setText(node, "inFilter", FilterElement::encodedNameOf(inBlock));
    if (const ElementBase* flow = flowOf(inBlock))
        setText(node, "inManager", flow->getElementName());
}

void ProjectWriter::serialize(const FilterManagerElement& flow, Element& parent)
{
    const Batch batch(*this);
    Element& node = appendChild(parent, "FilterManager");
    setText(node, "name", flow.getElementName());
    setText(node, "color", readValue<QColor>(flow, "Color").name());
    setText(node, "minPeriod", QString::number(readValue<int>(flow, "MinPeriod")));
    for (const FilterElement* block : flow.getFilters())
        serialize(*block, node);
    for (const FilterGroupElement* group : flow.getGroups())
        serialize(*group, node);
    serializeScopedLinks(flow, node);
}

void ProjectWriter::serializeScopedLinks(const ElementBase& scope, Element& node)
{
    // One pass over the project's links serves every flow and group.
    if (!_pending->scopesKnown)
    {
        for (const LinkElement* link : _project.getLinks())
            _pending->linksByScope[link->getScope()].append(link);
        _pending->scopesKnown = true;
    }
    for (const LinkElement* link : _pending->linksByScope.value(&scope))
        serializeScopedLink(*link, node);
}

void ProjectWriter::serialize(const FilterGroupElement& group, Element& parent)
{
    const Batch batch(*this);
    Element& node =
        appendChild(parent, group.is(EmbeddableGroupRole) ? "EmbeddableGroup" : "Group");
    setText(node, "name", group.getElementName());
    setPosition(node, group.getPosition());
    serializeProperties(group, node);
    for (const FilterElement* block : group.getFilters())
        serialize(*block, node);
    for (const FilterGroupElement* inner : group.getGroups())
        serialize(*inner, node);
    for (const PanelElement* panel : group.getPanels())
        serialize(*panel, node);
    serializeScopedLinks(group, node);
    for (const ExportOutputPinElement* pin : group.getOutputPins())
        serialize(pin, node, true);
    for (const ExportInputPinElement* pin : group.getInputPins())
        serialize(pin, node, true);
}

void ProjectWriter::serialize(const ExportOutputPinElement* pin, Element& parent, bool withBinding)
{
    const Batch batch(*this);
    setExport(appendChild(parent, "ExportOutput"), *pin, pin->getPosition(),
              withBinding ? pin->tryGetExportedPin() : nullptr);
}

void ProjectWriter::serialize(const ExportInputPinElement* pin, Element& parent, bool withBinding)
{
    const Batch batch(*this);
    setExport(appendChild(parent, "ExportInput"), *pin, pin->getPosition(),
              withBinding ? pin->tryGetExportedPin() : nullptr);
}

void ProjectWriter::serialize(const FilterElement& block, Element& parent)
{
    const Batch batch(*this);
    Element& node = appendChild(parent, "Filter");
    setText(node, "name", FilterElement::encodedNameOf(&block));
    const FilterFactoryElement* factory = block.getFactory();
    setText(node, "type", factory->getFullName());
    setPlugin(node, *factory->getPlugin());
    setText(node, "shortName", block.getElementName());
    serializePinManager(block, node);
}

void ProjectWriter::serialize(const PanelElement& panel, Element& parent)
{
    const Batch batch(*this);
    Element& node = appendChild(parent, "Panel");
    setText(node, "name", panel.getElementName());
    const PanelFactoryElement* factory = panel.getPanelFactory();
    setText(node, "type", factory->getElementName());
    setPlugin(node, *factory->getPlugin());
    serializePinManager(panel, node);
}

void ProjectWriter::serialize(const SlideElement& slide, Element& parent)
{
    const Batch batch(*this);
    Element& node = appendChild(parent, "Slide");
    setText(node, "name", slide.getElementName());
    serializeProperties(slide, node);
    for (const PanelElement* panel : slide.getPanels())
        serialize(*panel, node);
}

void ProjectWriter::serializeProperties(const ElementBase& element, Element& node)
{
    const Batch batch(*this);
    auto append = [this, &node](const QString& name, const std::string& value)
    {
        Element& property = appendChild(node, "Property");
        setText(property, "name", name);
        setText(property, "value", value);
    };
    // Without its engine object (its plug-in may be missing here) a block or
    // panel holds the values it was given: they go back into the file.
    const auto* instance = dynamic_cast<const PinManagerElement*>(&element);
    if (instance && !instance->isEnabled())
    {
        for (const auto& value : instance->getPropertyValues())
            append(value.first, value.second);
        return;
    }
    for (const PropertyElement* property : element.getProperties())
    {
        if (property->isSerializable())
            append(property->getElementName(), property->get());
    }
}

void ProjectWriter::serializePinManager(const PinManagerElement& element, Element& node)
{
    const Batch batch(*this);
    setPosition(node, element.getPosition());
    serializeProperties(element, node);
    for (RealInputPinElement* pin : element.getInputPins())
    {
        pin->updateProperties();
        Element& input = appendChild(node, "Input");
        setText(input, "name", pin->getElementName());
        setBool(input, "blocking", pin->isBlocking());
        setText(input, "bufferType",
                bufferTypes().toString(static_cast<int>(readValue<unsigned>(*pin, "BufferType"))));
        setNumber(input, "bufferSize", readValue<int>(*pin, "BufferSize"));
    }
    for (const RealOutputPinElement* pin : element.getOutputPins())
        setText(appendChild(node, "Output"), "name", pin->getElementName());
}

void ProjectWriter::serializeScopedLink(const LinkElement& link, Element& parent)
{
    const Batch batch(*this);
    Element& node = appendChild(parent, "ScopedLink");
    setScopedEnd(node, "out", *link.getOutputPin());
    setScopedEnd(node, "in", *link.getInputPin());
    setBool(node, "synchronous", link.isSynchronous());
}

void ProjectWriter::serializeCrossLink(const LinkElement& link, Element& parent)
{
    const Batch batch(*this);
    Element& node = appendChild(parent, "CrossLink");
    setCrossEnd(node, "out", *link.getOutputPin());
    setCrossEnd(node, "in", *link.getInputPin());
    setBool(node, "synchronous", link.isSynchronous());
}

void ProjectWriter::serializeSnippet(const QList<ElementBase*>& elements, Element& node)
{
    const Batch batch(*this);
    for (const ElementBase* element : elements)
    {
        if (element->is(ElementType::Filter))
            serialize(as<FilterElement>(element), node);
        else if (element->is(ElementType::Panel))
            serialize(as<PanelElement>(element), node);
        else if (element->is(FilterGroupRole))
            serialize(as<FilterGroupElement>(element), node);
    }
    for (const ElementBase* element : elements)
    {
        if (element->is(ElementType::ExportOutputPin))
        {
            const auto& pin = as<ExportOutputPinElement>(element);
            serialize(&pin, node, boundWithin(pin, elements) != nullptr);
        }
        else if (element->is(ElementType::ExportInputPin))
        {
            const auto& pin = as<ExportInputPinElement>(element);
            serialize(&pin, node, boundWithin(pin, elements) != nullptr);
        }
    }
    for (const ElementBase* element : elements)
    {
        if (!element->is(ElementType::Link))
            continue;
        const auto& link = as<LinkElement>(element);
        if (!link.getOutputPin()->is(ElementType::SharedOutputPin))
            serializeScopedLink(link, node);
    }
    for (const ElementBase* element : elements)
    {
        if (element->is(ElementType::FilterManager))
            serialize(as<FilterManagerElement>(element), node);
    }
    for (const ElementBase* element : elements)
    {
        if (element->is(ElementType::Slide))
            serialize(as<SlideElement>(element), node);
    }
}

} // namespace Bench
