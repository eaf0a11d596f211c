// Reads a project file (root "Project") or a clipboard snippet (root
// "Snippet") into a project's element tree. SAX-driven: an element stack
// follows the open elements, each element name goes to its handler, and
// every problem is kept as a levelled, line-numbered message; a failing
// element is skipped with its subtree and reading goes on. Clashing names
// are made unique and the renames kept, so later references still find
// their elements. External entities and DTDs are never loaded, and entity
// expansion is bounded. GUI thread only; one reader per project read.
#pragma once

#include "Bench/EnumBinding.h"
#include "Bench/Export.h"
#include "Bench/ParsingExceptions.h"
#include "Bench/PluginConfigReader.h"

#include <Poco/SAX/DefaultHandler.h>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <istream>
#include <list>
#include <string>

namespace Bench
{

class ElementBase;
class FactoryElement;
class FilterGroupElementBase;
class PanelManager;
class PinManagerElement;
class PluginElement;
class Project;

class BENCH_CORE_API ProjectReader : public Poco::XML::DefaultHandler
{
public:
    enum ErrorLevel
    {
        Info = 0,
        Warning = 1,
        Error = 2,
        Syntax = 3
    };
    enum AttributeOption
    {
        // Missing: a Syntax problem, and the element is skipped.
        Required = 0,
        // Missing: the helper returns false.
        Optional = 1
    };
    struct XMLError
    {
        ErrorLevel level;
        std::string message; // UTF-8
        int line;
    };

    // "Info", "Warning", "Error", "Syntax".
    static const QString& levelText(ErrorLevel level);

    explicit ProjectReader(Project* project);
    ProjectReader(const ProjectReader&) = delete;
    ProjectReader& operator=(const ProjectReader&) = delete;
    ~ProjectReader() override;

    // Deeper documents are refused: the element tree built from them would
    // be torn down by recursion, and no project of ours comes near it.
    static constexpr int MaxNestingDepth = 256;

    // Errors, added elements, the element stack and the renames are kept from
    // one read to the next. The parser's exception for malformed XML reaches
    // the caller once its problem is recorded. A document whose root is not
    // a project or a snippet, or that nests elements deeper than
    // MaxNestingDepth, is refused (see wasRefused).
    void read(std::istream& input);
    // documentName names the document in a refusal ("'demo' is not a project file").
    void read(std::istream& input, const QString& documentName);
    // A file that cannot be opened raises the stream's exception.
    void read(const QString& path);

    // Blocks and panels of plug-ins that are not loaded are created without
    // a warning, and the plug-in list's own messages are dropped.
    void ignoreMissingFactories(bool ignore) { _ignoreMissingFactories = ignore; }
    // The container a snippet is read into; null reads into the project.
    void setCurrentElement(ElementBase* element);

    const std::list<XMLError>& getErrors() const { return _errors; }
    // "<level>: <message> | Line: <n>", in order.
    QStringList getStringErrors() const;
    const QList<ElementBase*>& getAddedElements() const { return _addedElements; }
    // The last read stopped at a document of a newer format, of another kind
    // or nested too deep; its text is the last problem.
    bool wasRefused() const { return _aborted; }

    // SAX content handler
    void setDocumentLocator(const Poco::XML::Locator* locator) override;
    void startElement(const Poco::XML::XMLString& uri, const Poco::XML::XMLString& localName,
                      const Poco::XML::XMLString& qname,
                      const Poco::XML::Attributes& attributes) override;
    void endElement(const Poco::XML::XMLString& uri, const Poco::XML::XMLString& localName,
                    const Poco::XML::XMLString& qname) override;

    // SAX error handler
    void warning(const Poco::XML::SAXException& e) override;
    void error(const Poco::XML::SAXException& e) override;
    void fatalError(const Poco::XML::SAXException& e) override;

protected:
    ElementBase* currentElement() const;
    PanelManager* currentPanelManager() const;
    QString currentMarkup() const;
    void pushCurrentElement(ElementBase* element, bool added);
    void popCurrentElement();

    // The message, then " (details)" unless details are empty; never throws.
    void pushError(ErrorLevel level, const std::string& message, const std::string& details);
    void pushError(ErrorLevel level, const QString& message, const std::string& details);
    void pushError(ErrorLevel level, const char* message, const std::string& details);

    bool fromAttr(const std::string& name, std::string& value, AttributeOption option);
    bool fromAttr(const std::string& name, QString& value, AttributeOption option);
    // Decimal, ',' as thousands separator.
    bool fromAttr(const std::string& name, int& value, AttributeOption option);
    // Exactly "true" or "false".
    bool fromAttr(const std::string& name, bool& value, AttributeOption option);
    // One of the binding's texts; the value bound to it.
    bool fromAttr(const std::string& name, int& value, const EnumBinding<std::string>& binding,
                  AttributeOption option);
    // Exactly one of the attributes (or none, when optional).
    bool fromExclusiveAttr(const std::string& name1, QString& value1, const std::string& name2,
                           QString& value2, AttributeOption option);
    bool fromExclusiveAttr(const std::string& name1, QString& value1, const std::string& name2,
                           QString& value2, const std::string& name3, QString& value3,
                           AttributeOption option);

    // Element handlers, run while the element's attributes are current.
    void startRoot();
    void startSnippet();
    void startSlide();
    void startSharedPin();
    void startFilterManager();
    void startFilter();
    // A child of "Filter" in older files: position and name of the block.
    void startFilterItem();
    void startGroup();
    void startEmbeddableGroup();
    void startExportOutput();
    void startExportInput();
    // Hands the attributes to the plug-in list reader.
    void startPlugin();
    // Reads the name and the position of a group; returns its container.
    FilterGroupElementBase* prepareGroup(QString& name, int& x, int& y);
    void endSlide() { popCurrentElement(); }
    void endGroup() { popCurrentElement(); }
    // The plug-in list's problems become this reader's, on the line of the end tag.
    void endPlugins();
    void startPanel();
    // A child of "Panel" in older files: position and size of the panel.
    void startPanelItem();
    void startProperty();
    void startInputPin();
    void startOutputPin();
    void endPanel() { popCurrentElement(); }
    // "Link" and "CrossLink": ends named from the project, under the root only.
    void startLink();
    // Ends named inside the open flow or group.
    void startScopedLink();

    // "fifo" and "lifo", as the pin attribute "bufferType" writes them.
    static const EnumBinding<std::string>& bufferTypes();

    // The dispatchers, by qualified element name.
    virtual void startElement(const std::string& name);
    virtual void endElement(const std::string& name);

private:
    friend struct ProjectReaderDispatch;

    void missingAttribute(const std::string& name);
    // The current element's attribute, or null when it has none of that name.
    const std::string* attributeText(const std::string& name, AttributeOption option);
    // Refuses a root that is not a project or snippet and nesting beyond
    // MaxNestingDepth; true when the document was refused here.
    bool refusesStructure(const std::string& name);
    // The exclusive "<side>Filter", "<side>Group", "<side>Panel" of a link.
    bool readLinkEnd(const char* side, QString& filter, QString& group, QString& panel,
                     bool& isPanel, AttributeOption option);
    // The rename maps of an open flow or group.
    static bool opensScope(const ElementBase* element);
    void startAnyGroup(bool embeddable);
    void startExportPin(bool output);
    // Positions a new block or panel from "x" and "y", makes it current, and
    // enables it, or reports its factory once when its plug-in is not loaded.
    void placeAndEnable(PinManagerElement* element, PluginElement* plugin, FactoryElement* factory);
    // Records the refusal and skips the element.
    [[noreturn]] void propertyFailure(const ElementBase* element, const QString& name,
                                      const std::string& reason);
    // Steps of startProperty that may refuse the value; true when the value was used.
    bool applyOldProperty(ElementBase* element, const QString& name, std::string& value);
    bool applySlideProperty(ElementBase* element, const QString& name, const std::string& value);
    // The slide's name when the element lies directly on a slide, else empty.
    static QString slideContextOf(const ElementBase* element);
    // Into the open scope's map, or with none open, the container's keyed one.
    static void recordRename(QVector<QMap<QString, QString>>& scoped,
                             QMap<QString, QMap<QString, QString>>& keyed,
                             const ElementBase* container, const QString& read,
                             const QString& given);
    // The name given to what was read as name, looked up the same way.
    static QString renamed(const QVector<QMap<QString, QString>>& scoped,
                           const QMap<QString, QMap<QString, QString>>& keyed,
                           const ElementBase* container, const QString& name);

    Project* _project;
    QVector<ElementBase*> _elementStack;
    QSet<ElementBase*> _reportedFactories;
    QMap<QString, QString> _slideRenames;
    QVector<QMap<QString, QString>> _scopedFilterRenames;
    QVector<QMap<QString, QString>> _scopedGroupRenames;
    QMap<QString, QMap<QString, QString>> _filterRenames;
    QMap<QString, QMap<QString, QString>> _groupRenames;
    QString _lastFilterName;
    QMap<QString, QMap<QString, QString>> _panelRenames;
    QMap<QString, QMap<QString, QMap<QString, QString>>> _inputPinRenames;
    QMap<QString, QMap<QString, QMap<QString, QString>>> _outputPinRenames;
    PluginConfigReader _pluginReader;
    int _pluginErrorsTaken = 0; // of the list reader's problems, already recorded
    QList<ElementBase*> _addedElements;
    unsigned _formatVersion = 0;
    const Poco::XML::Locator* _locator = nullptr;
    QVector<std::string> _markupStack;
    const Poco::XML::Attributes* _attributes = nullptr;
    std::list<XMLError> _errors;
    int _skipDepth = 0;
    bool _ignoreMissingFactories = false;
    bool _aborted = false;
    QString _documentName; // as refusals name it
};

} // namespace Bench
