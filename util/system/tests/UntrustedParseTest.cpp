/*
 * Checks that parseUntrusted delivers a document's SAX events to a handler in full, refuses a
 * document over a byte bound and lets a handler's exception end the parse. The handlers turn the
 * callbacks into lists of strings, so a whole parse is compared in one step, either with a
 * spelled-out list or with what Poco's SAXParser gives for the same text. Streams that can seek,
 * that cannot, and that read bytes in place must agree. Where a locator is checked after a call it
 * must be null, whether the parse returned or threw.
 */
#include "Util/System/Xml/UntrustedParse.h"
#include "Util/System/ByteRangeStream.h"

#include <Poco/Exception.h>
#include <Poco/SAX/Attributes.h>
#include <Poco/SAX/DefaultHandler.h>
#include <Poco/SAX/Locator.h>
#include <Poco/SAX/SAXParser.h>
#include <Poco/XML/XMLException.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

using Util::System::Xml::parseUntrusted;

namespace
{

// Keeps the elements it sees with their attribute values, and raises on
// elements named Raise as a block's reader may.
class Recorder : public Poco::XML::DefaultHandler
{
public:
    // Only borrows the pointer; startElement uses it unchecked, so the locator must arrive before
    // the first element.
    void setDocumentLocator(const Poco::XML::Locator* locator) override { _locator = locator; }
    void startElement(const Poco::XML::XMLString&, const Poco::XML::XMLString&,
                      const Poco::XML::XMLString& qname,
                      const Poco::XML::Attributes& attributes) override
    {
        std::string event = qname + "@" + std::to_string(_locator->getLineNumber());
        for (int i = 0; i < attributes.getLength(); ++i)
            event += " " + attributes.getQName(i) + "=" + attributes.getValue(i);
        // Recorded before the throw below, so an element that raises still appears in the list.
        events.push_back(event);
        if (qname == "Raise")
            throw Poco::RuntimeException("reader refused");
    }
    void endElement(const Poco::XML::XMLString&, const Poco::XML::XMLString&,
                    const Poco::XML::XMLString& qname) override
    {
        events.push_back("/" + qname);
    }
    void endDocument() override { events.push_back("end"); }

    std::vector<std::string> events;

private:
    const Poco::XML::Locator* _locator = nullptr;
};

// Parses the document from its first byte and returns the recorded events. A refusal leaves as an
// exception, past the locator check, so a test that expects one catches it itself.
std::vector<std::string> parse(const std::string& document, std::size_t maximumSize)
{
    Recorder recorder;
    const Poco::XML::Locator* locator = nullptr;
    std::istringstream input(document);
    parseUntrusted(input, recorder, locator, maximumSize);
    EXPECT_EQ(locator, nullptr);
    return recorder.events;
}

TEST(UntrustedParseTest, DocumentsAtMostTheBoundAreReadAndLargerOnesRefused)
{
    // Ten bytes long: a bound of 10 accepts it and a bound of 9 must refuse it, with the bound,
    // not the document's size, in the message.
    const std::string document = "<a v=\"1\"/>";
    EXPECT_EQ(parse(document, document.size()), (std::vector<std::string>{"a@1 v=1", "/a", "end"}));
    try
    {
        parse(document, document.size() - 1);
        FAIL() << "a document over the bound was read";
    }
    catch (const Poco::XML::XMLException& e)
    {
        EXPECT_EQ(e.message(), "Document larger than 9 bytes");
    }
}

// The value must arrive whole, however the parser reads the input.
TEST(UntrustedParseTest, LongAttributeArrivesWhole)
{
    // 3,145,745 characters. The marks at the 4096th and at the last one make a piece that is lost,
    // repeated or shifted show up among the equal ones.
    std::string value(3 * 1024 * 1024 + 17, 'x');
    value[4095] = 'y';
    value.back() = 'z';
    const auto events = parse("<Project\n a=\"" + value + "\"><Slide/></Project>",
                              Util::System::Xml::MaximumUntrustedSize);
    EXPECT_EQ(events, (std::vector<std::string>{"Project@1 a=" + value, "Slide@2", "/Slide",
                                                "/Project", "end"}));
}

// Everything a handler can ask of an element's attributes, in the order asked:
// each by index, then looked up by its names, then names that are absent.
class AttributeRecorder : public Poco::XML::DefaultHandler
{
public:
    void startElement(const Poco::XML::XMLString& uri, const Poco::XML::XMLString& localName,
                      const Poco::XML::XMLString& qname,
                      const Poco::XML::Attributes& attributes) override
    {
        events.push_back("<" + uri + "|" + localName + "|" + qname);
        // Goes from the last attribute to the first, so the answers cannot rely on being asked for
        // in document order.
        for (int i = attributes.getLength() - 1; i >= 0; --i)
        {
            // Held by reference through the lookups below, so the name must stay valid while other
            // names and values are fetched.
            const std::string& q = attributes.getQName(i);
            events.push_back(attributes.getURI(i) + "|" + attributes.getLocalName(i) + "|" + q +
                             "|" + attributes.getType(i) + "=" + attributes.getValue(i));
            events.push_back(std::to_string(attributes.getIndex(q)) + " " +
                             std::to_string(attributes.getIndex(attributes.getURI(i),
                                                                attributes.getLocalName(i))) +
                             " " + attributes.getValue(q) + " " +
                             attributes.getValue(attributes.getURI(i), attributes.getLocalName(i)) +
                             " " + attributes.getType(q));
        }
        // None of the test's documents has these names, and elements without attributes are asked
        // too. What a miss returns is taken from Poco's parser, not spelled out here.
        events.push_back("absent " + std::to_string(attributes.getIndex("absent")) + " [" +
                         attributes.getValue("absent") + "] [" + attributes.getValue("u", "x") +
                         "] " + attributes.getType("absent") + " " + attributes.getType("u", "x"));
    }
    void endElement(const Poco::XML::XMLString& uri, const Poco::XML::XMLString& localName,
                    const Poco::XML::XMLString& qname) override
    {
        events.push_back(">" + uri + "|" + localName + "|" + qname);
    }

    std::vector<std::string> events;
};

// Values are copied out of the parser only when asked; what a handler gets is
// what Poco's own parser gives, names, namespaces and values alike.
TEST(UntrustedParseTest, AttributesAreThoseOfPocosParser)
{
    // In turn: no attributes; an empty value; a default and a prefixed namespace with an escaped
    // ampersand; then values of different number and length, followed by an element with none, so
    // that anything left over from the element before would show.
    const char* const documents[] = {
        "<a/>",
        "<a v=\"1\" w=\"\"/>",
        "<a xmlns=\"urn:d\" xmlns:p=\"urn:p\" p:v=\"x&amp;y\" v=\"2\"><p:b p:w=\"3\"/></a>",
        "<a v=\"first\"><b v=\"second &#233;\" long=\"0123456789012345678901234567890123\"/>"
        "<c/></a>",
    };
    for (const char* document : documents)
    {
        SCOPED_TRACE(document);
        AttributeRecorder expected;
        Poco::XML::SAXParser parser;
        // Both features affect the names the parser reports, so the reference run needs them set
        // before it parses.
        parser.setFeature(Poco::XML::XMLReader::FEATURE_NAMESPACES, true);
        parser.setFeature(Poco::XML::XMLReader::FEATURE_NAMESPACE_PREFIXES, true);
        parser.setContentHandler(&expected);
        parser.parseString(document);

        AttributeRecorder recorded;
        const Poco::XML::Locator* locator = nullptr;
        std::istringstream input(document);
        parseUntrusted(input, recorded, locator);
        EXPECT_EQ(recorded.events, expected.events);
    }
}

// A buffer over a text that cannot tell positions, as a pipe.
class UnseekableBuffer : public std::stringbuf
{
public:
    explicit UnseekableBuffer(const std::string& text) : std::stringbuf(text) {}

protected:
    // A stream's tellg and seekg end up in these two functions. A position of -1 is how a buffer
    // reports failure, so the size cannot be found by seeking to the end.
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override
    {
        return pos_type(off_type(-1));
    }
    pos_type seekpos(pos_type, std::ios_base::openmode) override { return pos_type(off_type(-1)); }
};

// The document from where the stream stands, whether the stream can tell its
// size or not, and over bytes read in place; the bound counts only those bytes.
TEST(UntrustedParseTest, TheDocumentIsWhatFollowsInAnyStream)
{
    // Not XML, so a parse that went back to the start of the stream would fail. Its 7 bytes must
    // not count either: a text of 24 bytes passes with a bound of 17.
    const std::string prefix = "ignored";
    const std::string document = "<a v=\"1\"><b/></a>";
    const std::vector<std::string> expected{"a@1 v=1", "b@1", "/b", "/a", "end"};
    enum class Kind
    {
        Seekable,
        InPlace,
        Unseekable
    };
    const std::pair<Kind, const char*> kinds[] = {{Kind::Seekable, "seekable"},
                                                  {Kind::InPlace, "in place"},
                                                  {Kind::Unseekable, "unseekable"}};
    for (const auto& [kind, kindName] : kinds)
        for (const bool afterPrefix : {false, true})
        {
            SCOPED_TRACE(std::string(kindName) + (afterPrefix ? ", after a prefix" : ""));
            const std::string text = (afterPrefix ? prefix : "") + document;
            for (const std::size_t bound : {document.size(), document.size() - 1})
            {
                // Built afresh for each bound, since a parse uses up its input. The in-place
                // stream reads from text, which outlives it here.
                UnseekableBuffer unseekable(text);
                std::istringstream seekableInput(text);
                std::istream unseekableInput(&unseekable);
                Util::System::ByteRangeStream inPlaceInput(text.data(), text.size());
                std::istream& input = kind == Kind::Seekable
                                          ? static_cast<std::istream&>(seekableInput)
                                      : kind == Kind::InPlace ? inPlaceInput
                                                              : unseekableInput;
                if (afterPrefix)
                    input.ignore(static_cast<std::streamsize>(prefix.size()));
                Recorder recorder;
                const Poco::XML::Locator* locator = nullptr;
                if (bound == document.size())
                {
                    parseUntrusted(input, recorder, locator, bound);
                    EXPECT_EQ(recorder.events, expected);
                }
                else
                    EXPECT_THROW(parseUntrusted(input, recorder, locator, bound),
                                 Poco::XML::XMLException);
                EXPECT_EQ(locator, nullptr);
            }
        }
}

// Seeking over bytes read in place, as a reader asking for the size does it:
// by offset from each end and by position, never outside the bytes.
TEST(UntrustedParseTest, BytesReadInPlaceSeekLikeAStringStream)
{
    const std::string text = "0123456789";
    struct Case
    {
        std::streamoff offset;
        std::ios_base::seekdir from;
        std::streamoff expected; // -1: refused, the position unchanged
    };
    // Each seek starts at position 3: two onwards gives 5, while four back would fall before the
    // start and is refused. From the end, -3 gives 7. Position 10, just past the last byte, is
    // allowed; 11 is not.
    const Case cases[] = {{0, std::ios::beg, 0},   {4, std::ios::beg, 4},   {10, std::ios::beg, 10},
                          {11, std::ios::beg, -1}, {-1, std::ios::beg, -1}, {0, std::ios::end, 10},
                          {-3, std::ios::end, 7},  {1, std::ios::end, -1},  {2, std::ios::cur, 5},
                          {-4, std::ios::cur, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.offset) + " from " + std::to_string(int(c.from)));
        Util::System::ByteRangeStream input(text.data(), text.size());
        std::istringstream reference(text);
        input.ignore(3);
        reference.ignore(3);
        input.seekg(c.offset, c.from);
        reference.seekg(c.offset, c.from);
        EXPECT_EQ(bool(input), bool(reference));
        // A refused seek sets the fail state, in which tellg gives -1 whatever the position, so
        // both streams are cleared before they are asked.
        input.clear();
        reference.clear();
        EXPECT_EQ(std::streamoff(input.tellg()), c.expected < 0 ? 3 : c.expected);
        EXPECT_EQ(std::streamoff(reference.tellg()), std::streamoff(input.tellg()));
        // Seeks by position instead of by offset; the byte read shows that the stream is still
        // usable after a refusal.
        input.seekg(std::streampos(1));
        EXPECT_EQ(input.get(), '1');
    }
}

// An empty document is a syntax error of the parser, whichever way it is read
// (the parser has no buffer of no bytes to read into).
TEST(UntrustedParseTest, AnEmptyDocumentIsReportedAlikeInAnyStream)
{
    std::vector<std::string> messages;
    for (const bool seekable : {true, false})
    {
        UnseekableBuffer unseekable("");
        std::istringstream seekableInput("");
        std::istream unseekableInput(&unseekable);
        std::istream& input =
            seekable ? static_cast<std::istream&>(seekableInput) : unseekableInput;
        Recorder recorder;
        const Poco::XML::Locator* locator = nullptr;
        try
        {
            parseUntrusted(input, recorder, locator);
            ADD_FAILURE() << "an empty document was accepted";
        }
        catch (const Poco::XML::XMLException& e)
        {
            // displayText holds the kind of exception as well as its message, so the comparison
            // below covers both.
            messages.push_back(e.displayText());
        }
    }
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], messages[1]);
    EXPECT_EQ(messages[0].find("No memory"), std::string::npos) << messages[0];
}

// What the handler raises reaches the caller as it was, and nothing after it
// is delivered.
TEST(UntrustedParseTest, HandlerExceptionEndsTheParseUnchanged)
{
    Recorder recorder;
    const Poco::XML::Locator* locator = nullptr;
    std::istringstream input("<a>\n<Raise/><b/></a>");
    EXPECT_THROW(parseUntrusted(input, recorder, locator), Poco::RuntimeException);
    EXPECT_EQ(locator, nullptr);
    // The start of Raise is the last entry: its own end, the element b and the end of the document
    // must not follow.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"a@1", "Raise@2"}));
}

} // namespace
