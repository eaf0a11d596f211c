// Project files and snippets written from a real project (the pin test block
// plug-in and the FixturePanels GUI plug-in loaded), read back with the XML
// parser and queried: the order of the sections, blocks, panels, pins and
// the three forms of links, dates in a fixed time zone (the tests run with
// TZ=Europe/Paris), texts that need escaping, values XML cannot hold, the
// all-or-nothing file save, and saving while the flows run.
#include "Bench/ProjectWriter.h"

#include "Weft/Core/ComponentVersion.h"

#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/Failure.h"
#include "Bench/Testing/PinTestProject.h"
#include "Bench/Testing/TestElement.h"

#include <Poco/AutoPtr.h>
#include <Poco/DOM/DOMParser.h>
#include <Poco/DOM/Document.h>
#include <Poco/DOM/Element.h>
#include <Poco/DOM/NamedNodeMap.h>
#include <Poco/DOM/NodeList.h>
#include <Poco/Exception.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Poco::XML::Element;
using Testing::PinTestProject;

// Direct children only, in document order; an empty tag takes them all. The cast drops the text
// nodes that the indentation of the written XML leaves between elements. The pointers belong to
// the document, so the caller has to keep it alive while using them.
std::vector<Element*> childrenOf(const Element* node, const std::string& tag = std::string())
{
    std::vector<Element*> found;
    for (Poco::XML::Node* child = node->firstChild(); child; child = child->nextSibling())
    {
        auto* element = dynamic_cast<Element*>(child);
        if (element && (tag.empty() || element->tagName() == tag))
            found.push_back(element);
    }
    return found;
}

// The child tags in order, a run of one tag written once: "A B C".
std::string tagsOf(const Element* node)
{
    // Only neighbours with the same tag are merged: A A B A gives "A B A", so a section that turns
    // up again out of place still shows in the text.
    std::string tags;
    std::string last;
    for (const Element* child : childrenOf(node))
    {
        if (child->tagName() == last)
            continue;
        last = child->tagName();
        tags += (tags.empty() ? "" : " ") + last;
    }
    return tags;
}

// Every attribute, sorted by name: "name=B x=0 y=0".
std::string attributesOf(const Element* node)
{
    std::vector<std::string> pairs;
    // Poco hands the caller a reference to the attribute map, which the AutoPtr releases; a plain
    // pointer would leak it.
    Poco::AutoPtr<Poco::XML::NamedNodeMap> attributes = node->attributes();
    for (unsigned long k = 0; k < attributes->length(); ++k)
        pairs.push_back(attributes->item(k)->nodeName() + "=" + attributes->item(k)->nodeValue());
    // Sorting makes the text independent of the order in which attributes were written. The order
    // is by byte, so capital letters come before small ones: inFilter, inManager, inPin.
    std::sort(pairs.begin(), pairs.end());
    std::string text;
    for (const std::string& pair : pairs)
        text += (text.empty() ? "" : " ") + pair;
    return text;
}

// The one child of that tag whose attribute has that value; fails the test otherwise.
Element* childOf(const Element* node, const std::string& tag, const std::string& attribute,
                 const std::string& value)
{
    std::vector<Element*> found;
    for (Element* child : childrenOf(node, tag))
    {
        if (child->getAttribute(attribute) == value)
            found.push_back(child);
    }
    // A failed expectation does not stop the test. With no match the result is null, so callers
    // that go on to use it assert it first; with several matches the first is returned.
    EXPECT_EQ(found.size(), 1u) << tag << " " << attribute << "=" << value;
    return found.empty() ? nullptr : found.front();
}

// An element without a name gives an empty string here rather than being skipped, so the list has
// as many entries as the elements passed in.
std::vector<std::string> namesOf(const std::vector<Element*>& elements)
{
    std::vector<std::string> names;
    for (const Element* element : elements)
        names.push_back(element->getAttribute("name"));
    return names;
}

// Base of the tests in this file: builds a project with both plug-ins loaded, offers short ways to
// add blocks, panels and links, and turns what the writer produces back into a document that can
// be queried.
class ProjectWriterTest : public ::testing::Test
{
protected:
    ProjectWriterTest()
    {
        panels =
            project()->createPanelPlugin("FixturePanels", Weft::Core::ComponentVersion("1.0.0"));
        // The folder is a macro set by the build. The path has to be set before load, and load has
        // to come before panel() asks for a factory.
        panels->setPath(QString(FIXTURE_PANELS_FOLDER) + "/BenchPluginFixturePanels-1.0.0.so");
        panels->load();
    }

    Project* project() const { return _engine.project(); }
    FilterManagerElement* main() const { return _engine.flow(); }
    FilterManagerElement* other() const { return project()->getFilterManager("Other"); }

    // An enabled block of the pin test plug-in, made by its container (Main unless told).
    FilterElement* block(const QString& name, FilterGroupElementBase* container = nullptr)
    {
        return _engine.add(container ? container : main(), name);
    }

    // Takes any panel manager, so the same helper puts panels into the project, a slide or a
    // group. The panel is enabled at once, like the blocks made by block().
    PanelElement* panel(PanelManager& manager, const QString& name, const char* type = "Label")
    {
        PanelElement* created = manager.createPanel(name, panels->getFactory(type));
        created->enable();
        return created;
    }

    // Joins the output "out" to the named input. The flag says asynchronous while the XML says
    // synchronous, so true here is expected as synchronous=false in the file.
    LinkElement* link(PinManagerElement* from, PinManagerElement* to, bool asynchronous = false,
                      const QString& input = "in")
    {
        return project()->createLink(from->getOutputPin("out"), to->getInputPin(input),
                                     asynchronous);
    }

    // What the writer streams, parsed back.
    Poco::AutoPtr<Poco::XML::Document> written(ProjectWriter& writer)
    {
        std::stringstream out;
        writer.write(out);
        // The raw text is kept besides the document because declaration, indentation and escaping
        // can no longer be seen once the XML is parsed.
        text = out.str();
        Poco::XML::DOMParser parser;
        // parseString returns a document the caller owns; the AutoPtr takes it over, and the
        // element pointers taken from it are valid as long as that pointer lives.
        return parser.parseString(text);
    }

    // A new writer for each call, so each call takes its own save date; tests that compare dates
    // keep one writer and use the call above.
    Poco::AutoPtr<Poco::XML::Document> written()
    {
        ProjectWriter writer(*project());
        return written(writer);
    }

    // Setting the elements is what turns a project file into a snippet: the same write call then
    // produces a root called Snippet with these elements only.
    Poco::AutoPtr<Poco::XML::Document> snippet(const QList<ElementBase*>& elements)
    {
        ProjectWriter writer(*project());
        writer.setSnippetElements(elements);
        return written(writer);
    }

    PinTestProject _engine{"ProjectWriterTest"};
    PanelPluginElement* panels = nullptr;
    std::string text;
};

// Writes a project with no content of its own. The empty sections must still be there, except
// SharedPins, which appears only when there is a shared pin.
TEST_F(ProjectWriterTest, ProjectSectionsComeInOrderAndTheEmptyOnesStay)
{
    auto document = written();
    const Element* root = document->documentElement();
    EXPECT_EQ(root->tagName(), "Project");
    // rfind with position 0 can only match at the very start, so this is a prefix check: nothing
    // may stand before the XML declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project ", 0), 0u) << text;
    EXPECT_NE(text.find("\n\t<Calvexlab2 format=\"3.0.0\"/>\n"), std::string::npos) << text;
    // tagsOf merges runs, so the many properties and the two flows show up once each; the counts
    // are checked separately below.
    EXPECT_EQ(tagsOf(root), "Calvexlab2 Property Plugins FilterManager Panels Slides Links");
    EXPECT_EQ(attributesOf(childrenOf(root, "Calvexlab2").front()), "format=3.0.0");
    for (const char* section : {"Plugins", "Panels", "Slides", "Links"})
        EXPECT_EQ(childrenOf(root, section).size(), 1u) << section;
    EXPECT_TRUE(childrenOf(root, "SharedPins").empty());
    EXPECT_EQ(namesOf(childrenOf(root, "FilterManager")),
              (std::vector<std::string>{"Main", "Other"}));

    // Every project property, in the project's order, with its text.
    std::vector<std::string> expected;
    // The expected names are read from the project, so a new project property needs no change
    // here, while a change in the written order is still noticed.
    for (const PropertyElement* property : project()->getProperties())
        expected.push_back(property->getElementName().toStdString());
    EXPECT_EQ(namesOf(childrenOf(root, "Property")), expected);
    project()->setProperty("Author", "Ada");
    auto again = written();
    EXPECT_EQ(
        childOf(again->documentElement(), "Property", "name", "Author")->getAttribute("value"),
        "Ada");
}

TEST_F(ProjectWriterTest, PluginsAreThoseTheProjectUses)
{
    // Both plug-ins are loaded by the fixture already, yet the list is empty: being loaded is not
    // enough, some block or panel has to use them.
    auto before = written();
    EXPECT_TRUE(childrenOf(childrenOf(before->documentElement(), "Plugins").front()).empty());

    block("B");
    panel(*project(), "Readout");
    auto document = written();
    std::vector<std::string> plugins;
    for (const Element* plugin :
         childrenOf(childrenOf(document->documentElement(), "Plugins").front()))
        plugins.push_back(plugin->tagName() + ": " + attributesOf(plugin));
    // The block's plug-in comes before the panel's, and the type attribute tells which kind of
    // plug-in it is.
    EXPECT_EQ(plugins,
              (std::vector<std::string>{"Plugin: name=PinTest type=Filter version=1.0.0",
                                        "Plugin: name=FixturePanels type=Panel version=1.0.0"}));
}

TEST_F(ProjectWriterTest, ASharedPinFeedsASlidePanel)
{
    FilterElement* k = block("K");
    // The pin is shared under its own name, which the link then uses as its source in place of the
    // block K.
    SharedOutputPinElement* shared = project()->createSharedPin("Shared", k->getOutputPin("out"));
    SlideElement* s = project()->createSlide("S");
    PanelElement* gauge = panel(*s, "Gauge");
    LinkElement* fed = project()->createLink(shared, gauge->getInputPin("value"), false);

    auto document = written();
    const Element* root = document->documentElement();
    // With a shared pin present, the SharedPins section has its place between Slides and Links.
    EXPECT_EQ(tagsOf(root),
              "Calvexlab2 Property Plugins FilterManager Panels Slides SharedPins Links");
    const std::vector<Element*> sharedPins = childrenOf(childrenOf(root, "SharedPins").front());
    ASSERT_EQ(sharedPins.size(), 1u);
    EXPECT_EQ(attributesOf(sharedPins.front()), "filter=K filterManager=Main name=Shared pin=out");
    const std::vector<Element*> links = childrenOf(childrenOf(root, "Links").front());
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links.front()->tagName(), "CrossLink");
    // The value is read from the link and not assumed from the false passed to createLink, so the
    // test checks what the writer copies and not how the project chooses.
    EXPECT_EQ(attributesOf(links.front()),
              std::string("inPanel=Gauge inPin=value inSlide=S outPin=Shared synchronous=") +
                  (fed->isSynchronous() ? "true" : "false"));

    // A snippet leaves out the links that start at a shared pin.
    auto copied = snippet({gauge, fed});
    // The link was passed along with its panel, but the pin it starts from is not part of the
    // snippet, so the panel stands alone.
    EXPECT_EQ(tagsOf(copied->documentElement()), "Panel");
}

TEST_F(ProjectWriterTest, FlowsKeepNameColourAndPeriodButNoProperties)
{
    // Both are set as properties of the flow but are expected as the attributes color and
    // minPeriod; writing them as Property elements too would store them twice.
    main()->setProperty("Color", "#6d9ed5");
    main()->setProperty("MinPeriod", "25");
    auto document = written();
    const Element* flow = childOf(document->documentElement(), "FilterManager", "name", "Main");
    EXPECT_EQ(attributesOf(flow), "color=#6d9ed5 minPeriod=25 name=Main");
    EXPECT_TRUE(childrenOf(flow, "Property").empty());
}

TEST_F(ProjectWriterTest, BlocksAndPanelsWithTheirPropertiesAndPins)
{
    FilterElement* b = block("B");
    // A negative coordinate, so that a sign lost in writing would be noticed.
    b->setPosition(QPoint(120, -35));
    b->setProperty("Gain", "7");
    RealInputPinElement* in = b->getInputPin("in");
    // The properties take numbers as text while the file uses words: 1 is written as lifo for the
    // buffer type and as true for blocking; the size stays a number.
    in->getProperty("BufferType").set("1");
    in->getProperty("BufferSize").set("5");
    in->getProperty("Blocking").set("1");
    PanelElement* label = panel(*project(), "Readout");
    label->setPosition(QPoint(3, 4));

    auto document = snippet({b, label});
    const Element* filter = childOf(document->documentElement(), "Filter", "name", "B");
    ASSERT_TRUE(filter);
    EXPECT_EQ(attributesOf(filter), "name=B pluginName=PinTest pluginVersion=1.0.0 shortName=B "
                                    "type=FilterPinList x=120 y=-35");
    EXPECT_EQ(tagsOf(filter), "Property Input Output");
    // Inputs and Outputs come before Gain: the order is the block's own and does not depend on
    // which property was set.
    EXPECT_EQ(namesOf(childrenOf(filter, "Property")),
              (std::vector<std::string>{"Inputs", "Outputs", "Gain"}));
    EXPECT_EQ(childOf(filter, "Property", "name", "Gain")->getAttribute("value"), "7");
    EXPECT_EQ(attributesOf(childrenOf(filter, "Input").front()),
              "blocking=true bufferSize=5 bufferType=lifo name=in");
    EXPECT_EQ(attributesOf(childrenOf(filter, "Output").front()), "name=out");

    const Element* readout = childOf(document->documentElement(), "Panel", "name", "Readout");
    ASSERT_TRUE(readout);
    // A panel has no shortName attribute, unlike a block; its position is written as attributes,
    // which is why X and Y need no Property element.
    EXPECT_EQ(attributesOf(readout),
              "name=Readout pluginName=FixturePanels pluginVersion=1.0.0 type=Label x=3 y=4");
    EXPECT_EQ(tagsOf(readout), "Property Input");
    // X and Y are not serializable: no Property for them.
    std::vector<std::string> expected;
    // The expected list applies the same isSerializable rule to the live panel. The loop after it
    // makes sure that X and Y really are the ones left out, since a list derived this way could
    // not show it.
    for (const PropertyElement* property : label->getProperties())
    {
        if (property->isSerializable())
            expected.push_back(property->getElementName().toStdString());
    }
    EXPECT_EQ(namesOf(childrenOf(readout, "Property")), expected);
    for (const char* transient : {"X", "Y"})
    {
        EXPECT_FALSE(label->getProperty(transient).isSerializable());
        EXPECT_EQ(std::count(expected.begin(), expected.end(), transient), 0) << transient;
    }
    // Nothing was set on the panel's pin, so these are the values it has from the start; the
    // block's pin above shows the changed ones.
    EXPECT_EQ(attributesOf(childrenOf(readout, "Input").front()),
              "blocking=true bufferSize=1 bufferType=fifo name=value");
}

// Three links, three scopes: A to K within one flow, K to X between flows, X to a panel. The same
// link may be written in more than one place.
TEST_F(ProjectWriterTest, EachLinkIsWrittenWhereItsScopeSays)
{
    FilterElement* a = block("A");
    FilterElement* k = block("K");
    FilterElement* x = block("X", other());
    PanelElement* readout = panel(*project(), "Readout");
    link(a, k);
    link(k, x, true);
    const LinkElement* toPanel = link(x, readout, false, "value");

    auto document = written();
    const Element* root = document->documentElement();
    const Element* flow = childOf(root, "FilterManager", "name", "Main");
    // Only A to K has both ends in Main and is written inside that flow; K to X belongs to neither
    // flow and appears in the Links section alone.
    ASSERT_EQ(childrenOf(flow, "ScopedLink").size(), 1u);
    EXPECT_EQ(attributesOf(childrenOf(flow, "ScopedLink").front()),
              "inFilter=K inPin=in outFilter=A outPin=out synchronous=true");
    EXPECT_TRUE(childrenOf(childOf(root, "FilterManager", "name", "Other"), "ScopedLink").empty());

    std::vector<std::string> links;
    for (const Element* written : childrenOf(childrenOf(root, "Links").front()))
        links.push_back(written->tagName() + ": " + attributesOf(written));
    // Link elements describe connections between blocks, CrossLink elements those that leave a
    // flow. K to X is both and is written twice with the same attributes; X to the panel has no
    // block at its end and is a CrossLink only.
    EXPECT_EQ(links,
              (std::vector<std::string>{
                  "Link: inFilter=K inManager=Main inPin=in outFilter=A outManager=Main "
                  "outPin=out synchronous=true",
                  "Link: inFilter=X inManager=Other inPin=in outFilter=K outManager=Main "
                  "outPin=out synchronous=false",
                  "CrossLink: inFilter=X inManager=Other inPin=in outFilter=K outManager=Main "
                  "outPin=out synchronous=false",
                  std::string("CrossLink: inPanel=Readout inPin=value outFilter=X outManager=Other "
                              "outPin=out synchronous=") +
                      (toPanel->isSynchronous() ? "true" : "false")}));
}

// Used where the project decides the mode, so that expectations follow the link itself.
std::string synchronous(const LinkElement* link)
{
    return link->isSynchronous() ? "true" : "false";
}

// Formatted as attributesOf would show it, x before y, so it can be appended to an expected text
// when no other attribute sorts after it.
std::string position(const MoveableElement* element)
{
    return "x=" + std::to_string(element->getPosition().x()) +
           " y=" + std::to_string(element->getPosition().y());
}

// Main { K, G { B, C, E (custom sensor flow) { EO }, panel Inner; B -> C;
// P exports B.out, Q exports E's output, U exports nothing } ; P -> K }
class ProjectWriterGroupTest : public ProjectWriterTest
{
protected:
    // The member initialisers below have all run when this body starts, so the pins and the things
    // they export exist. U is left without a target on purpose.
    ProjectWriterGroupTest()
    {
        g->setPosition(QPoint(10, 20));
        p->setExportedPin(b->getOutputPin("out"));
        q->setExportedPin(eo);
    }

    // The members are initialised in the order written: the group comes first because the others
    // are created in it, and pins come before the links that join them. The base fixture is
    // complete by then, so its helpers can be used here.
    FilterGroupElement* g = main()->createGroup("G");
    FilterElement* b = block("B", g);
    FilterElement* c = block("C", g);
    EmbeddableGroupElement* e = g->createEmbeddableGroup("E");
    ExportOutputPinElement* eo = e->createOutputPin("EO");
    PanelElement* inner = panel(*g, "Inner");
    ExportOutputPinElement* p = g->createOutputPin("P");
    ExportOutputPinElement* q = g->createOutputPin("Q");
    ExportInputPinElement* u = g->createInputPin("U");
    FilterElement* k = block("K");
    LinkElement* bc = link(b, c);
    // Created while P exports nothing yet; the constructor body connects P to B afterwards. The
    // Links section is still expected to show the path from B to K.
    LinkElement* pk = project()->createLink(p, k->getInputPin("in"), false);
};

TEST_F(ProjectWriterGroupTest, GroupsHoldTheirContentAndTheirBorder)
{
    auto document = written();
    const Element* root = document->documentElement();
    const Element* flow = childOf(root, "FilterManager", "name", "Main");
    ASSERT_TRUE(flow);
    EXPECT_EQ(tagsOf(flow), "Filter Group ScopedLink");
    // B and C lie in the group, so K is the only block written directly in the flow.
    EXPECT_EQ(namesOf(childrenOf(flow, "Filter")), (std::vector<std::string>{"K"}));
    // A scoped link names what can be seen at its own level: the group G and its border pin P, not
    // the block B behind it.
    EXPECT_EQ(attributesOf(childrenOf(flow, "ScopedLink").front()),
              "inFilter=K inPin=in outGroup=G outPin=P synchronous=" + synchronous(pk));

    const Element* group = childOf(flow, "Group", "name", "G");
    ASSERT_TRUE(group);
    EXPECT_EQ(attributesOf(group), "name=G x=10 y=20");
    EXPECT_EQ(tagsOf(group), "Filter EmbeddableGroup Panel ScopedLink ExportOutput ExportInput");
    // Inside a group the name attribute carries the full path G::B, while shortName holds the
    // plain B.
    const Element* inGroup = childOf(group, "Filter", "name", "G::B");
    ASSERT_TRUE(inGroup);
    EXPECT_EQ(inGroup->getAttribute("shortName"), "B");
    EXPECT_EQ(namesOf(childrenOf(group, "Panel")), (std::vector<std::string>{"Inner"}));
    // Here the link uses the short names, B and C, because both ends lie in the group that
    // contains the link.
    EXPECT_EQ(attributesOf(childrenOf(group, "ScopedLink").front()),
              "inFilter=C inPin=in outFilter=B outPin=out synchronous=" + synchronous(bc));
    std::vector<std::string> border;
    // Gathers the border pins of both directions in document order, so the order of outputs before
    // inputs is checked as well.
    for (const Element* pin : childrenOf(group))
    {
        if (pin->tagName().rfind("Export", 0) == 0)
            border.push_back(pin->tagName() + ": " + attributesOf(pin));
    }
    // The attribute tells what is exported: filter for a block, group for the nested flow. U
    // exports nothing and has just its name and position.
    EXPECT_EQ(border,
              (std::vector<std::string>{"ExportOutput: filter=B name=P pin=out " + position(p),
                                        "ExportOutput: group=E name=Q pin=EO " + position(q),
                                        "ExportInput: name=U " + position(u)}));

    const Element* custom = childOf(group, "EmbeddableGroup", "name", "E");
    ASSERT_TRUE(custom);
    EXPECT_EQ(tagsOf(custom), "Property ExportOutput");
    EXPECT_EQ(namesOf(childrenOf(custom, "Property")),
              (std::vector<std::string>{"SensorID", "Format"}));

    // The data runs from B to K: the Link names the blocks behind the border.
    std::vector<std::string> links;
    for (const Element* written : childrenOf(childrenOf(root, "Links").front()))
        links.push_back(written->tagName() + ": " + attributesOf(written));
    // Here P to K appears as G::B to K, with full names. Border pins are left out, so the section
    // can be read without knowing the groups; the scoped link above keeps the border for the
    // editor's view.
    EXPECT_EQ(links, (std::vector<std::string>{
                         "Link: inFilter=G::C inManager=Main inPin=in outFilter=G::B "
                         "outManager=Main outPin=out synchronous=" +
                             synchronous(bc),
                         "Link: inFilter=K inManager=Main inPin=in outFilter=G::B "
                         "outManager=Main outPin=out synchronous=" +
                             synchronous(pk)}));
}

TEST_F(ProjectWriterGroupTest, SnippetBordersNameOnlyWhatComesAlong)
{
    // The expected texts are built when the array is initialised, from pins whose positions are
    // settled by then.
    struct Case
    {
        const char* what;
        QList<ElementBase*> elements;
        std::vector<std::string> expected;
    } cases[] = {
        {"the pins alone",
         {u, q, p},
         {"ExportInput: name=U " + position(u), "ExportOutput: name=Q " + position(q),
          "ExportOutput: name=P " + position(p)}},
        {"with the block and the custom sensor flow behind them",
         {p, b, q, e},
         {"Filter: G::B", "EmbeddableGroup: E",
          "ExportOutput: filter=B name=P pin=out " + position(p),
          "ExportOutput: group=E name=Q pin=EO " + position(q)}},
        {"the group with everything in it", {g}, {"Group: G"}},
    };
    for (const Case& c : cases)
    {
        auto document = snippet(c.elements);
        std::vector<std::string> children;
        for (const Element* child : childrenOf(document->documentElement()))
        {
            // Border pins are compared with all attributes because the reference is the point of
            // the test; for the other elements the name is enough.
            children.push_back(child->tagName() + ": " +
                               (child->tagName().rfind("Export", 0) == 0
                                    ? attributesOf(child)
                                    : child->getAttribute("name")));
        }
        EXPECT_EQ(children, c.expected) << c.what;
    }
}

TEST_F(ProjectWriterTest, AnInactiveLinkHasNoLinkElement)
{
    FilterElement* a = block("A");
    FilterElement* k = block("K");
    link(a, k);
    // Stops K after linking. The connection in the engine is gone, so Links is empty, but the link
    // still belongs to the project and its ScopedLink is kept; otherwise saving with a stopped
    // block would lose the link.
    k->disable();
    auto document = written();
    const Element* root = document->documentElement();
    EXPECT_TRUE(childrenOf(childrenOf(root, "Links").front()).empty());
    EXPECT_EQ(childrenOf(childOf(root, "FilterManager", "name", "Main"), "ScopedLink").size(), 1u);
}

// Each save checks its text by parsing it; that parsed copy must not stay.
// Measured as the heap in use around twenty saves of a project holding a
// 256 KB text: a leak keeps about 5 MB, heap noise is far below 1 MB.
TEST_F(ProjectWriterTest, SavingKeepsNoCopyOfTheDocument)
{
    project()->setProperty("Author", std::string(256 * 1024, 'a'));
    // The writer and the stream are local to the call, so after it returns only something leaked
    // can still occupy the heap. The size returned shows that the text was really written.
    const auto save = [this]
    {
        std::ostringstream out;
        ProjectWriter(*project()).write(out);
        return out.str().size();
    };
    // One save before measuring, so that memory set up once on first use is not counted as growth.
    save();
    // uordblks is the number of bytes the glibc allocator has handed out and not got back; it
    // counts the whole process, hence the generous limit.
    const std::size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 20; ++i)
        ASSERT_GT(save(), 256u * 1024);
    const std::size_t after = mallinfo2().uordblks;
    // The limit is 1 MB for twenty saves, while keeping twenty copies of 256 KB would come to
    // about 5 MB. The difference in the message is unsigned but is printed only on failure, when
    // after is the larger value.
    EXPECT_LT(after, before + (std::size_t(1) << 20)) << "grew by " << after - before;
}

TEST_F(ProjectWriterTest, ABlockWithoutItsPluginKeepsWhatItWasGiven)
{
    // The plug-in is not on this machine: the block only holds values.
    FilterPluginElement* missing =
        project()->createFilterPlugin("Missing", Weft::Core::ComponentVersion("2.0.1-rc2"));
    // The factory is created by name alone and the block is not enabled, so its properties and
    // pins are just those given in the next lines.
    FilterElement* absent = main()->createFilter("Ghost", missing->createFactory("FilterGhost"));
    absent->setProperty("Threshold", "0.25");
    absent->setProperty("Label", "kept");
    // Without the plug-in nobody tells the project which pins the block has; they are prepared by
    // hand so that there is something to write.
    absent->prepareEmptyInputPin("in");
    absent->prepareEmptyOutputPin("out");
    // A block that was running and lost its engine block keeps its values too.
    FilterElement* stopped = block("Stopped");
    stopped->setProperty("Gain", "9");
    // Disabling takes the engine block away after Gain was set, so the value has to come from the
    // project's own copy.
    stopped->disable();

    auto document = snippet({absent, stopped});
    const Element* ghostBlock = childOf(document->documentElement(), "Filter", "name", "Ghost");
    ASSERT_TRUE(ghostBlock);
    // The version has to keep its suffix: 2.0.1-rc2 is written in full, since it decides which
    // plug-in is looked for when the file is loaded.
    EXPECT_EQ(attributesOf(ghostBlock), "name=Ghost pluginName=Missing pluginVersion=2.0.1-rc2 "
                                        "shortName=Ghost type=FilterGhost x=0 y=0");
    EXPECT_EQ(tagsOf(ghostBlock), "Property Input Output");
    std::vector<std::string> values;
    for (const Element* property : childrenOf(ghostBlock, "Property"))
        values.push_back(attributesOf(property));
    // Both properties are written in the order they were set, without Inputs and Outputs, which
    // come from a plug-in that is present.
    EXPECT_EQ(values,
              (std::vector<std::string>{"name=Threshold value=0.25", "name=Label value=kept"}));
    // An input nobody configured is written with definite values too, here with blocking=false,
    // unlike the panel pin above, which starts with true.
    EXPECT_EQ(attributesOf(childrenOf(ghostBlock, "Input").front()),
              "blocking=false bufferSize=1 bufferType=fifo name=in");

    const Element* stoppedBlock = childOf(document->documentElement(), "Filter", "name", "Stopped");
    ASSERT_TRUE(stoppedBlock);
    EXPECT_EQ(childOf(stoppedBlock, "Property", "name", "Gain")->getAttribute("value"), "9");
}

// Called on its own, a serialize call leaves its element in the parent with
// its children in order; one that a failure stopped stays as far as it got,
// and the writer goes on with the next call.
TEST_F(ProjectWriterTest, SerializeCallsLeaveTheirElementsInTheParent)
{
    FilterElement* b = block("B");
    FilterPluginElement* missing =
        project()->createFilterPlugin("Missing", Weft::Core::ComponentVersion("1.0.0"));
    FilterElement* bad = main()->createFilter("Bad", missing->createFactory("FilterBad"));
    bad->setProperty("Good", "1");
    // This byte can occur nowhere in UTF-8, so writing the value fails, but only after the block
    // and its first property have been written.
    bad->setProperty("Broken", "\xff");
    Poco::AutoPtr<Poco::XML::Document> document = new Poco::XML::Document;
    // createElement returns a node the caller owns and appendChild adds the document's own
    // reference, so both hold it and the AutoPtr may release its share at the end.
    Poco::AutoPtr<Element> root = document->createElement("Snippet");
    document->appendChild(root);
    ProjectWriter writer(*project());

    // The good block is written before and after the failing one with the same writer: the second
    // must land in the root again, not inside the element where the failure stopped.
    writer.serialize(*b, *root);
    EXPECT_THROW(writer.serialize(*bad, *root), Poco::DataFormatException);
    writer.serialize(*b, *root);
    const std::vector<Element*> filters = childrenOf(root, "Filter");
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(namesOf(filters), (std::vector<std::string>{"B", "Bad", "B"}));
    // The blocks on either side of the failure are complete, with properties and both pins.
    EXPECT_EQ(tagsOf(filters[0]), "Property Input Output");
    EXPECT_EQ(tagsOf(filters[2]), "Property Input Output");
    const std::vector<Element*> kept = childrenOf(filters[1], "Property");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(attributesOf(kept[0]), "name=Good value=1");
    // The name is set before the value is checked, so the broken property remains with its name
    // alone; nothing after it was written.
    EXPECT_EQ(attributesOf(kept[1]), "name=Broken");
}

TEST_F(ProjectWriterTest, DatesAreOneInstantInUtcAndLocalTime)
{
    // 13:05:09 UTC on a leap day, given in three zones below; all stand for the second 1709211909
    // and have to give the same three attributes.
    const QDateTime leapDay(QDate(2024, 2, 29), QTime(13, 5, 9), Qt::UTC);
    // The expected local time, 14:05:09, is one hour ahead of UTC. In another zone the checks
    // would fail for no fault of the writer, so the test stops here with a clear message.
    ASSERT_EQ(leapDay.toLocalTime().offsetFromUtc(), 3600) << "the test needs TZ=Europe/Paris";
    // The zone of the date given makes no difference.
    for (const QDateTime& forced : {leapDay, leapDay.toLocalTime(), leapDay.toOffsetFromUtc(-7200)})
    {
        ProjectWriter writer(*project());
        writer.forceSaveDate(forced);
        auto document = written(writer);
        const Element* root = document->documentElement();
        EXPECT_EQ(root->getAttribute("format"), "3.0.0");
        EXPECT_EQ(root->getAttribute("date"), "1709211909");
        EXPECT_EQ(root->getAttribute("utcTime"), "2024/02/29 13:05:09");
        EXPECT_EQ(root->getAttribute("localTime"), "2024/02/29 14:05:09");
    }

    ProjectWriter writer(*project());
    // Without a forced date the writer has none until its first write, which takes the current
    // time.
    EXPECT_FALSE(writer.getSaveDate().isValid());
    auto first = written(writer);
    const QDateTime taken = writer.getSaveDate();
    ASSERT_TRUE(taken.isValid());
    auto second = written(writer);
    // The second write has to reuse the date of the first, so that one writer gives the same text
    // each time even when a second passes in between.
    EXPECT_EQ(writer.getSaveDate(), taken);
    const Element* root = second->documentElement();
    for (const char* attribute : {"date", "utcTime", "localTime"})
        EXPECT_EQ(root->getAttribute(attribute), first->documentElement()->getAttribute(attribute))
            << attribute;
    EXPECT_EQ(root->getAttribute("date"), std::to_string(taken.toSecsSinceEpoch()));
    EXPECT_EQ(root->getAttribute("localTime"),
              taken.toLocalTime().toString("yyyy/MM/dd hh:mm:ss").toStdString());
}

TEST_F(ProjectWriterTest, SnippetsTakeTheirElementsInFivePasses)
{
    FilterElement* a = block("A");
    FilterElement* k = block("K");
    FilterElement* x = block("X", other());
    SlideElement* s = project()->createSlide("S");
    PanelElement* readout = panel(*project(), "Readout");
    LinkElement* ak = link(a, k);
    LinkElement* kx = link(k, x);

    // The selection is mixed on purpose. The output goes by kind: panels, blocks, links, flows,
    // slides; within a kind the order of the selection holds, which is why K comes before A.
    auto document = snippet({s, ak, main(), readout, k, kx, a});
    const Element* root = document->documentElement();
    EXPECT_EQ(root->tagName(), "Snippet");
    EXPECT_EQ(attributesOf(root), "format=3.0.0");
    std::vector<std::string> order;
    // getAttribute gives an empty text for a missing attribute, so one expression serves all
    // kinds: a link has no name and shows as its two ends, AK for A to K.
    for (const Element* child : childrenOf(root))
        order.push_back(child->tagName() + " " + child->getAttribute("name") +
                        child->getAttribute("outFilter") + child->getAttribute("inFilter"));
    // The link from K to X joins two flows and is still written as a ScopedLink; a snippet has no
    // Links section.
    EXPECT_EQ(order,
              (std::vector<std::string>{"Panel Readout", "Filter K", "Filter A", "ScopedLink AK",
                                        "ScopedLink KX", "FilterManager Main", "Slide S"}));

    // Even the project's only flow alone makes a snippet.
    auto lone = snippet({main()});
    EXPECT_EQ(lone->documentElement()->tagName(), "Snippet");
    EXPECT_EQ(tagsOf(lone->documentElement()), "FilterManager");
}

TEST_F(ProjectWriterTest, TextsComeBackFromTheParserUnchanged)
{
    // Tab, line feed and carriage return matter most here: an XML parser turns them into spaces
    // when they stand raw in an attribute, so they only come back if written as character
    // references.
    const QString name = QString::fromUtf8("Ça \"<&>'\tfin\nligne\r日本");
    // The text already contains an escaped ampersand, which has to come back as those five
    // characters and not as a single one. The bytes near the end are one character of four bytes.
    const std::string value = "Zoë's \"<b>&amp;\"\t\n\r\xF0\x9F\x8E\xB5 end";
    SlideElement* slide = project()->createSlide(name);
    slide->setProperty("title", value);
    PanelElement* label = panel(*slide, name);
    label->setProperty("Text", value);
    // The same value is written at three depths, in the project, a slide and a panel, and the name
    // goes through an attribute of its own.
    project()->setProperty("Title", value);

    auto document = written();
    const Element* root = document->documentElement();
    EXPECT_EQ(childOf(root, "Property", "name", "Title")->getAttribute("value"), value);
    const Element* written =
        childOf(childrenOf(root, "Slides").front(), "Slide", "name", name.toUtf8().toStdString());
    ASSERT_TRUE(written);
    EXPECT_EQ(childOf(written, "Property", "name", "title")->getAttribute("value"), value);
    const Element* writtenPanel = childOf(written, "Panel", "name", name.toUtf8().toStdString());
    ASSERT_TRUE(writtenPanel);
    EXPECT_EQ(childOf(writtenPanel, "Property", "name", "Text")->getAttribute("value"), value);
}

class ProjectWriterFileTest : public ProjectWriterTest
{
protected:
    QString path() const { return folder.filePath("bench.flow"); }
    // Lists the folder after a save, so that a visible work file left beside bench.flow would show
    // as a second entry.
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files); }
    QByteArray contents() const
    {
        QFile file(path());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    QTemporaryDir folder;
};

TEST_F(ProjectWriterFileTest, AFailedSaveLeavesThePreviousFileAsItWas)
{
    {
        QFile previous(path());
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        // The length is given because the text contains a zero byte, at which a plain C string
        // would end: 8 + 1 + 5 = 14 bytes.
        previous.write("previous\0bytes", 14);
    }
    // The first five values are not valid UTF-8 and are reported as such. The last three decode
    // correctly but are characters XML 1.0 does not allow, so the message names the character
    // instead.
    struct Case
    {
        const char* what;
        std::string value;
        std::string failure;
    } cases[] = {
        {"a byte that starts nothing", "ab\xFF",
         "Invalid UTF-8 encoding: attribute 'value' of Property 'Title'"},
        {"an overlong slash", "\xC0\xAF",
         "Invalid UTF-8 encoding: attribute 'value' of Property 'Title'"},
        {"a surrogate", "\xED\xA0\x80",
         "Invalid UTF-8 encoding: attribute 'value' of Property 'Title'"},
        {"a cut sequence", "\xE2\x82",
         "Invalid UTF-8 encoding: attribute 'value' of Property 'Title'"},
        {"past Unicode", "\xF4\x90\x80\x80",
         "Invalid UTF-8 encoding: attribute 'value' of Property 'Title'"},
        {"a control character", "bell\x07",
         "Invalid XML character U+0007 in attribute 'value' of Property 'Title'"},
        {"a vertical tab", "\x0B",
         "Invalid XML character U+000B in attribute 'value' of Property 'Title'"},
        {"a non-character", "\xEF\xBF\xBE",
         "Invalid XML character U+FFFE in attribute 'value' of Property 'Title'"},
    };
    for (const Case& c : cases)
    {
        // The project accepts the bytes as they are; they are refused only when written. The file
        // is compared after each case, so a case cannot hide damage done by an earlier one.
        project()->setProperty("Title", c.value);
        ProjectWriter writer(*project());
        try
        {
            writer.write(path());
            ADD_FAILURE() << c.what << ": no failure";
        }
        catch (const Poco::DataFormatException& e)
        {
            EXPECT_EQ(e.message(), c.failure) << c.what;
        }
        EXPECT_EQ(contents(), QByteArray("previous\0bytes", 14)) << c.what;
        EXPECT_EQ(files(), QStringList{"bench.flow"}) << c.what;
    }

    // A stream gets nothing either: the document is refused before it is printed.
    std::ostringstream out;
    // Title still holds the value of the last case, so this write is refused as well. The stream
    // has to be empty, not cut off in the middle.
    EXPECT_THROW(ProjectWriter(*project()).write(out), Poco::DataFormatException);
    EXPECT_TRUE(out.str().empty());

    // An element that is not what its type says fails the save the same way.
    project()->setProperty("Title", "fine");
    // Says it is a block but is of another class, so the writer's cast to the class for blocks
    // fails and the error names the element.
    Testing::TestElement impostor("Impostor", ElementType::Filter);
    ProjectWriter writer(*project());
    writer.setSnippetElements({&impostor});
    EXPECT_EQ(Testing::failureOf<Poco::BadCastException>([&] { writer.write(path()); }),
              "Cannot write block 'Impostor'");
    EXPECT_EQ(contents(), QByteArray("previous\0bytes", 14));
    EXPECT_EQ(files(), QStringList{"bench.flow"});
}

TEST_F(ProjectWriterFileTest, ASaveReplacesTheFileWhole)
{
    project()->setProperty("Title", "first");
    // The first save creates the file, the second goes over an existing one; both must leave
    // exactly one file in the folder.
    ProjectWriter(*project()).write(path());
    project()->setProperty("Title", "second");
    ProjectWriter writer(*project());
    writer.write(path());
    EXPECT_EQ(files(), QStringList{"bench.flow"});

    std::stringstream streamed;
    // Uses the writer that wrote the file, because it keeps its save date; a new writer could take
    // a later second and the two texts would differ.
    writer.write(streamed);
    EXPECT_EQ(contents().toStdString(), streamed.str());
    EXPECT_NE(streamed.str().find("value=\"second\""), std::string::npos);

    // The folder does not exist, and the writer is expected to report that rather than create it.
    // The good file beside it stays alone.
    const QString nowhere = folder.filePath("missing/bench.flow");
    EXPECT_THROW(writer.write(nowhere), Poco::FileException);
    EXPECT_FALSE(QFile::exists(nowhere));
    EXPECT_EQ(files(), QStringList{"bench.flow"});
}

TEST_F(ProjectWriterTest, SavingWhileTheFlowsRun)
{
    FilterElement* a = block("A");
    FilterElement* k = block("K");
    FilterElement* x = block("X", other());
    link(a, k);
    // Between the two flows and asynchronous, so that the saves below meet a link within a flow as
    // well as one across flows while data runs.
    link(k, x, true);
    _engine.startFlows();
    // Without running flows the rest would pass without showing anything, hence an assertion.
    ASSERT_TRUE(_engine.main().isStarted());

    RealInputPinElement* in = k->getInputPin("in");
    for (int round = 1; round <= 40; ++round)
    {
        // The settings change between saves as a user would change them.
        in->getProperty("BufferSize").set(std::to_string(round));
        // Odd rounds give lifo, even ones fifo, while the period runs through 1, 2, 0. Round 5
        // thus expects size 5, lifo and period 2, so a value left over from the round before would
        // be noticed.
        in->getProperty("BufferType").set(std::to_string(round % 2));
        main()->setProperty("MinPeriod", std::to_string(round % 3));
        auto document = written();
        const Element* root = document->documentElement();
        const Element* flow = childOf(root, "FilterManager", "name", "Main");
        ASSERT_TRUE(flow);
        EXPECT_EQ(flow->getAttribute("minPeriod"), std::to_string(round % 3));
        // Both block connections count: A to K and K to X. The CrossLink that K to X also has is
        // not included, as only the Link tag is asked for.
        EXPECT_EQ(childrenOf(childrenOf(root, "Links").front(), "Link").size(), 2u);
        // Kept in a variable because the input element taken from it in the next statement belongs
        // to this document and would dangle if the document were a temporary.
        auto kept = snippet({k});
        const Element* input =
            childrenOf(childrenOf(kept->documentElement(), "Filter").front(), "Input").front();
        EXPECT_EQ(input->getAttribute("bufferSize"), std::to_string(round));
        EXPECT_EQ(input->getAttribute("bufferType"), round % 2 ? "lifo" : "fifo");
    }
    // Saving must not stop the flows, not even for a moment that ends with them left stopped.
    EXPECT_TRUE(_engine.main().isStarted());
}

} // namespace
} // namespace Bench
