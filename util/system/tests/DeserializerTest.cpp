/*
 * Checks how Deserializer turns an XML document into callbacks and a list of errors. A recording
 * subclass writes its callbacks and the hooks for unknown elements into one event list, so a
 * comparison covers order as well as content, while character data is gathered apart. Errors and
 * the once-only root callback carry over from one document to the next on the same reader, so a
 * test that needs a fresh start creates a new reader.
 */
#include "Util/System/Xml/Deserializer.h"

#include "TestSupport.h"

#include <Poco/Exception.h>
#include <Poco/SAX/Attributes.h>
#include <Poco/SAX/SAXException.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using Util::System::Xml::Deserializer;
using Util::System::Xml::ElementCallback;

namespace
{

// Records what reaches it, including text the base ignores, so that any
// expansion of an entity would show.
class RecordingReader : public Deserializer
{
public:
    RecordingReader()
    {
        // "Block" has a start and an end callback, "Leak" only a start, so the end of a Leak
        // element leaves no event.
        registerCallback("Block", ElementCallback<RecordingReader>(this, &RecordingReader::onBlock,
                                                                   &RecordingReader::onBlockEnd));
        registerCallback("Leak", ElementCallback<RecordingReader>(this, &RecordingReader::onLeak));
        setRootCallback(RootCallback(this, &RecordingReader::onRoot));
    }

    void parseText(const std::string& xml)
    {
        std::istringstream input(xml);
        parse(input);
    }

    void characters(const Poco::XML::XMLChar ch[], int start, int length) override
    {
        // SAX passes a piece of a buffer with no terminator and may split one text over several
        // calls, so exactly length characters are appended each time.
        text.append(ch + start, length);
    }

    void onBlock(const Poco::XML::Attributes& attributes)
    {
        events.push_back("start Block " + attributes.getValue("name"));
        // Raised on each Block, so that the error list shows which line the parser had reached
        // during the callback.
        addError("block seen", true);
    }
    void onBlockEnd() { events.push_back("end Block"); }
    void onLeak(const Poco::XML::Attributes&) { events.push_back("Leak"); }
    void onRoot(const Poco::XML::Attributes& attributes)
    {
        events.push_back("root " + attributes.getValue("version"));
    }

    std::vector<std::string> events;
    std::string text;

protected:
    void onUnknownStartElement(const std::string& name, const Poco::XML::Attributes&) override
    {
        events.push_back("unknown " + name);
    }
    void onUnknownEndElement(const std::string& name) override
    {
        events.push_back("unknown end " + name);
    }
    void onError(const Poco::XML::SAXException& e, bool fatal) override
    {
        // Only records: the exceptions the tests expect from malformed input come out of parse
        // itself.
        addError(std::string(fatal ? "fatal: " : "") + e.message(), true);
    }
};

TEST(DeserializerTest, DispatchesElementsAndRunsTheRootCallbackOnce)
{
    RecordingReader reader;
    reader.parseText("<Flow version=\"1\">\n"
                     "  <Block name=\"a\"/>\n"
                     "  <x:Block xmlns:x=\"urn:x\" name=\"b\"/>\n"
                     "</Flow>");
    // The root callback gets the first element's attributes and runs after that element's own
    // handler, so "root 1" follows "unknown Flow". Names match with their prefix: x:Block goes to
    // the unknown hooks although "Block" is registered.
    EXPECT_EQ(reader.events, (std::vector<std::string>{"unknown Flow", "root 1", "start Block a",
                                                       "end Block", "unknown x:Block",
                                                       "unknown end x:Block", "unknown end Flow"}));

    // A second document neither resets the errors nor runs the root callback again.
    reader.events.clear();
    reader.parseText("<Block name=\"c\" version=\"2\"/>");
    // A second run of the root callback would show up here as "root 2".
    EXPECT_EQ(reader.events, (std::vector<std::string>{"start Block c", "end Block"}));
    EXPECT_EQ(reader.getErrors(),
              (std::vector<std::string>{"block seen | Line: 2", "block seen | Line: 1"}));
}

TEST(DeserializerTest, ReregisteringANameReplacesItsCallback)
{
    RecordingReader reader;
    reader.registerCallback(
        "Block", ElementCallback<RecordingReader>(&reader, &RecordingReader::onLeak, nullptr));
    reader.parseText("<Block name=\"a\"/>");
    // The new registration replaces the end callback as well, so no "end Block" appears. "root "
    // ends in a blank because a missing attribute reads as an empty string.
    EXPECT_EQ(reader.events, (std::vector<std::string>{"Leak", "root "}));
}

TEST(DeserializerTest, ErrorsCarryTheLineWhenAsked)
{
    RecordingReader reader;
    reader.addError("early", true);
    reader.addError("plain", false);
    // The parser reports malformed XML through the error handler, then throws.
    EXPECT_THROW(reader.parseText("<Flow>\n\n<Block name=\"a\">\n</Flow>"),
                 Poco::XML::SAXParseException);
    // A fatal report goes to the reader's own handler. The parser and its
    // locator are gone once parse returns, so no line is known any more.
    reader.fatalError(Poco::XML::SAXParseException("broken", "", "", 7, 1));
    // The "early" entry has line -1 because no parse had begun. The tag mismatch has neither the
    // "fatal: " prefix nor a line suffix, so it was not added by this reader's onError; the last
    // entry was.
    EXPECT_EQ(reader.getErrors(),
              (std::vector<std::string>{"early | Line: -1", "plain", "block seen | Line: 3",
                                        "SAXParseException: Tag mismatch in line 4 column 2",
                                        "fatal: broken in line 7 column 1 | Line: -1"}));
}

TEST(DeserializerTest, ReadingAMissingFileRaisesTheFileError)
{
    TestSupport::TempDir dir;
    RecordingReader reader;
    EXPECT_THROW(reader.read(dir.file("missing.xml")), Poco::FileNotFoundException);

    // The same reader is used after the failed read, and its first event comes from this file, so
    // the failure left no event behind.
    reader.read(dir.write("flow.xml", "<Block name=\"f\"/>"));
    EXPECT_EQ(reader.events.front(), "start Block f");
}

// Documents come from users and the network: nothing they point to is read.
TEST(DeserializerTest, NeverLoadsExternalEntitiesOrDtds)
{
    TestSupport::TempDir dir;
    const std::string secret = "SECRET-CONTENT";
    // A double trap: if the entity were expanded, the element would add a "Leak" event and the
    // words after it would land in the reader's text.
    const std::string entityFile = dir.write("entity.xml", "<Leak/>" + secret);
    const std::string dtdFile = dir.write("external.dtd", "<!ENTITY fromDtd \"" + secret + "\">\n");

    struct Case
    {
        std::string document;
        bool refused; // an external entity in content fails the parse; an unread DTD does not
    };
    // An entity is tried by file URL and by plain path, and a DTD as the external subset and
    // through a parameter entity.
    const std::vector<Case> cases = {
        {"<!DOCTYPE Flow [<!ENTITY ext SYSTEM \"file://" + entityFile + "\">]>\n<Flow>&ext;</Flow>",
         true},
        {"<!DOCTYPE Flow [<!ENTITY ext SYSTEM \"" + entityFile + "\">]>\n<Flow>&ext;</Flow>", true},
        {"<!DOCTYPE Flow SYSTEM \"" + dtdFile + "\">\n<Flow>&fromDtd;</Flow>", false},
        {"<!DOCTYPE Flow [<!ENTITY % dtd SYSTEM \"" + dtdFile +
             "\"> %dtd;]>\n<Flow>&fromDtd;</Flow>",
         false},
    };
    for (const Case& c : cases)
    {
        RecordingReader reader;
        bool refused = false;
        try
        {
            reader.parseText(c.document);
        }
        catch (const Poco::XML::SAXParseException& e)
        {
            refused = true;
            // The reason is checked too, so that an unrelated syntax error does not pass for a
            // refusal.
            EXPECT_NE(e.message().find("external entity"), std::string::npos) << e.message();
        }
        EXPECT_EQ(refused, c.refused) << c.document;
        // Checked after a refusal as well, since a parser may deliver content before it fails.
        EXPECT_EQ(reader.text.find(secret), std::string::npos) << c.document;
        EXPECT_EQ(std::count(reader.events.begin(), reader.events.end(), "Leak"), 0) << c.document;
    }
}

} // namespace
