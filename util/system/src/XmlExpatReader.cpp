/*
 * Drives expat over an XML document and passes what it finds to a Poco SAX handler. The
 * constructor sets the C callbacks; they run inside parse() or parseBuffer() and reach the handler
 * through deliver(), which holds back exceptions until expat has returned. finishCall() then
 * raises the kept exception or the parse error, or ends the document after the final piece. The
 * object is also the handler's locator, so positions come from the live parser. One reader serves
 * one document.
 */
#include "XmlExpatReader.h"

#include <Poco/SAX/DefaultHandler.h>
#include <Poco/SAX/SAXException.h>
#include <Poco/TextEncoding.h>
#include <Poco/XML/XMLException.h>

#include <climits>
#include <cstring>

namespace Util
{
namespace System
{
namespace Xml
{
namespace Private
{
namespace
{

// The texts Poco's parser gives each expat error, by error code, so that
// what users and callers see does not change.
const char* const ErrorTexts[] = {
    nullptr,
    "No memory",
    "Syntax error",
    "No element found",
    "Invalid token",
    "Unclosed token",
    "Partial character",
    "Tag mismatch",
    "Duplicate attribute",
    "Junk after document element",
    "Illegal parameter entity reference",
    "Undefined entity",
    "Recursive entity reference",
    "Asynchronous entity",
    "Reference to invalid character number",
    "Reference to binary entity",
    "Reference to external entity in attribute",
    "XML processing instruction not at start of external entity",
    "Unknown encoding",
    "Encoding specified in XML declaration is incorrect",
    "Unclosed CDATA section",
    "Error in processing external entity reference",
    "Document is not standalone",
    "Unexpected parser state - please send a bug report",
    "Entity declared in parameter entity",
    "Requested feature requires XML_DTD support in Expat",
    "Cannot change setting once parsing has begun",
    "Unbound prefix",
    "Must not undeclare prefix",
    "Incomplete markup in parameter entity",
    "XML declaration not well-formed",
    "Text declaration not well-formed",
    "Illegal character(s) in public identifier",
    "Parser suspended",
    "Parser not suspended",
    "Parsing aborted",
    "Parsing finished",
    "Cannot suspend in external parameter entity",
    "Reserved prefix 'xml' must not be undeclared or bound to another namespace name",
    "Reserved prefix 'xmlns' must not be declared or undeclared",
    "Prefix must not be bound to one of the reserved namespace names",
    "Invalid argument",
    "Internal error: a successful prior call to function XML_GetBuffer is required",
    "Limit on input amplification factor (from DTD and entities) breached",
};

const Poco::XML::XMLString NoText;

// expat passes null for the prefix of a default namespace and for the URI of an undeclared one; a
// string must not be built from null, so both become empty text.
Poco::XML::XMLString textOrNothing(const XML_Char* text)
{
    return text ? Poco::XML::XMLString(text) : NoText;
}

} // namespace

ExpatReader::ExpatReader(Poco::XML::DefaultHandler& handler, float maximumAmplification,
                         unsigned long long activationThreshold)
    : _handler(handler), _parser(XML_ParserCreateNS(nullptr, '\t'))
{
    if (!_parser)
        throw Poco::XML::XMLException("Cannot create Expat parser");
    // This pointer comes back as self in the handlers, where deliver() casts it to the reader.
    XML_SetUserData(_parser, this);
    // Adds the prefix to each name that has one: p:a with p bound to urn:x arrives as urn:x, a and
    // p joined by tabs. Without it the qualified name could not be rebuilt for the handler.
    XML_SetReturnNSTriplet(_parser, 1);
    XML_SetNamespaceDeclHandler(_parser, onStartNamespace, onEndNamespace);
    XML_SetElementHandler(_parser, onStartElement, onEndElement);
    XML_SetCharacterDataHandler(_parser, onCharacters);
    XML_SetProcessingInstructionHandler(_parser, onProcessingInstruction);
    XML_SetSkippedEntityHandler(_parser, onSkippedEntity);
    XML_SetExternalEntityRefHandler(_parser, onExternalEntity);
    // With an external DTD left unread, an entity that it might declare is reported to
    // onSkippedEntity instead of failing as undefined, unless the document says it is standalone.
    XML_SetParamEntityParsing(_parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetUnknownEncodingHandler(_parser, onUnknownEncoding, this);
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(_parser, maximumAmplification);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(_parser, activationThreshold);
}

ExpatReader::~ExpatReader()
{
    XML_ParserFree(_parser);
}

void ExpatReader::beginDocument()
{
    // A document may come as parseBuffer() with isFinal false and then parse() with the rest; the
    // flag keeps startDocument to one call over both. The locator is set first, so the handler can
    // use it from startDocument on.
    if (_begun)
        return;
    _begun = true;
    _handler.setDocumentLocator(this);
    _handler.startDocument();
}

void ExpatReader::finishCall(XML_Status status, bool isFinal)
{
    // Must come before the status check: a handler's exception stops the parser, which then fails
    // with "Parsing aborted", and that error would hide the real cause.
    if (_pending)
        std::rethrow_exception(_pending);
    if (status != XML_STATUS_OK)
        reportError(XML_GetErrorCode(_parser));
    // Reached only when expat accepted the input, so a failed parse ends without endDocument.
    if (isFinal)
        _handler.endDocument();
}

void ExpatReader::parse(const std::string& document)
{
    // expat takes the length as an int, so a larger size would be cut by the cast below.
    if (document.size() > static_cast<std::size_t>(INT_MAX))
        throw Poco::XML::XMLException("Document too large");
    beginDocument();
    finishCall(XML_Parse(_parser, document.data(), static_cast<int>(document.size()), XML_TRUE),
               true);
}

// The room belongs to the parser and serves the next parseBuffer() call; fill it before that call
// and do not free it.
char* ExpatReader::getBuffer(std::size_t size)
{
    if (size > static_cast<std::size_t>(INT_MAX))
        throw Poco::XML::XMLException("Document too large");
    void* buffer = XML_GetBuffer(_parser, static_cast<int>(size));
    if (!buffer)
        throw Poco::XML::XMLException(ErrorTexts[XML_ERROR_NO_MEMORY]);
    return static_cast<char*>(buffer);
}

void ExpatReader::parseBuffer(std::size_t length, bool isFinal)
{
    beginDocument();
    // length may be smaller than the size asked of getBuffer(), as after a short read, but not
    // larger.
    finishCall(XML_ParseBuffer(_parser, static_cast<int>(length), isFinal ? XML_TRUE : XML_FALSE),
               isFinal);
}

// As Poco's parser: a SAX error goes to error(), anything else to
// fatalError(), and either is raised afterwards.
void ExpatReader::reportError(XML_Error code)
{
    const auto index = static_cast<std::size_t>(code);
    try
    {
        if (code == XML_ERROR_NO_MEMORY)
            throw Poco::XML::XMLException(ErrorTexts[index]);
        // Index 0 has no text, and an expat newer than the table may return a code past its end.
        // The table has 44 entries, so code 43 still finds its text and code 44 gets the general
        // one.
        if (index == 0 || index >= sizeof(ErrorTexts) / sizeof(ErrorTexts[0]))
            throw Poco::XML::XMLException("Unknown Expat error code");
        // The exception takes its position from this locator while the parser still stands at the
        // error: code 7 gives "Tag mismatch" with that line and column.
        throw Poco::XML::SAXParseException(ErrorTexts[index], *this);
    }
    catch (const Poco::XML::SAXException& e)
    {
        _handler.error(e);
        // Raises the parse error after the handler has seen it. If error() itself throws, its
        // exception reaches the caller in place of this one.
        throw;
    }
    catch (const Poco::Exception& e)
    {
        // The handler gets a wrapper with the position, but the caller gets the original
        // exception.
        _handler.fatalError(Poco::XML::SAXParseException("Fatal error", *this, e));
        throw;
    }
}

Poco::XML::XMLString ExpatReader::getPublicId() const
{
    // The document comes from memory, so it has no identifier to report.
    return NoText;
}

Poco::XML::XMLString ExpatReader::getSystemId() const
{
    return NoText;
}

int ExpatReader::getLineNumber() const
{
    // During an event this is where the event begins; after a failure, where the error was found.
    return static_cast<int>(XML_GetCurrentLineNumber(_parser));
}

int ExpatReader::getColumnNumber() const
{
    // expat counts columns from 0, though lines from 1.
    return static_cast<int>(XML_GetCurrentColumnNumber(_parser));
}

template <typename Call> void ExpatReader::deliver(void* self, Call call)
{
    auto* reader = static_cast<ExpatReader*>(self);
    // expat may still deliver an event or two after being stopped.
    if (reader->_pending)
        return;
    try
    {
        call(*reader);
    }
    catch (...)
    {
        reader->_pending = std::current_exception();
        // XML_FALSE makes the stop final rather than a suspension, so the running parse call
        // returns an error and finishCall() raises the kept exception.
        XML_StopParser(reader->_parser, XML_FALSE);
    }
}

void XMLCALL ExpatReader::onStartElement(void* self, const XML_Char* name, const XML_Char** atts)
{
    deliver(self,
            [&](ExpatReader& reader)
            {
                // Gives an XMLException the current position. SAXException derives from
                // XMLException, so one thrown by the handler is also replaced, keeping its
                // message; other exceptions pass through unchanged to deliver().
                try
                {
                    reader._namespaces.startElement(
                        name, atts, XML_GetSpecifiedAttributeCount(reader._parser) / 2,
                        &reader._handler);
                }
                catch (const Poco::XML::XMLException& e)
                {
                    throw Poco::XML::SAXParseException(e.message(), reader);
                }
            });
}

void XMLCALL ExpatReader::onEndElement(void* self, const XML_Char* name)
{
    deliver(self,
            [&](ExpatReader& reader)
            {
                try
                {
                    reader._namespaces.endElement(name, &reader._handler);
                }
                catch (const Poco::XML::XMLException& e)
                {
                    throw Poco::XML::SAXParseException(e.message(), reader);
                }
            });
}

void XMLCALL ExpatReader::onCharacters(void* self, const XML_Char* text, int length)
{
    // text has no terminating null, so length alone bounds it, and expat may deliver one run of
    // text in several calls.
    deliver(self, [&](ExpatReader& reader) { reader._handler.characters(text, 0, length); });
}

void XMLCALL ExpatReader::onProcessingInstruction(void* self, const XML_Char* target,
                                                  const XML_Char* data)
{
    deliver(self,
            [&](ExpatReader& reader) { reader._handler.processingInstruction(target, data); });
}

void XMLCALL ExpatReader::onStartNamespace(void* self, const XML_Char* prefix, const XML_Char* uri)
{
    deliver(self, [&](ExpatReader& reader)
            { reader._handler.startPrefixMapping(textOrNothing(prefix), textOrNothing(uri)); });
}

void XMLCALL ExpatReader::onEndNamespace(void* self, const XML_Char* prefix)
{
    deliver(self,
            [&](ExpatReader& reader) { reader._handler.endPrefixMapping(textOrNothing(prefix)); });
}

void XMLCALL ExpatReader::onSkippedEntity(void* self, const XML_Char* name, int)
{
    deliver(self, [&](ExpatReader& reader) { reader._handler.skippedEntity(name); });
}

// Nothing outside the document is read: a reference to an external entity
// fails the parse.
int XMLCALL ExpatReader::onExternalEntity(XML_Parser, const XML_Char*, const XML_Char*,
                                          const XML_Char*, const XML_Char*)
{
    // This status makes expat stop with "Error in processing external entity reference", which
    // finishCall() passes to reportError().
    return XML_STATUS_ERROR;
}

// Single-byte encodings expat lacks (windows-1252 and the like) come from
// Poco's registry, as they did with Poco's parser.
int XMLCALL ExpatReader::onUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info)
{
    Poco::TextEncoding::Ptr encoding = Poco::TextEncoding::find(name);
    // Refusing the name ends the parse with "Unknown encoding".
    if (!encoding)
        return XML_STATUS_ERROR;
    const Poco::TextEncoding::CharacterMap& map = encoding->characterMap();
    // Both maps have 256 ints and the same meaning: a code point, -1 for an invalid byte, or -n
    // for the first byte of an n-byte sequence. In windows-1252, byte 0x80 maps to 0x20AC, the
    // euro sign.
    std::memcpy(info->map, map, sizeof(info->map));
    // The registry keeps the encoding alive for the whole program.
    info->data = encoding.get();
    // expat calls this for sequences of several bytes; a single-byte encoding is served by the map
    // alone.
    info->convert = convertCharacter;
    info->release = nullptr;
    return XML_STATUS_OK;
}

int XMLCALL ExpatReader::convertCharacter(void* encoding, const char* bytes)
{
    // encoding is the pointer stored in info->data by onUnknownEncoding().
    return static_cast<Poco::TextEncoding*>(encoding)->convert(
        reinterpret_cast<const unsigned char*>(bytes));
}

} // namespace Private
} // namespace Xml
} // namespace System
} // namespace Util
