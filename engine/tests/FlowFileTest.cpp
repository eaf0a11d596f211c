// Writing the flow manager to a flow file and reading flow files back, with
// real flows, blocks, properties and links.
#include "FlowTestSupport.h"

#include "../../util/system/tests/TestSupport.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/FlowManagerReader.h"
#include "Weft/Core/FlowManagerWriter.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/DirectoryIterator.h>
#include <Poco/Exception.h>
#include <Poco/FileStream.h>
#include <Poco/SAX/SAXException.h>
#include <Poco/StreamCopier.h>
#include <Poco/XML/XMLException.h>
#include <gtest/gtest.h>

#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace FlowTest
{
namespace
{

using Errors = std::vector<std::string>;

// The documents below spell out these two strings as pluginName and pluginVersion. A change here
// without the same change there makes the exact factory lookup fail.
constexpr const char* FileComponent = "FileTest";
constexpr const char* FileVersion = "1.2.0-dev1";

// Has no input, so its element in TwoFlows carries a Property but no Input.
class Generator : public Filter
{
public:
    explicit Generator(const std::string& name) : Filter(name, true), out("out", this) {}

    // Static, so that add() can name the type before a block exists. The same string is the type
    // attribute in the documents.
    static const char* getTypeName() { return "Generator"; }
    const char* getType() const override { return getTypeName(); }
    void processData() override {}

    ValueProperty<int> rate{"rate", &properties()};
    OutputPin<double> out;
};

// Covers what a block can bring to a document: value properties of two types, a command, an input
// and an output. The processing does nothing, since these tests look at structure and not at data.
class Scale : public Filter
{
public:
    explicit Scale(const std::string& name) : Filter(name, true), in("in", this), out("out", this)
    {
        // TwoFlows shows this value as gain="1" on the block "view", whose gain the writing test
        // leaves alone.
        gain.set(1.0);
    }

    static const char* getTypeName() { return "Scale"; }
    const char* getType() const override { return getTypeName(); }
    void processData() override {}

    ValueProperty<double> gain{"gain", &properties()};
    ValueProperty<std::string> label{"label", &properties()};
    // Declared so that LeavesOutWhatIsNotSaved can look for the word "reset" in the written text
    // and not find it.
    CommandProperty reset{"reset", &properties()};
    InputPin<double> in;
    OutputPin<double> out;
};

// Shows the outputs of blocks inside it as its own.
class Group : public Filter
{
public:
    explicit Group(const std::string& name) : Filter(name, true) {}

    static const char* getTypeName() { return "Group"; }
    const char* getType() const override { return getTypeName(); }
    void processData() override {}

    // The pin stays a member of the block inside. Announcing it here lets the writer name the
    // group as the outFilter of a link whose real source is not saved.
    void expose(const AbstractOutputPin& pin) { notifyCreated(pin); }
};

// Opening a missing file throws, so a write that produced nothing fails the test instead of
// comparing as empty text.
std::string contentOf(const std::string& path)
{
    Poco::FileInputStream input(path);
    std::string text;
    Poco::StreamCopier::copyToString(input, text);
    return text;
}

class FlowFileTest : public FlowFixture
{
protected:
    // registerFileFactories() uses flowManager, so the base set-up runs first.
    void SetUp() override
    {
        FlowFixture::SetUp();
        registerFileFactories();
    }

    // An empty engine with the same block types, to read into.
    void freshFlowManager()
    {
        // Destroys the old flow manager before the new one is built. With the assignment alone
        // both would exist for a moment, and the old one would be destroyed after the new one had
        // published itself as the instance.
        flowManager.reset();
        flowManager = std::make_unique<FlowManager>();
        // Registrations went away with the old flow manager, so the factories of the base fixture
        // and the three of this one are registered again.
        for (AbstractFilterFactory* factory : factories())
            flowManager->getFilterFactory().registerFactory(*factory);
        registerFileFactories();
    }

    void registerFileFactories()
    {
        flowManager->getFilterFactory().registerFactory(_generatorFactory);
        flowManager->getFilterFactory().registerFactory(_scaleFactory);
        flowManager->getFilterFactory().registerFactory(_groupFactory);
    }

    // Creates the flow on first use, so the order of add() calls sets the order of flows and
    // blocks that tests compare. Exact demands the component and version given here. A block of
    // another type makes the cast throw std::bad_cast.
    template <class X> X& add(const std::string& flow, const std::string& name)
    {
        FilterManager& manager = flowManager->hasFilterManager(flow)
                                     ? flowManager->getFilterManager(flow)
                                     : flowManager->createFilterManager(flow);
        return dynamic_cast<X&>(manager.createFilter(name, X::getTypeName(), FileComponent,
                                                     FileVersion, FactoryResolver::Exact));
    }

    // Finds a block again by name after a read. References returned by add() before
    // freshFlowManager() are no use then, because their blocks went with the old flow manager.
    template <class X> X& block(const std::string& flow, const std::string& name)
    {
        return dynamic_cast<X&>(flowManager->getFilterManager(flow).getFilter(name));
    }

    // The path is the same for each call within a test, so a second call writes over an existing
    // file. Taking the writer from outside lets a test set what to ignore first, or write twice
    // with one writer.
    std::string written(FlowManagerWriter& writer)
    {
        const std::string path = _dir.file("flow.xml");
        writer.write(path);
        return contentOf(path);
    }

    std::string written()
    {
        FlowManagerWriter writer(*flowManager);
        return written(writer);
    }

    // Problems with single elements come back as the list, in the order they were met. Malformed
    // XML and a bad project date leave as exceptions instead, and pass through here to the test.
    Errors read(FlowManagerReader& reader, const std::string& document)
    {
        std::istringstream input(document);
        reader.read(input);
        return reader.getErrors();
    }

    Errors read(const std::string& document)
    {
        FlowManagerReader reader(*flowManager);
        return read(reader, document);
    }

    // Keeps the flow manager's own order, so comparisons with this list check order as well as
    // names.
    std::vector<std::string> flows() const
    {
        std::vector<std::string> names;
        flowManager->enumerateFilterManagers(names);
        return names;
    }

    std::vector<std::string> blocks(const std::string& flow) const
    {
        std::vector<std::string> names;
        flowManager->getFilterManager(flow).enumerateFilters(names);
        return names;
    }

    // Where the input's value comes from, as "flow/block/pin", or "".
    std::string sourceOf(const std::string& flow, const std::string& name, const std::string& pin)
    {
        const AbstractOutputPin* source =
            flowManager->getFilterManager(flow).getFilter(name).getInputPin(pin).getSource();
        if (!source)
            return "";
        // The pin's manager is its block, and the block's manager is its flow. Names are looked up
        // at the time of the call, so after an import they show the new names and not those in the
        // document.
        const PinManager* owner = source->getManager();
        return owner->getManager()->getName() + "/" + owner->getName() + "/" + source->getName();
    }

    // Made once per test and registered with each flow manager the test creates, by SetUp() and
    // again by freshFlowManager().
    FilterFactory<Generator> _generatorFactory{FileComponent, FileVersion};
    FilterFactory<Scale> _scaleFactory{FileComponent, FileVersion};
    FilterFactory<Group> _groupFactory{FileComponent, FileVersion};
    TestSupport::TempDir _dir;
};

// Serves both as expected output and as input, so tabs, line ends and attribute order all count.
// Tab and newline in the label are character references because an XML parser turns the plain
// characters into spaces inside an attribute. Both links get their synchronous value without the
// test setting it: true within "acquire", false from "acquire" to "show".
const char* const TwoFlows =
    "<FlowManager version=\"0.10.0\">\n"
    "\t<FilterManager name=\"acquire\" minPeriod=\"10\">\n"
    "\t\t<Filter name=\"gen\" type=\"Generator\" pluginName=\"FileTest\" "
    "pluginVersion=\"1.2.0-dev1\">\n"
    "\t\t\t<Property name=\"rate\" value=\"50\"/>\n"
    "\t\t</Filter>\n"
    "\t\t<Filter name=\"scale\" type=\"Scale\" pluginName=\"FileTest\" "
    "pluginVersion=\"1.2.0-dev1\">\n"
    "\t\t\t<Property name=\"gain\" value=\"2.5\"/>\n"
    "\t\t\t<Property name=\"label\" value=\"a&lt;b &amp; &quot;c&quot;&gt;&#x9;d&#xA;\"/>\n"
    "\t\t\t<Input name=\"in\" blocking=\"true\" bufferType=\"fifo\" bufferSize=\"1\"/>\n"
    "\t\t</Filter>\n"
    "\t</FilterManager>\n"
    "\t<FilterManager name=\"show\" minPeriod=\"0\">\n"
    "\t\t<Filter name=\"view\" type=\"Scale\" pluginName=\"FileTest\" "
    "pluginVersion=\"1.2.0-dev1\">\n"
    "\t\t\t<Property name=\"gain\" value=\"1\"/>\n"
    "\t\t\t<Property name=\"label\" value=\"\"/>\n"
    "\t\t\t<Input name=\"in\" blocking=\"false\" bufferType=\"lifo\" bufferSize=\"5\"/>\n"
    "\t\t</Filter>\n"
    "\t</FilterManager>\n"
    "\t<Links>\n"
    "\t\t<Link outManager=\"acquire\" outFilter=\"gen\" outPin=\"out\" inManager=\"acquire\" "
    "inFilter=\"scale\" inPin=\"in\" synchronous=\"true\"/>\n"
    "\t\t<Link outManager=\"acquire\" outFilter=\"scale\" outPin=\"out\" inManager=\"show\" "
    "inFilter=\"view\" inPin=\"in\" synchronous=\"false\"/>\n"
    "\t</Links>\n"
    "</FlowManager>\n";

// Builds through the API what TwoFlows spells out, then compares the whole text, so any change to
// the format shows up here first.
TEST_F(FlowFileTest, WritesTheDocumentExactly)
{
    // With no flows the root and an empty Links element are still written.
    EXPECT_EQ(written(), "<FlowManager version=\"0.10.0\">\n\t<Links/>\n</FlowManager>\n");

    Generator& gen = add<Generator>("acquire", "gen");
    gen.rate.set(50);
    Scale& scale = add<Scale>("acquire", "scale");
    scale.gain.set(2.5);
    scale.label.set("a<b & \"c\">\td\n");
    flowManager->getFilterManager("acquire").setMinPeriod(10);
    Scale& view = add<Scale>("show", "view");
    // The second argument chooses lifo, so this input is written as bufferType="lifo"
    // bufferSize="5". The input of "scale" is left alone and shows the defaults: blocking, fifo,
    // size 1.
    view.in.setBufferProperties(5, true);
    view.in.setIsBlocking(false);
    gen.out.addTarget(scale.in);
    scale.out.addTarget(view.in);

    FlowManagerWriter writer(*flowManager);
    EXPECT_EQ(written(writer), TwoFlows);
    // A second write by the same writer starts from scratch.
    EXPECT_EQ(written(writer), TwoFlows);
}

// Goes from document to engine and back to document. The checks in between look at the engine
// itself, so that a value lost in reading is told apart from one lost in writing.
TEST_F(FlowFileTest, WhatIsWrittenReadsBackToTheSameDocument)
{
    freshFlowManager();
    FlowManagerReader reader(*flowManager);
    EXPECT_EQ(read(reader, TwoFlows), Errors{});
    EXPECT_EQ(reader.getCreatedFilterMgrNames(), (std::vector<std::string>{"acquire", "show"}));
    // Block names are grouped under the name of their flow, in document order.
    EXPECT_EQ(
        reader.getCreatedFilterNames(),
        (FlowManagerReader::FilterContainer{{"acquire", {"gen", "scale"}}, {"show", {"view"}}}));
    // The character references have become a real tab and newline again, and the escaped quotes
    // and brackets plain characters.
    EXPECT_EQ(block<Scale>("acquire", "scale").label.get(), "a<b & \"c\">\td\n");
    EXPECT_EQ(sourceOf("show", "view", "in"), "acquire/scale/out");
    EXPECT_FALSE(block<Scale>("show", "view").in.getIsSynchronous());

    EXPECT_EQ(written(), TwoFlows);
}

// The counterpart of the refusals in AFailedWriteKeepsThePreviousFile: characters here lie just
// inside the limits tested there. For example U+FFFD passes here and U+FFFE is refused there;
// U+10FFFF passes and the code after it is refused.
TEST_F(FlowFileTest, TextBeyondAsciiReadsBack)
{
    // Two-, three- and four-byte characters, the edges of the private and
    // replacement ranges, and DEL, which XML allows.
    const std::string label = "caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9d\x84\x9e \xc2\x80 \xee\x80\x80 "
                              "\xef\xbf\xbd \xf4\x8f\xbf\xbf \x7f";
    // The flow name holds a two-byte character as well, so names are covered along with property
    // values.
    add<Scale>("fl\xc3\xbcss", "scale").label.set(label);
    const std::string text = written();

    freshFlowManager();
    EXPECT_EQ(read(text), Errors{});
    EXPECT_EQ(block<Scale>("fl\xc3\xbcss", "scale").label.get(), label);
}

// Sets up the different ways of being left out, by a flag on a block or flow and by name on the
// writer, and four links that touch them. One of the four links may reach the file.
TEST_F(FlowFileTest, LeavesOutWhatIsNotSaved)
{
    // The group goes first, before the block whose pin it shows.
    Group& wrapper = add<Group>("main", "wrapper");
    Scale& inner = add<Scale>("main", "inner");
    inner.setIsSerializable(false);
    // Without this the link from "inner" to "sink" would have no saved block to be written
    // against.
    wrapper.expose(inner.out);
    Scale& sink = add<Scale>("main", "sink");
    Scale& hidden = add<Scale>("main", "hidden");
    add<Scale>("tools", "probe");
    flowManager->getFilterManager("tools").setIsSerializable(false);
    Scale& other = add<Scale>("other", "target");
    inner.out.addTarget(sink.in);   // out of a block not saved: written against the wrapper
    sink.out.addTarget(inner.in);   // into a block not saved: not written
    sink.out.addTarget(hidden.in);  // into a block left out by name: not written
    hidden.out.addTarget(other.in); // out of a block left out by name: not written

    FlowManagerWriter writer(*flowManager);
    writer.addIgnoredFilter("main", "hidden");
    // No flow has this name. Ignoring it must not disturb the write.
    writer.addIgnoredManager("ghost");
    // The text checked next comes from the copy, so the absence of "hidden" also shows that the
    // ignored names were copied.
    FlowManagerWriter copy(writer);
    const std::string text = written(copy);

    // These searches cover the whole text, links included. A new block or flow whose name contains
    // one of these words would make them fail.
    EXPECT_EQ(text.find("inner"), std::string::npos) << text;
    EXPECT_EQ(text.find("hidden"), std::string::npos) << text;
    EXPECT_EQ(text.find("tools"), std::string::npos) << text;
    EXPECT_EQ(text.find("reset"), std::string::npos) << "a command is never saved";
    // The text runs from the opening to the closing Links tag, so it matches only if this is the
    // sole link. The source is given as "wrapper" although the pin belongs to "inner".
    EXPECT_NE(text.find("\t<Links>\n"
                        "\t\t<Link outManager=\"main\" outFilter=\"wrapper\" outPin=\"out\" "
                        "inManager=\"main\" inFilter=\"sink\" inPin=\"in\" synchronous=\"true\"/>\n"
                        "\t</Links>\n"),
              std::string::npos)
        << text;

    // Added after the copy was made, so the first writer is the one that leaves this flow out.
    writer.addIgnoredManager("other");
    EXPECT_EQ(written(writer).find("\"other\""), std::string::npos);
}

// Covers two kinds of failure, text that cannot be written and a place that cannot be written to.
// After both, the folder must look as it did following the good write.
TEST_F(FlowFileTest, AFailedWriteKeepsThePreviousFile)
{
    add<Scale>("main", "scale");
    const std::string path = _dir.file("flow.xml");
    FlowManagerWriter writer(*flowManager);
    writer.write(path);
    const std::string before = contentOf(path);

    // Text that XML cannot carry, or that the reader would refuse, makes the
    // write fail before the file is touched.
    const char* const unwritable[] = {
        "bell\x07",         // control character
        "caf\xe9",          // Latin-1, not UTF-8
        "cut \xc3",         // sequence cut short
        "\xc0\xaf",         // overlong form
        "\xed\xa0\x80",     // surrogate
        "\xef\xbf\xbe",     // not a character
        "\xf4\x90\x80\x80", // beyond U+10FFFF
    };
    // The label is the one thing that changes between rounds, so each exception is due to the
    // value in the trace. Comparing with the earlier content after each round catches a file cut
    // short or emptied before the exception.
    for (const char* value : unwritable)
    {
        SCOPED_TRACE(value);
        block<Scale>("main", "scale").label.set(std::string(value));
        EXPECT_THROW(writer.write(path), Poco::XML::XMLException);
        EXPECT_EQ(contentOf(path), before);
    }

    const std::string missing = _dir.file("no/such/folder/flow.xml");
    // Without a writable label the write would throw the XMLException from the last round and
    // never get as far as creating the file.
    block<Scale>("main", "scale").label.set("fine");
    expectFailure([&] { writer.write(missing); }, "Cannot create file",
                  missing + ": No such file or directory");

    // Lists the folder after all the failures above, so a temporary file left by any of them would
    // appear. Directory order is not fixed; a second expected file would call for sorting the
    // names.
    std::vector<std::string> files;
    for (Poco::DirectoryIterator it(_dir.file("")), end; it != end; ++it)
        files.push_back(it.name());
    EXPECT_EQ(files, std::vector<std::string>{"flow.xml"}) << "no temporary file is left";
}

// A writer that puts a finished temporary file in place by renaming would replace the link itself,
// unless it first finds out where the link leads.
TEST_F(FlowFileTest, SavesThroughASymbolicLink)
{
    add<Scale>("main", "scale");
    const std::string target = _dir.write("kept.xml", "old");
    const std::string link = _dir.file("flow.xml");
    // The target is relative, so it is resolved from the folder holding the link, where "kept.xml"
    // lies.
    ASSERT_EQ(::symlink("kept.xml", link.c_str()), 0);

    FlowManagerWriter(*flowManager).write(link);
    struct stat status;
    // lstat() describes the link itself. stat() would follow it and report a regular file in
    // either case.
    ASSERT_EQ(::lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link stays";
    EXPECT_NE(contentOf(target).find("<Filter name=\"scale\""), std::string::npos)
        << contentOf(target);
}

// One row of the table below. The document is a std::string because the row on links is put
// together from pieces.
struct Case
{
    const char* what;
    std::string document;
    // The full list in order, so an extra or repeated message fails the row as well as a missing
    // one.
    Errors errors;
};

// Each document is read into an engine with the flow "main" holding the
// blocks "a" and "b" (Scale).
TEST_F(FlowFileTest, ReportsEachBadElementWithItsLine)
{
    // Left open after inPin, so that a row can add its own synchronous attribute and close the
    // element.
    const std::string link = "<Link outManager=\"main\" outFilter=\"a\" outPin=\"out\" "
                             "inManager=\"main\" inFilter=\"b\" inPin=\"in\" ";
    // An error in one element does not end the read, but a refused flow or block takes its content
    // with it. In "flow name taken" the block "c" names no component and would be an error of its
    // own, yet one error is listed. Sizes are judged after parsing, so "00" and "0,000" count as
    // zero just like "0", and a missing size gets the same message. In the row on links, the
    // fourth link gives five errors on one line, managers before filters before pins, and the one
    // with outPanel is passed over without an error.
    const Case cases[] = {
        {"flow without a name",
         "<R>\n<FilterManager minPeriod=\"1\"/>\n</R>",
         {"FilterManager Element should have a 'name' attribute | Line: 2"}},
        {"flow with an empty name",
         "<R>\n<FilterManager name=\"\" minPeriod=\"1\"/>\n</R>",
         {"FilterManager's name can't be empty | Line: 2"}},
        {"flow name taken",
         "<R>\n<FilterManager name=\"main\" minPeriod=\"1\">\n"
         "<Filter name=\"c\" type=\"Scale\"/>\n</FilterManager>\n</R>",
         {"Exists: A FilterManager named 'main' already exists in the FlowManager | Line: 2"}},
        {"block without a name",
         "<R><FilterManager name=\"f\" minPeriod=\"1\">\n<Filter type=\"Scale\"/>\n"
         "<Filter name=\"\" type=\"Scale\"/>\n</FilterManager></R>",
         {"Filter Element should have a 'name' attribute | Line: 2",
          "Filter's name can't be empty | Line: 3"}},
        {"unknown block type",
         "<R><FilterManager name=\"f\" minPeriod=\"1\">\n"
         "<Filter name=\"x\" type=\"Nothing\" pluginName=\"P\">\n"
         "<Property name=\"gain\" value=\"2\"/>\n<Input name=\"in\" blocking=\"true\" "
         "bufferType=\"lifo\" bufferSize=\"1\"/>\n</Filter></FilterManager></R>",
         {"Not found: Factory for filter type 'P-0.0.0/Nothing' not registered | Line: 2"}},
        {"bad properties",
         "<R><FilterManager name=\"main\" minPeriod=\"1\"/>\n<FilterManager name=\"f\" "
         "minPeriod=\"1\">\n<Filter name=\"x\" type=\"Scale\" pluginName=\"FileTest\" "
         "pluginVersion=\"1.2.0-dev1\">\n"
         "<Property value=\"1\"/>\n<Property name=\"\" value=\"1\"/>\n<Property name=\"gain\"/>\n"
         "<Property name=\"nosuch\" value=\"1\"/>\n<Property name=\"gain\" value=\"high\"/>\n"
         "</Filter></FilterManager></R>",
         {"Exists: A FilterManager named 'main' already exists in the FlowManager | Line: 1",
          "Property Element should have a 'name' attribute | Line: 4",
          "Property's name can't be empty | Line: 5",
          "Property Element should have a 'value' attribute | Line: 6",
          "Property not supported: nosuch | Line: 7", "Bad data format | Line: 8"}},
        {"bad inputs",
         "<R><FilterManager name=\"f\" minPeriod=\"1\"><Filter name=\"x\" type=\"Scale\" "
         "pluginName=\"FileTest\" pluginVersion=\"1.2.0-dev1\">\n"
         "<Input name=\"in\" blocking=\"true\" bufferType=\"LIFO\" bufferSize=\"2\"/>\n"
         "<Input name=\"in\" blocking=\"yes\" bufferType=\"lifo\" bufferSize=\"2\"/>\n"
         "<Input name=\"in\" blocking=\"true\" bufferType=\"lifo\" bufferSize=\"0\"/>\n"
         "<Input name=\"in\" blocking=\"true\" bufferType=\"fifo\"/>\n"
         "<Input name=\"in\" blocking=\"true\" bufferType=\"fifo\" bufferSize=\"two\"/>\n"
         "<Input name=\"on\" blocking=\"true\" bufferType=\"fifo\" bufferSize=\"2\"/>\n"
         "<Input name=\"in\" blocking=\"true\" bufferType=\"fifo\" bufferSize=\"00\"/>\n"
         "<Input name=\"in\" blocking=\"true\" bufferType=\"fifo\" bufferSize=\"0,000\"/>\n"
         "</Filter></FilterManager></R>",
         {"InputPin bufferType attribute is not fifo nor lifo | Line: 2",
          "InputPin blocking attribute is not false nor true | Line: 3",
          "InputPin bufferSize attribute can't be '0' nor empty | Line: 4",
          "InputPin bufferSize attribute can't be '0' nor empty | Line: 5",
          "Syntax error: Not a valid unsigned integer: two | Line: 6",
          "Not found: Unknown Input on in x | Line: 7",
          "InputPin bufferSize attribute can't be '0' nor empty | Line: 8",
          "InputPin bufferSize attribute can't be '0' nor empty | Line: 9"}},
        {"links with bad attributes",
         "<R>\n" + link + "synchronous=\"\"/>\n" + link + "synchronous=\"yes\"/>\n" +
             "<Link outFilter=\"a\" outPin=\"out\" inManager=\"main\" inFilter=\"b\" "
             "inPin=\"in\" synchronous=\"true\"/>\n"
             "<Link outManager=\"main\" outFilter=\"\" outPin=\"\" inManager=\"\" "
             "inFilter=\"\" inPin=\"\" synchronous=\"true\"/>\n"
             "<Link outManager=\"main\" outFilter=\"a\" outPin=\"nothing\" inManager=\"main\" "
             "inFilter=\"b\" inPin=\"in\" synchronous=\"true\"/>\n"
             "<Link outPanel=\"dial\" outPin=\"out\" inManager=\"main\" inFilter=\"b\" "
             "inPin=\"in\" synchronous=\"true\"/>\n" +
             link + "synchronous=\"true\"/>\n</R>",
         {"Link synchronous attribute can't be empty | Line: 2",
          "Link synchronous attribute is not false or true | Line: 3",
          "outManager's name can't be empty | Line: 4", "inManager's name can't be empty | Line: 5",
          "outFilter's name can't be empty | Line: 5", "inFilter's name can't be empty | Line: 5",
          "outPin's name can't be empty | Line: 5", "inPin's name can't be empty | Line: 5",
          "Not found: Unknown Output nothing in a | Line: 6"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Rows reuse the flow name "f", so a flow left by an earlier row would add an "already
        // exists" error to the next.
        freshFlowManager();
        // The rows on links need "a" and "b" as ends, and two rows need the name "main" to be
        // taken.
        add<Scale>("main", "a");
        add<Scale>("main", "b");
        EXPECT_EQ(read(c.document), c.errors);
    }
    // The last link of the last document, after all the bad ones, is made.
    EXPECT_EQ(sourceOf("main", "b", "in"), "main/a/out");
}

// A bad period is reported, but the flow is created all the same, with a period of 0.
TEST_F(FlowFileTest, AMinPeriodThatCannotBeUsedKeepsTheDefault)
{
    // Each first part is put in right after the name attribute; the empty one leaves minPeriod out
    // altogether. 4294967296 is 2 to the power 32, one more than 32 unsigned bits can hold.
    const std::pair<const char*, const char*> cases[] = {
        {"", "FilterManager Element should have a 'minPeriod' attribute | Line: 1"},
        {" minPeriod=\"\"", "FilterManager's 'minPeriod' should not be empty | Line: 1"},
        {" minPeriod=\"-1\"", "FilterManager's 'minPeriod' can't be negative: -1 | Line: 1"},
        {" minPeriod=\"ten\"", "FilterManager's 'minPeriod' is not a valid number: ten | Line: 1"},
        {" minPeriod=\"4294967296\"",
         "FilterManager's 'minPeriod' is not a valid number: 4294967296 | Line: 1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        freshFlowManager();
        // The flow element is the root of the document here, with nothing around it, and is read
        // like a nested one.
        EXPECT_EQ(read(std::string("<FilterManager name=\"f\"") + c.first + "/>"),
                  Errors{c.second});
        EXPECT_EQ(flowManager->getFilterManager("f").getMinPeriod(), 0u);
    }
    // The largest period that fits, one below the value refused above.
    freshFlowManager();
    EXPECT_EQ(read("<FilterManager name=\"f\" minPeriod=\"4294967295\"/>"), Errors{});
    EXPECT_EQ(flowManager->getFilterManager("f").getMinPeriod(), 4294967295u);
}

// Input for the import tests. One link stays inside "A" and one goes from "A" to "B", so a rename
// that is not carried over to either end of a link shows up in sourceOf(). The periods 7 and 8
// tell the two flows apart from one with the default 0.
const char* const FlowA =
    "<FlowManager version=\"0.9.1\">\n"
    "<FilterManager name=\"A\" minPeriod=\"7\">\n"
    "<Filter name=\"x\" type=\"Scale\" pluginName=\"FileTest\" pluginVersion=\"1.2.0-dev1\"/>\n"
    "<Filter name=\"y\" type=\"Scale\" pluginName=\"FileTest\" pluginVersion=\"1.2.0-dev1\"/>\n"
    "</FilterManager>\n"
    "<FilterManager name=\"B\" minPeriod=\"8\">\n"
    "<Filter name=\"z\" type=\"Scale\" pluginName=\"FileTest\" pluginVersion=\"1.2.0-dev1\"/>\n"
    "</FilterManager>\n"
    "<Links>\n"
    "<Link outManager=\"A\" outFilter=\"x\" outPin=\"out\" inManager=\"A\" inFilter=\"y\" "
    "inPin=\"in\" synchronous=\"true\"/>\n"
    "<Link outManager=\"A\" outFilter=\"y\" outPin=\"out\" inManager=\"B\" inFilter=\"z\" "
    "inPin=\"in\" synchronous=\"false\"/>\n"
    "</Links>\n"
    "</FlowManager>\n";

// "A" is taken, so a number is appended, counting from 0: "A0" is taken too, and "A1" is free. "B"
// meets no flow of that name and keeps it.
TEST_F(FlowFileTest, RenameIfExistsTakesTheNextFreeNameAndLinksFollow)
{
    flowManager->createFilterManager("A");
    flowManager->createFilterManager("A0");
    FlowManagerReader reader(*flowManager);
    reader.setManagerImportMode(FlowManagerReader::RenameIfExists);
    EXPECT_EQ(read(reader, FlowA), Errors{});

    EXPECT_EQ(reader.getCreatedFilterMgrNames(), (std::vector<std::string>{"A1", "B"}));
    EXPECT_EQ(flows(), (std::vector<std::string>{"A", "A0", "A1", "B"}));
    // The period from the document goes to the new flow, and the existing "A" stays as empty as it
    // was.
    EXPECT_EQ(flowManager->getFilterManager("A1").getMinPeriod(), 7u);
    EXPECT_FALSE(flowManager->getFilterManager("A").hasFilters());
    EXPECT_EQ(sourceOf("A1", "y", "in"), "A1/x/out");
    // The document says "A" as the source; the link has to use the name the flow was given on
    // import.
    EXPECT_EQ(sourceOf("B", "z", "in"), "A1/y/out");
}

// Two renames in a row: the caller turns "A" into "C", and because "C" is taken the import turns
// that into "C0". Links that say "A" must go through both steps.
TEST_F(FlowFileTest, RenamesFollowEvenAFlowRenamedByTheCaller)
{
    flowManager->createFilterManager("C");
    FlowManagerReader reader(*flowManager);
    reader.setManagerImportMode(FlowManagerReader::RenameIfExists);
    reader.renameFilterManager("A", "C");
    EXPECT_EQ(read(reader, FlowA), Errors{});
    EXPECT_EQ(reader.getCreatedFilterMgrNames(), (std::vector<std::string>{"C0", "B"}));
    EXPECT_EQ(sourceOf("C0", "y", "in"), "C0/x/out");
    EXPECT_EQ(sourceOf("B", "z", "in"), "C0/y/out");
}

// Both flows of the document are sent to one name that already exists, so their blocks join "w"
// there.
TEST_F(FlowFileTest, MergesEveryFlowIntoOne)
{
    add<Scale>("all", "w");
    FlowManagerReader reader(*flowManager);
    reader.setManagerImportMode(FlowManagerReader::MergeIfExists);
    reader.renameAllFilterManagers("all");
    EXPECT_EQ(read(reader, FlowA), Errors{});

    EXPECT_EQ(flows(), std::vector<std::string>{"all"});
    EXPECT_EQ(blocks("all"), (std::vector<std::string>{"w", "x", "y", "z"}));
    EXPECT_EQ(flowManager->getFilterManager("all").getMinPeriod(), 0u) << "merging keeps it";
    // The list holds flows the reader created itself, and a merge creates none.
    EXPECT_TRUE(reader.getCreatedFilterMgrNames().empty());
    // In the document this link runs between two flows; after the merge both of its ends are in
    // "all".
    EXPECT_EQ(sourceOf("all", "z", "in"), "all/y/out");
}

// The prefix comes first and the search for a free name second: "x" becomes "Px", which is taken,
// and then "Px0". "y" becomes "Py", which is free.
TEST_F(FlowFileTest, PrefixesAndRenamesBlocks)
{
    add<Scale>("A", "Px");
    FlowManagerReader reader(*flowManager);
    reader.setManagerImportMode(FlowManagerReader::MergeIfExists);
    reader.setPrefix("P");
    reader.setRenameFilters(true);
    EXPECT_EQ(read(reader, FlowA), Errors{});

    EXPECT_EQ(blocks("A"), (std::vector<std::string>{"Px", "Px0", "Py"}));
    EXPECT_EQ(blocks("B"), std::vector<std::string>{"Pz"});
    EXPECT_EQ(sourceOf("A", "Py", "in"), "A/Px0/out");
    EXPECT_EQ(sourceOf("B", "Pz", "in"), "A/Py/out");
    // The block that was there before gets no link, though its name is what the prefix alone would
    // have made of "x".
    EXPECT_EQ(sourceOf("A", "Px", "in"), "");
}

// Ignoring "B" removes the target of one link, and ignoring "x" the source of the other. Neither
// dropped link counts as an error.
TEST_F(FlowFileTest, IgnoredFlowsAndBlocksDropTheirLinks)
{
    FlowManagerReader reader(*flowManager);
    reader.ignoreFilterManager("B");
    reader.ignoreFilter("x");
    EXPECT_EQ(read(reader, FlowA), Errors{});

    EXPECT_EQ(flows(), std::vector<std::string>{"A"});
    // An ignored block is still created; only its links are dropped.
    EXPECT_EQ(blocks("A"), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(sourceOf("A", "y", "in"), "");

    // Renaming a flow to itself removes the rename again.
    freshFlowManager();
    FlowManagerReader again(*flowManager);
    // The rename to itself that follows also cancels this, as both flows are there after the read.
    again.ignoreFilterManager("B");
    again.renameFilterManager("B", "B");
    EXPECT_EQ(read(again, FlowA), Errors{});
    EXPECT_EQ(flows(), (std::vector<std::string>{"A", "B"}));
}

// Joins name and version with a slash, so a plugin without a version shows as a name with nothing
// after it, such as "Maths/".
class RecordingListener : public FlowManagerReader::PluginListener
{
public:
    void onPlugin(const std::string& name, const std::string& version) override
    {
        plugins.push_back(name + "/" + version);
    }
    std::vector<std::string> plugins;
};

// The plugin with type="Panel" reaches neither the listener nor the error list. The property
// "late" comes after the first flow and is not taken as a project property. The date is accepted
// with its thousands separators.
TEST_F(FlowFileTest, ReadsWhatProjectFilesAddAroundFlows)
{
    const std::string document = "<Project date=\"1,700,000,000\">\n"
                                 "<Plugin name=\"Imaging\" version=\"1.0.0\"/>\n"
                                 "<Plugin name=\"Dials\" version=\"2.0.0\" type=\"Panel\"/>\n"
                                 "<Plugin name=\"Maths\"/>\n"
                                 "<Plugin version=\"1.0.0\"/>\n"
                                 "<Property name=\"author\" value=\"Ada\"/>\n"
                                 "<FilterManager name=\"f\" minPeriod=\"1\"/>\n"
                                 "<Property name=\"late\" value=\"1\"/>\n"
                                 "</Project>\n";
    // Declared before the reader, which is given its address, so that it is destroyed after the
    // reader.
    RecordingListener listener;
    FlowManagerReader reader(*flowManager);
    reader.setPluginListener(&listener);
    EXPECT_EQ(reader.getPluginListener(), &listener);
    EXPECT_EQ(read(reader, document),
              Errors{"Plugin Element should have a 'name' attribute | Line: 5"});
    EXPECT_EQ(listener.plugins, (std::vector<std::string>{"Imaging/1.0.0", "Maths/"}));
    EXPECT_EQ(reader.getProjectProperties(),
              (FlowManagerReader::PropertyContainer{{"author", "Ada"}}));
    EXPECT_EQ(reader.getModifiedDate(), 1700000000u);

    // Only the first document's root counts.
    EXPECT_EQ(read(reader, "<Project date=\"bad\"/>").size(), 1u);
    EXPECT_EQ(reader.getModifiedDate(), 1700000000u);

    // A bad date on the first root ends the read with an exception instead of an entry in the
    // error list, and before the flow inside is created. That takes a new reader, since the one
    // above has already had its root.
    FlowManagerReader other(*flowManager);
    expectFailure(
        [&] {
            read(other,
                 "<Project date=\"12x\"><FilterManager name=\"g\" minPeriod=\"1\"/></Project>");
        },
        "Syntax error", "Not a valid unsigned integer: 12x");
    EXPECT_FALSE(flowManager->hasFilterManager("g"));
}

// The block names no component and no version, which counts as an empty name and 0.0.0. By default
// that matches no factory; the policy set further down accepts the one registered for FileTest.
TEST_F(FlowFileTest, VersionPolicyChoosesAmongFactories)
{
    const std::string document = "<FlowManager><FilterManager name=\"f\" minPeriod=\"1\">"
                                 "<Filter name=\"x\" type=\"Scale\"/>"
                                 "</FilterManager></FlowManager>";
    EXPECT_EQ(read(document),
              Errors{"Not found: Factory for filter type '-0.0.0/Scale' not registered | Line: 1"});

    // The first read failed on the block but kept the flow "f", and its name would be taken in the
    // second.
    freshFlowManager();
    FlowManagerReader reader(*flowManager);
    reader.setVersionPolicy(FactoryResolver::AnyComponent | FactoryResolver::UseHighest);
    EXPECT_EQ(read(reader, document), Errors{});
    EXPECT_EQ(blocks("f"), std::vector<std::string>{"x"});
}

// An external DTD is passed over, while a reference to an external entity makes the read fail.
// Both files exist, so the outcome is not due to a missing file.
TEST_F(FlowFileTest, FilesAreReadWithoutLoadingWhatTheyPointTo)
{
    // If this were loaded, the flow without a minPeriod would get 77. The error about the missing
    // attribute and the period 0 show that it was not.
    const std::string dtd = _dir.write("defaults.dtd", "<!ATTLIST FilterManager minPeriod "
                                                       "CDATA \"77\">\n");
    const std::string secret = _dir.write("secret.txt", "<FilterManager name=\"leak\"/>");

    const std::string withDtd = _dir.write(
        "dtd.xml", "<!DOCTYPE FlowManager SYSTEM \"" + dtd +
                       "\">\n<FlowManager>\n<FilterManager name=\"f\"/>\n</FlowManager>\n");
    FlowManagerReader reader(*flowManager);
    reader.read(withDtd);
    EXPECT_EQ(reader.getErrors(),
              Errors{"FilterManager Element should have a 'minPeriod' attribute | Line: 3"});
    EXPECT_EQ(flowManager->getFilterManager("f").getMinPeriod(), 0u);

    const std::string withEntity =
        _dir.write("entity.xml", "<!DOCTYPE FlowManager [<!ENTITY e SYSTEM \"" + secret +
                                     "\">]>\n<FlowManager>&e;</FlowManager>\n");
    EXPECT_THROW(reader.read(withEntity), Poco::XML::SAXParseException);
    EXPECT_FALSE(flowManager->hasFilterManager("leak"));

    // A missing file and an unclosed element end the read with an exception; the error list is for
    // well-formed documents with unusable elements.
    EXPECT_THROW(reader.read(_dir.file("missing.xml")), Poco::FileNotFoundException);
    EXPECT_THROW(read(reader, "<FlowManager><Links></FlowManager>"), Poco::XML::SAXParseException);
}

} // namespace
} // namespace FlowTest
