#include "Util/System/Xml/UntrustedParse.h"

#include <Poco/Exception.h>
#include <Poco/SAX/Attributes.h>
#include <Poco/SAX/DefaultHandler.h>
#include <Poco/SAX/Locator.h>
#include <Poco/XML/XMLException.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using Util::System::Xml::parseUntrusted;

namespace
{

// Keeps the elements it sees with their attribute values, and raises on
// elements named Raise as a block's reader may.
class Recorder : public Poco::XML::DefaultHandler
{
public:
    void setDocumentLocator(const Poco::XML::Locator* locator) override { _locator = locator; }
    void startElement(const Poco::XML::XMLString&, const Poco::XML::XMLString&,
                      const Poco::XML::XMLString& qname,
                      const Poco::XML::Attributes& attributes) override
    {
        std::string event = qname + "@" + std::to_string(_locator->getLineNumber());
        for (int i = 0; i < attributes.getLength(); ++i)
            event += " " + attributes.getQName(i) + "=" + attributes.getValue(i);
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
    std::string value(3 * 1024 * 1024 + 17, 'x');
    value[4095] = 'y';
    value.back() = 'z';
    const auto events = parse("<Project\n a=\"" + value + "\"><Slide/></Project>",
                              Util::System::Xml::MaximumUntrustedSize);
    EXPECT_EQ(events, (std::vector<std::string>{"Project@1 a=" + value, "Slide@2", "/Slide",
                                                "/Project", "end"}));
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
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"a@1", "Raise@2"}));
}

} // namespace
