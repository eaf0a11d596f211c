/*
 * Builds the elements of a project from the events of an XML parser. Each start or end tag is
 * looked up in a dispatch table, and its handler reads attributes with fromAttr and creates
 * elements below the top of the element stack. A ParsingErrorException skips one element with its
 * children, a ParsingAbortException ignores the rest, and problems are collected with their line.
 * Names that had to change are remembered, so that later references in the document still find
 * their target.
 */
#include "Bench/ProjectReader.h"
#include "Bench/ElementBase.h"
#include "Bench/ElementRole.h"
#include "Bench/PanelManager.h"
#include "Bench/Project.h"

#include "Util/System/Xml/UntrustedParse.h"

#include <Poco/FileStream.h>
#include <Poco/NumberParser.h>
#include <Poco/SAX/Attributes.h>
#include <Poco/SAX/Locator.h>
#include <Poco/SAX/SAXException.h>
#include <QFileInfo>

#include <map>
#include <stdexcept>

namespace Bench
{
namespace
{

using Handler = void (ProjectReader::*)();

} // namespace

// Dispatch tables: a null handler means "nothing"; a name that is absent is
// ignored as well, and its children are read.
struct ProjectReaderDispatch
{
    // Several tags share a handler: the three root names, InputPin and Input, Link and CrossLink.
    // A handler added here must read its attributes during the call, since they are gone
    // afterwards.
    static const std::map<std::string, Handler>& starts()
    {
        static const std::map<std::string, Handler> table = {
            {"Calvexlab2", &ProjectReader::startRoot},
            {"CvxProject", &ProjectReader::startRoot},
            {"Project", &ProjectReader::startRoot},
            {"Snippet", &ProjectReader::startSnippet},
            {"Plugins", nullptr},
            {"Plugin", &ProjectReader::startPlugin},
            {"Slide", &ProjectReader::startSlide},
            {"SharedPin", &ProjectReader::startSharedPin},
            {"FilterManager", &ProjectReader::startFilterManager},
            {"FilterItem", &ProjectReader::startFilterItem},
            {"Filter", &ProjectReader::startFilter},
            {"Group", &ProjectReader::startGroup},
            {"EmbeddableGroup", &ProjectReader::startEmbeddableGroup},
            {"PanelItem", &ProjectReader::startPanelItem},
            {"Panel", &ProjectReader::startPanel},
            {"Property", &ProjectReader::startProperty},
            {"InputPin", &ProjectReader::startInputPin},
            {"Input", &ProjectReader::startInputPin},
            {"Output", &ProjectReader::startOutputPin},
            {"Link", &ProjectReader::startLink},
            {"CrossLink", &ProjectReader::startLink},
            {"ScopedLink", &ProjectReader::startScopedLink},
            {"ExportOutput", &ProjectReader::startExportOutput},
            {"ExportInput", &ProjectReader::startExportInput},
        };
        return table;
    }
    // Only tags whose end has work to do are listed; the others merely leave the markup stack.
    static const std::map<std::string, Handler>& ends()
    {
        static const std::map<std::string, Handler> table = {
            {"Plugins", &ProjectReader::endPlugins},
            {"Slide", &ProjectReader::endSlide},
            {"FilterManager", &ProjectReader::endGroup},
            {"Filter", &ProjectReader::endGroup},
            {"Group", &ProjectReader::endGroup},
            {"EmbeddableGroup", &ProjectReader::endGroup},
            {"Panel", &ProjectReader::endPanel},
        };
        return table;
    }
};

// The level is the index, so the order of the texts must follow the values of ErrorLevel and a new
// level needs a text here.
const QString& ProjectReader::levelText(ErrorLevel level)
{
    static const QString texts[] = {"Info", "Warning", "Error", "Syntax"};
    return texts[level];
}

// A null project is refused while the plug-in reader is constructed.
ProjectReader::ProjectReader(Project* project) : _project(project), _pluginReader(project)
{
    _pluginReader.setAutoloadStylesheets(true);
}

ProjectReader::~ProjectReader() = default;

void ProjectReader::read(std::istream& input)
{
    read(input, "The document");
}

// Resets only the state of the parse. The element stack is not cleared here, so an element given
// to setCurrentElement beforehand is the parent of what is read; errors and renames of earlier
// reads are not cleared here either.
void ProjectReader::read(std::istream& input, const QString& documentName)
{
    _documentName = documentName;
    _locator = nullptr;
    _attributes = nullptr;
    _skipDepth = 0;
    _aborted = false;
    _markupStack.clear();

    Util::System::Xml::parseUntrusted(input, *this, _locator);
}

void ProjectReader::read(const QString& path)
{
    // Poco throws when the file cannot be opened, before any state of the reader has changed.
    Poco::FileInputStream input(path.toUtf8().toStdString());
    // Only the file name reaches the messages: a path ending in /demo.xml gives "'demo.xml' is not
    // a project file".
    read(input, "'" + QFileInfo(path).fileName() + "'");
}

// Relies on startElement having pushed the name already: a stack of one means the root. When this
// returns true the problem is recorded and the caller aborts the read.
bool ProjectReader::refusesStructure(const std::string& name)
{
    if (_markupStack.size() == 1)
    {
        const auto& table = ProjectReaderDispatch::starts();
        const auto entry = table.find(name);
        // Being in the table is not enough for a root: Filter has a handler, yet a document
        // starting with it is refused.
        if (entry == table.end() || (entry->second != &ProjectReader::startRoot &&
                                     entry->second != &ProjectReader::startSnippet))
        {
            pushError(Error, _documentName + " is not a project file", "");
            return true;
        }
    }
    // The root counts as level 1, so an element at exactly MaxNestingDepth is still read and the
    // next one down ends the read.
    if (_markupStack.size() > MaxNestingDepth)
    {
        pushError(Error,
                  "Elements are nested deeper than " + std::to_string(MaxNestingDepth) + " levels",
                  "");
        return true;
    }
    return false;
}

void ProjectReader::setCurrentElement(ElementBase* element)
{
    // Popped one by one rather than cleared, so that the rename scopes close along with their
    // elements and a flow's renames are kept.
    while (!_elementStack.isEmpty())
        popCurrentElement();
    // The element existed before the read, so it does not count as added. Null leaves the stack
    // empty, which makes the project the current element.
    if (element)
        pushCurrentElement(element, false);
}

QStringList ProjectReader::getStringErrors() const
{
    QStringList texts;
    for (const XMLError& error : _errors)
        texts << levelText(error.level) + ": " + QString::fromStdString(error.message) +
                     " | Line: " + QString::number(error.line);
    return texts;
}

void ProjectReader::setDocumentLocator(const Poco::XML::Locator* locator)
{
    // Valid only while the parser runs, which is why read starts by clearing it.
    _locator = locator;
}

void ProjectReader::startElement(const Poco::XML::XMLString&, const Poco::XML::XMLString&,
                                 const Poco::XML::XMLString& qname,
                                 const Poco::XML::Attributes& attributes)
{
    // Pushed before any early return, because endElement pops for every tag, skipped ones
    // included.
    _markupStack.push_back(qname);
    // Example: a Filter that fails sets _skipDepth to 1, its child raises it to 2 and the child's
    // end brings it back to 1. The end of the Filter makes it 0, and its next sibling is read
    // normally.
    if (_skipDepth != 0 || _aborted)
    {
        ++_skipDepth;
        return;
    }
    if (refusesStructure(qname))
    {
        _aborted = true;
        return;
    }
    // The attributes belong to the parser and last only for this event; the pointer is cleared
    // again below.
    _attributes = &attributes;
    try
    {
        startElement(qname);
    }
    catch (const ParsingAbortException&)
    {
        _aborted = true;
    }
    catch (const ParsingErrorException&)
    {
        // Nothing is recorded here: whoever throws this exception reports first, as
        // missingAttribute does.
        _skipDepth = 1;
    }
    catch (const Poco::Exception& e)
    {
        pushError(Error, e.displayText(), "");
        _skipDepth = 1;
    }
    catch (const std::exception& e)
    {
        pushError(Error, e.what(), "");
        _skipDepth = 1;
    }
    catch (...)
    {
        // Exceptions of unknown type stop here too, as they must not unwind through the parser's C
        // code.
        pushError(Error, "Unknown error", "");
        _skipDepth = 1;
    }
    _attributes = nullptr;
}

void ProjectReader::endElement(const Poco::XML::XMLString&, const Poco::XML::XMLString&,
                               const Poco::XML::XMLString& qname)
{
    // An element whose start failed gets no end handler. It may never have been pushed, and its
    // handler could then close the parent's element instead.
    if (_skipDepth == 0 && !_aborted)
    {
        try
        {
            endElement(qname);
        }
        catch (const ParsingAbortException&)
        {
            _aborted = true;
        }
        catch (const ParsingErrorException&)
        {
        }
        catch (const Poco::Exception& e)
        {
            pushError(Error, e.displayText(), "");
        }
        catch (const std::exception& e)
        {
            pushError(Error, e.what(), "");
        }
        // Nothing may unwind through the parser's C code.
        catch (...)
        {
            pushError(Error, "Unknown error", "");
        }
    }
    if (!_markupStack.isEmpty())
        _markupStack.pop_back();
    // Lowered only after the test above, so the end tag of the failed element itself, at depth 1,
    // is still passed over.
    if (_skipDepth > 0)
        --_skipDepth;
}

void ProjectReader::warning(const Poco::XML::SAXException& e)
{
    pushError(Warning, e.displayText(), "");
}

void ProjectReader::error(const Poco::XML::SAXException& e)
{
    pushError(Syntax, e.displayText(), "");
}

void ProjectReader::fatalError(const Poco::XML::SAXException& e)
{
    // Recorded and not thrown, as in error.
    pushError(Syntax, e.displayText(), "");
}

void ProjectReader::startElement(const std::string& name)
{
    const auto& table = ProjectReaderDispatch::starts();
    const auto entry = table.find(name);
    if (entry != table.end() && entry->second)
        (this->*entry->second)();
}

void ProjectReader::endElement(const std::string& name)
{
    const auto& table = ProjectReaderDispatch::ends();
    const auto entry = table.find(name);
    if (entry != table.end() && entry->second)
        (this->*entry->second)();
}

// Failures stay with the plug-in reader until endPlugins fetches them, so they carry the line of
// that end tag.
void ProjectReader::startPlugin()
{
    _pluginReader.startPlugin(*_attributes);
}

void ProjectReader::endPlugins()
{
    // The list reader keeps its problems from one list to the next: take only the new ones.
    const QStringList texts = _pluginReader.getErrors();
    // Example: with 2 texts taken after a first list and 5 present after a second, texts 2, 3 and
    // 4 are new. The count moves on before the early return, so texts ignored now do not turn up
    // later.
    const int first = _pluginErrorsTaken;
    _pluginErrorsTaken = texts.size();
    if (_ignoreMissingFactories)
        return;
    for (int i = first; i < texts.size(); ++i)
        pushError(Error, texts[i], "");
}

ElementBase* ProjectReader::currentElement() const
{
    // With nothing open, the project itself is the parent.
    return _elementStack.isEmpty() ? _project : _elementStack.back();
}

// Falls back to the project when the current element cannot hold panels, so a panel read inside
// something else still gets a manager.
PanelManager* ProjectReader::currentPanelManager() const
{
    ElementBase* element = currentElement();
    if (element && element->is(PanelContainerRole))
        if (auto* manager = dynamic_cast<PanelManager*>(element))
            return manager;
    return _project;
}

QString ProjectReader::currentMarkup() const
{
    return _markupStack.isEmpty() ? QString() : QString::fromStdString(_markupStack.back());
}

// Block and group names are unique only within their container, so each such container gets rename
// maps of its own while it is on the stack.
bool ProjectReader::opensScope(const ElementBase* element)
{
    return element->is(ElementType::FilterManager) || element->is(ElementType::FilterGroup);
}

// Every push of a scope here needs its counterpart in popCurrentElement; opensScope must therefore
// answer the same for an element at both moments.
void ProjectReader::pushCurrentElement(ElementBase* element, bool added)
{
    _elementStack.push_back(element);
    // Popping does not shorten this list: it keeps what the read has added.
    if (added)
        _addedElements.push_back(element);
    if (opensScope(element))
    {
        _scopedFilterRenames.push_back({});
        _scopedGroupRenames.push_back({});
    }
}

void ProjectReader::popCurrentElement()
{
    if (_elementStack.isEmpty())
        return;
    ElementBase* element = _elementStack.back();
    if (opensScope(element))
    {
        // Links named from the project come after the flow's end tag.
        if (element->is(ElementType::FilterManager))
        {
            const QString flow = element->getElementName();
            const auto keep = [&flow](const QMap<QString, QString>& scoped,
                                      QMap<QString, QMap<QString, QString>>& kept)
            {
                // Merged entry by entry: if Gain became Gain2 in flow Main, the map kept for Main
                // leads from Gain to Gain2. A later rename of the same name replaces the earlier
                // one, and other entries stay.
                for (auto rename = scoped.cbegin(); rename != scoped.cend(); ++rename)
                    kept[flow][rename.key()] = rename.value();
            };
            keep(_scopedFilterRenames.back(), _filterRenames);
            keep(_scopedGroupRenames.back(), _groupRenames);
        }
        _scopedFilterRenames.pop_back();
        _scopedGroupRenames.pop_back();
    }
    _elementStack.pop_back();
}

// The line is where the parser stands now, or 0 without a locator. Details follow the message in
// parentheses.
void ProjectReader::pushError(ErrorLevel level, const std::string& message,
                              const std::string& details)
{
    XMLError error{level, message, _locator ? _locator->getLineNumber() : 0};
    if (!details.empty())
        error.message += " (" + details + ")";
    _errors.push_back(error);
}

void ProjectReader::pushError(ErrorLevel level, const QString& message, const std::string& details)
{
    pushError(level, message.toUtf8().toStdString(), details);
}

// Keeps calls with a literal unambiguous, since the std::string and QString overloads would both
// need a conversion.
void ProjectReader::pushError(ErrorLevel level, const char* message, const std::string& details)
{
    pushError(level, std::string(message), details);
}

// Never returns: the exception makes startElement skip the current tag and its children.
void ProjectReader::missingAttribute(const std::string& name)
{
    pushError(Syntax,
              "missing '" + name + "' attribute from '" + currentMarkup().toStdString() + "' node",
              "");
    throw ParsingErrorException();
}

// The pointer leads into the parser's own text and must not be kept beyond the start event. Null
// means an absent optional attribute; one that is present but empty gives a pointer to an empty
// text.
const std::string* ProjectReader::attributeText(const std::string& name, AttributeOption option)
{
    const int index = _attributes ? _attributes->getIndex(name) : -1;
    if (index < 0)
    {
        if (option == Required)
            missingAttribute(name);
        return nullptr;
    }
    return &_attributes->getValue(index);
}

// Like the other overloads, leaves the value alone when an optional attribute is absent, so the
// caller's default survives.
bool ProjectReader::fromAttr(const std::string& name, std::string& value, AttributeOption option)
{
    const std::string* text = attributeText(name, option);
    if (!text)
        return false;
    value = *text;
    return true;
}

bool ProjectReader::fromAttr(const std::string& name, QString& value, AttributeOption option)
{
    // Straight from the parser's text: a value of many megabytes is not copied first.
    const std::string* text = attributeText(name, option);
    if (!text)
        return false;
    value = QString::fromUtf8(text->data(), static_cast<int>(text->size()));
    return true;
}

bool ProjectReader::fromAttr(const std::string& name, int& value, AttributeOption option)
{
    std::string text;
    if (!fromAttr(name, text, option))
        return false;
    // The comma is accepted as a thousands separator, so "1,200" reads as 1200.
    if (!Poco::NumberParser::tryParse(text, value, ','))
    {
        pushError(Error, "Wrong format for '" + name + "' attribute (should be an integer)", "");
        throw ParsingErrorException();
    }
    return true;
}

bool ProjectReader::fromAttr(const std::string& name, bool& value, AttributeOption option)
{
    std::string text;
    if (!fromAttr(name, text, option))
        return false;
    // Only these exact texts count; "1" or "True" is an error even for an optional attribute.
    if (text != "true" && text != "false")
    {
        pushError(Syntax,
                  "Wrong format for '" + name +
                      "' attribute (should be a boolean 'true' or 'false')",
                  "");
        throw ParsingErrorException();
    }
    value = text == "true";
    return true;
}

bool ProjectReader::fromAttr(const std::string& name, int& value,
                             const EnumBinding<std::string>& binding, AttributeOption option)
{
    std::string text;
    if (!fromAttr(name, text, option))
        return false;
    try
    {
        value = binding.fromString(text);
    }
    catch (const std::invalid_argument& e)
    {
        // The binding's text, which lists the accepted choices, goes into the details.
        pushError(Error, "Wrong format for '" + name + "' attribute", e.what());
        throw ParsingErrorException();
    }
    return true;
}

// Returns whether exactly one attribute is present, but not which one. Optional allows neither of
// them; having both is an error in either mode.
bool ProjectReader::fromExclusiveAttr(const std::string& name1, QString& value1,
                                      const std::string& name2, QString& value2,
                                      AttributeOption option)
{
    const int found =
        int(fromAttr(name2, value2, Optional)) + int(fromAttr(name1, value1, Optional));
    if (found == 1)
        return true;
    if (found == 0 && option == Optional)
        return false;
    pushError(Syntax,
              "Only one attribute among '" + name1 + "' or '" + name2 + "' is required in '" +
                  currentMarkup().toStdString() + "' node",
              "");
    throw ParsingErrorException();
}

bool ProjectReader::fromExclusiveAttr(const std::string& name1, QString& value1,
                                      const std::string& name2, QString& value2,
                                      const std::string& name3, QString& value3,
                                      AttributeOption option)
{
    // The calls are added rather than joined with a logical operator, so that all three attributes
    // are read and counted.
    const int found = int(fromAttr(name3, value3, Optional)) +
                      int(fromAttr(name2, value2, Optional)) +
                      int(fromAttr(name1, value1, Optional));
    if (found == 1)
        return true;
    if (found == 0 && option == Optional)
        return false;
    pushError(Syntax,
              "Only one attribute among '" + name1 + "', '" + name2 + "' or '" + name3 +
                  "' is required in '" + currentMarkup().toStdString() + "' node",
              "");
    throw ParsingErrorException();
}

} // namespace Bench
