// The document and its root: the project file, the clipboard snippet, and the
// check that what was written parses.
#include "Bench/ProjectWriter.h"
#include "Bench/XmlAttributes.h"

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
#include "Util/System/Sha256.h"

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

#include "ProjectWriterParts.h"

namespace Bench
{

using namespace ProjectWriterParts;

namespace
{

// In Qt's format "MM" is the month and "mm" the minutes, and "hh" counts to 23 as there is no
// AM/PM mark: "2023/11/14 22:13:20".
const char* const TimeFormat = "yyyy/MM/dd hh:mm:ss";

// What an element's type bits say it is; an element that is not is refused.
template <class T> const T& as(const ElementBase* element)
{
    const auto* typed = dynamic_cast<const T*>(element);
    if (!typed)
        throw Poco::BadCastException(std::string("Cannot write ") + element);
    return *typed;
}

// The inner pin of an exported pin, when its owner is copied along.
const PinElement* boundWithin(const ExportPinElement& pin, const QList<ElementBase*>& elements)
{
    const PinElement* bound = pin.tryGetExportedPin();
    return bound && elements.contains(bound->tryGetParent()) ? bound : nullptr;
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

// Parses the finished text once more, which finds names or values that the XML writer let through
// but a reader would refuse. Any Poco error is turned into a DataFormatException.
void checkDocument(const std::string& text)
{
    try
    {
        Poco::XML::DOMParser parser;
        parser.setEncoding("UTF-8");
        // The parsed copy is only a check; it is released at once.
        const Poco::AutoPtr<Poco::XML::Document> checked = parser.parseString(text);
    }
    catch (const Poco::Exception& e)
    {
        throw Poco::DataFormatException("Invalid UTF-8 encoding: " + e.displayText());
    }
}

} // namespace

ProjectWriter::ProjectWriter(const Project& project)
    : _project(project), _pending(std::make_shared<Pending>())
{
}

// The child is not attached to its parent here but queued under it in _pending, which is why the
// serializing methods hold a Batch while they add children. The queue must own a reference, since
// the local one ends with the return while callers go on using the element.
Element& ProjectWriter::appendChild(Element& parent, const std::string& tag)
{
    Poco::AutoPtr<Element> child = parent.ownerDocument()->createElement(tag);
    _pending->children[&parent].push_back(child);
    return *child;
}

// A list that is not empty makes buildDocument() write a snippet instead of the whole project.
// Only the pointers are kept, so the elements must live until writing is done.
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

// The text is complete and checked in memory before the file is touched, so an invalid document
// leaves an existing project file alone. The digest is computed from the saved text and set only
// after the save succeeded.
void ProjectWriter::write(const QString& path)
{
    Poco::AutoPtr<Poco::XML::Document> document = new Poco::XML::Document;
    buildDocument(*document);
    std::ostringstream text;
    print(*document, text);
    checkDocument(text.str());
    Util::System::AtomicFileWriter::save(path.toUtf8().toStdString(), text.str());
    _digest = QString::fromStdString(Util::System::Sha256::of(text.str()));
}

// The tee sends the text to the caller's stream and to a copy for the check. By the time the check
// can throw, the caller's stream already has the text; _digest is not set on this path.
void ProjectWriter::write(std::ostream& out)
{
    Poco::AutoPtr<Poco::XML::Document> document = new Poco::XML::Document;
    buildDocument(*document);
    std::stringstream copy;
    {
        Poco::TeeOutputStream tee(out);
        tee.addStream(copy);
        print(*document, tee);
        // The copy is read right after this block, so what the tee still buffers must be passed on
        // first.
        tee.flush();
    }
    checkDocument(copy.str());
}

void ProjectWriter::buildDocument(Poco::XML::Document& document)
{
    const Batch batch(*this);
    // Without a forced date the current time is taken once and kept, so later writes by the same
    // writer repeat it.
    if (!_saveDate.isValid())
        _saveDate = QDateTime::currentDateTime();
    const std::string format = Common::SavefileVersion.toStdString();
    if (!_snippetElements.isEmpty())
    {
        Poco::AutoPtr<Element> root = document.createElement("Snippet");
        // The root is attached to the document directly; elements below it go through
        // appendChild() and its queue.
        document.appendChild(root);
        root->setAttribute("format", format);
        serializeSnippet(_snippetElements, *root);
        return;
    }
    Poco::AutoPtr<Element> root = document.createElement("Project");
    document.appendChild(root);
    root->setAttribute("format", format);
    const QDateTime utc = _saveDate.toUTC();
    // Seconds since the epoch, the form startRoot() parses; the two time texts written below
    // repeat the moment in readable form.
    root->setAttribute(
        "date", Poco::NumberFormatter::format(static_cast<Poco::UInt64>(utc.toSecsSinceEpoch())));
    setText(*root, "utcTime", utc.toString(TimeFormat));
    setText(*root, "localTime", _saveDate.toLocalTime().toString(TimeFormat));
    appendChild(*root, "Calvexlab2").setAttribute("format", format);
    serialize(_project, *root);
}

// Flows come before the shared pins, because ProjectReader::startSharedPin() finds a pin through
// its flow, and the links come last, after the elements they join. Panels and Slides are written
// even when empty, SharedPins only when there are some.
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

// Writes the copied elements by kind, in separate passes over the list, so the result does not
// depend on the order of selection: contents first, then exported pins, links, flows and slides.
// Elements of other kinds are passed over without an error.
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
            // Copied together with its block, a pin is written with owner and inner pin; copied
            // alone, it has only its name and position.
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
        // Links that start at a shared pin are left out, as shared pins themselves are not among
        // the kinds a snippet holds.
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
