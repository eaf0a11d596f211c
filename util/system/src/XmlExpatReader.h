// A SAX parse of one whole document held in memory, done by expat in a
// single call: fed in pieces, expat 2.5 re-scans an unfinished token on
// every piece, so one long attribute costs quadratic time. It speaks to the
// handler as Poco's SAXParser does (same events, same texts in the
// exceptions, same locator), but nothing outside the document is ever
// read: external entities are refused and parameter entities never parsed.
#pragma once

#include "XmlLazyAttributes.h"

#include <Poco/SAX/Locator.h>

// Debian's expat is built with DTD support; its header declares the entity
// amplification limits only when told so.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include <cstddef>
#include <exception>
#include <string>

namespace Poco
{
namespace XML
{
class DefaultHandler;
} // namespace XML
} // namespace Poco

namespace Util
{
namespace System
{
namespace Xml
{
namespace Private
{

class ExpatReader : public Poco::XML::Locator
{
public:
    // Entity expansion beyond activationThreshold bytes may not make the
    // document more than maximumAmplification times bigger.
    ExpatReader(Poco::XML::DefaultHandler& handler, float maximumAmplification,
                unsigned long long activationThreshold);
    ~ExpatReader() override;
    ExpatReader(const ExpatReader&) = delete;
    ExpatReader& operator=(const ExpatReader&) = delete;

    // Hands the handler this reader as its locator, then the events of
    // document; raises what the handler raised, or the parse error.
    void parse(const std::string& document);
    // The same for a document read straight into the parser's own buffer,
    // which spares a copy of it: getBuffer gives room for size bytes, and
    // parseBuffer parses the first length of them; with more to come,
    // parse(rest) follows with the rest.
    char* getBuffer(std::size_t size);
    void parseBuffer(std::size_t length, bool isFinal);

    Poco::XML::XMLString getPublicId() const override;
    Poco::XML::XMLString getSystemId() const override;
    int getLineNumber() const override;
    int getColumnNumber() const override;

private:
    static void XMLCALL onStartElement(void* self, const XML_Char* name, const XML_Char** atts);
    static void XMLCALL onEndElement(void* self, const XML_Char* name);
    static void XMLCALL onCharacters(void* self, const XML_Char* text, int length);
    static void XMLCALL onProcessingInstruction(void* self, const XML_Char* target,
                                                const XML_Char* data);
    static void XMLCALL onStartNamespace(void* self, const XML_Char* prefix, const XML_Char* uri);
    static void XMLCALL onEndNamespace(void* self, const XML_Char* prefix);
    static void XMLCALL onSkippedEntity(void* self, const XML_Char* name, int isParameterEntity);
    static int XMLCALL onExternalEntity(XML_Parser parser, const XML_Char* context,
                                        const XML_Char* base, const XML_Char* systemId,
                                        const XML_Char* publicId);
    static int XMLCALL onUnknownEncoding(void* self, const XML_Char* name, XML_Encoding* info);
    static int XMLCALL convertCharacter(void* encoding, const char* bytes);

    // Runs one handler call; an exception stops the parser and is kept for
    // parse() to raise, since it may not unwind through expat's C code.
    template <typename Call> static void deliver(void* self, Call call);

    void reportError(XML_Error code);
    // Checks the outcome of one call of expat; the end of the document
    // once final.
    void finishCall(XML_Status status, bool isFinal);
    void beginDocument();
    bool _begun = false;

    Poco::XML::DefaultHandler& _handler;
    XML_Parser _parser;
    LazyNamespacePrefixes _namespaces;
    std::exception_ptr _pending;
};

} // namespace Private
} // namespace Xml
} // namespace System
} // namespace Util
