// Base of the XML readers: turns SAX events into callbacks registered per
// element name (qualified, prefix included) and collects error messages.
// External entities and DTDs are never loaded.
#pragma once

#include "Util/System/Export.h"
#include "Util/System/Functor.h"
#include "Util/System/Registry.h"
#include "Util/System/Xml/ElementCallback.h"

#include <Poco/SAX/DefaultHandler.h>

#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace Poco
{
namespace XML
{
class SAXException;
}
} // namespace Poco

namespace Util
{
namespace System
{
namespace Xml
{

class UTIL_SYSTEM_API Deserializer : public Poco::XML::DefaultHandler
{
public:
    using RootCallback = Functor<void, Seq<const Poco::XML::Attributes&>>;

    Deserializer();
    Deserializer(const Deserializer&) = delete;
    Deserializer& operator=(const Deserializer&) = delete;
    ~Deserializer() override;

    // Replaces any callback already registered under name with a copy of callback.
    bool registerCallback(const std::string& name, const AbstractElementCallback& callback);

    // Runs once, after the dispatch of the first element this object ever sees.
    void setRootCallback(const RootCallback& callback);

    // Raises the Poco file exception when the file cannot be opened.
    void read(const std::string& path);
    // The parser's exception for malformed XML reaches the caller.
    void parse(std::istream& input);

    // With withLine, " | Line: " and the current line (-1 without a locator) follow.
    void addError(const std::string& message, bool withLine);

    const std::vector<std::string>& getErrors() const { return _errors; }

    // SAX content handler
    void setDocumentLocator(const Poco::XML::Locator* locator) override;
    void startDocument() override;
    void endDocument() override;
    void startElement(const Poco::XML::XMLString& uri, const Poco::XML::XMLString& localName,
                      const Poco::XML::XMLString& qname,
                      const Poco::XML::Attributes& attributes) override;
    void endElement(const Poco::XML::XMLString& uri, const Poco::XML::XMLString& localName,
                    const Poco::XML::XMLString& qname) override;

    // SAX error handler
    void warning(const Poco::XML::SAXException& e) override;
    void error(const Poco::XML::SAXException& e) override;
    void fatalError(const Poco::XML::SAXException& e) override;

    // SAX entity resolver: never resolves anything.
    Poco::XML::InputSource* resolveEntity(const Poco::XML::XMLString* publicId,
                                          const Poco::XML::XMLString& systemId) override;

protected:
    virtual void onStartDocument() {}
    virtual void onEndDocument() {}
    virtual void onUnknownStartElement(const std::string& name,
                                       const Poco::XML::Attributes& attributes);
    virtual void onUnknownEndElement(const std::string& name);
    // A fatal parse error; the parser's exception is thrown after it returns.
    virtual void onError(const Poco::XML::SAXException& e, bool fatal) = 0;

private:
    std::unique_ptr<RootCallback::Impl> _rootCallback;
    Registry<std::string, AbstractElementCallback, 1, Poco::NullMutex> _callbacks;
    const Poco::XML::Locator* _locator = nullptr;
    std::vector<std::string> _errors;
    bool _rootPending = true;
};

} // namespace Xml
} // namespace System
} // namespace Util
