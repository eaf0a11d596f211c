/*
 * Routes the SAX events of an XML document to callbacks registered by element name. read() opens a
 * file and passes it to parse(), which hands this object to parseUntrusted as the handler;
 * startElement() and endElement() then look up the callback for each element. Messages collect in
 * _errors, with a line taken from _locator on request.
 */
#include "Util/System/Xml/Deserializer.h"
#include "Util/System/Xml/UntrustedParse.h"

#include <Poco/FileStream.h>
#include <Poco/SAX/Locator.h>
#include <Poco/SAX/SAXException.h>

namespace Util
{
namespace System
{
namespace Xml
{

AbstractElementCallback::~AbstractElementCallback() = default;

Deserializer::Deserializer() = default;

Deserializer::~Deserializer() = default;

bool Deserializer::registerCallback(const std::string& name,
                                    const AbstractElementCallback& callback)
{
    // Frees the name first, so a second registration under it replaces the earlier callback.
    _callbacks.unregisterItem(name);
    std::unique_ptr<AbstractElementCallback> copy(callback.clone());
    // The key is free now, so the registration cannot be refused.
    _callbacks.registerItem(name, copy.get());
    // The registry owns the copy from here. Until the registration is done the unique_ptr holds
    // it, so an exception there does not leak it.
    copy.release();
    return true;
}

void Deserializer::setRootCallback(const RootCallback& callback)
{
    _rootCallback = callback.cloneImpl();
}

void Deserializer::read(const std::string& path)
{
    Poco::FileInputStream input(path);
    parse(input);
}

void Deserializer::parse(std::istream& input)
{
    parseUntrusted(input, *this, _locator);
}

void Deserializer::addError(const std::string& message, bool withLine)
{
    if (!withLine)
    {
        _errors.push_back(message);
        return;
    }
    // Without a locator the message ends in "Line: -1".
    const int line = _locator ? _locator->getLineNumber() : -1;
    _errors.push_back(message + " | Line: " + std::to_string(line));
}

void Deserializer::setDocumentLocator(const Poco::XML::Locator* locator)
{
    _locator = locator;
}

void Deserializer::startDocument()
{
    onStartDocument();
}

void Deserializer::endDocument()
{
    onEndDocument();
}

void Deserializer::startElement(const Poco::XML::XMLString&, const Poco::XML::XMLString&,
                                const Poco::XML::XMLString& qname,
                                const Poco::XML::Attributes& attributes)
{
    // The lookup uses the qualified name, prefix included: the element a:item needs a callback
    // registered as "a:item", not "item".
    auto it = _callbacks.findKey(qname);
    if (it != _callbacks.end())
        it->second->startElement(attributes);
    else
        onUnknownStartElement(qname, attributes);

    // The root callback runs after the root element's own callback, with the same attributes. The
    // flag is cleared before the call, so the elements below the root do not trigger it again.
    if (_rootPending)
    {
        _rootPending = false;
        if (_rootCallback)
            (*_rootCallback)(attributes);
    }
}

void Deserializer::endElement(const Poco::XML::XMLString&, const Poco::XML::XMLString&,
                              const Poco::XML::XMLString& qname)
{
    auto it = _callbacks.findKey(qname);
    if (it != _callbacks.end())
        it->second->endElement();
    else
        onUnknownEndElement(qname);
}

void Deserializer::warning(const Poco::XML::SAXException&) {}

void Deserializer::error(const Poco::XML::SAXException& e)
{
    // The text of a SAXParseException already carries its line and column, so no line is appended.
    addError(e.displayText(), false);
}

void Deserializer::fatalError(const Poco::XML::SAXException& e)
{
    onError(e, true);
}

Poco::XML::InputSource* Deserializer::resolveEntity(const Poco::XML::XMLString*,
                                                    const Poco::XML::XMLString&)
{
    return nullptr;
}

// By default an element without a callback is passed over and leaves no error.
void Deserializer::onUnknownStartElement(const std::string&, const Poco::XML::Attributes&) {}

void Deserializer::onUnknownEndElement(const std::string&) {}

} // namespace Xml
} // namespace System
} // namespace Util
