// Writes the element tree as XML: the whole project as a project file, or a
// list of elements as a snippet for the clipboard and drag and drop. Runs on
// the calling thread while flows may run: values that flow workers change
// are read under the lock of the property that holds them.
#pragma once

#include "Bench/EnumBinding.h"
#include "Bench/Export.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <iosfwd>
#include <memory>
#include <string>

namespace Poco
{
namespace XML
{
class Document;
class Element;
} // namespace XML
} // namespace Poco

namespace Bench
{

class ElementBase;
class ExportInputPinElement;
class ExportOutputPinElement;
class FilterElement;
class FilterGroupElement;
class FilterManagerElement;
class LinkElement;
class PanelElement;
class PinManagerElement;
class Project;
class SharedOutputPinElement;
class SlideElement;

class BENCH_CORE_API ProjectWriter
{
public:
    // The whole project, dated at the first write unless a date is forced.
    explicit ProjectWriter(const Project& project);

    // A non-empty list makes write produce a snippet of those elements.
    void setSnippetElements(const QList<ElementBase*>& elements);
    void forceSaveDate(const QDateTime& date);
    // After a write without a forced date: the time of that write.
    const QDateTime& getSaveDate() const { return _saveDate; }
    // After a write to a file: the SHA-256 of the bytes written (lower-case
    // hex), by which a saver tells later whether the file still holds them.
    const QString& getDigest() const { return _digest; }

    // All or nothing: the document is built and checked in memory, then
    // replaces the file in one step. On any failure the file stays as it
    // was. Poco::FileException family naming the path when the file cannot
    // be written.
    void write(const QString& path);
    // Streams the document, then checks the copy kept in memory:
    // Poco::DataFormatException "Invalid UTF-8 encoding: ..." when it does
    // not read back, by which time the stream holds the whole document.
    void write(std::ostream& out);

    // A value that is not valid UTF-8 raises Poco::DataFormatException
    // "Invalid UTF-8 encoding: ...", one holding a character XML cannot
    // carry raises Poco::DataFormatException "Invalid XML character ...".
    // Element-model and engine exceptions pass through; an element being
    // filled stays in the document as far as it got.
    void serialize(const Project& project, Poco::XML::Element& root);
    void serialize(const FilterManagerElement& flow, Poco::XML::Element& parent);
    void serialize(const FilterElement& block, Poco::XML::Element& parent);
    void serialize(const PanelElement& panel, Poco::XML::Element& parent);
    void serialize(const SlideElement& slide, Poco::XML::Element& parent);
    // A Group, or an EmbeddableGroup for a custom sensor flow.
    void serialize(const FilterGroupElement& group, Poco::XML::Element& parent);
    // With withBinding, a bound pin also names the inner pin it stands for.
    void serialize(const ExportOutputPinElement* pin, Poco::XML::Element& parent, bool withBinding);
    void serialize(const ExportInputPinElement* pin, Poco::XML::Element& parent, bool withBinding);
    void serializeProperties(const ElementBase& element, Poco::XML::Element& node);
    void serializePinManager(const PinManagerElement& element, Poco::XML::Element& node);
    void serializeScopedLink(const LinkElement& link, Poco::XML::Element& parent);
    void serializeCrossLink(const LinkElement& link, Poco::XML::Element& parent);
    void serializeSnippet(const QList<ElementBase*>& elements, Poco::XML::Element& node);

    // The buffer types of input pins as written: "fifo" 0, "lifo" 1.
    static const EnumBinding<std::string>& bufferTypes();

private:
    // What one outermost call has made: children not yet linked into their
    // parents, and the links of each scope. Poco's DOM walks a parent's
    // whole child list at every append, so children are linked in one pass
    // when the call ends, also when an exception leaves it.
    struct Pending;
    class Batch;
    friend class Batch;
    // Made by the parent's document now, linked in order when the call ends.
    Poco::XML::Element& appendChild(Poco::XML::Element& parent, const std::string& tag);

    // The document of the project or of the snippet, dated.
    void buildDocument(Poco::XML::Document& document);
    void serializeSharedPin(const SharedOutputPinElement& pin, Poco::XML::Element& parent);
    void serializeScopedLinks(const ElementBase& scope, Poco::XML::Element& node);
    void serializeLinks(Poco::XML::Element& root);
    void serializeLink(const LinkElement& link, Poco::XML::Element& parent);

    const Project& _project;
    QDateTime _saveDate;
    QString _digest;
    QList<ElementBase*> _snippetElements; // not owned
    std::shared_ptr<Pending> _pending;    // one call's, empty between calls
};

} // namespace Bench
