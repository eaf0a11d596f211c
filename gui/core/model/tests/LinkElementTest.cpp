// Links between pin elements: where a link is drawn (its scope), the links
// the project makes and removes, and the engine attachment behind them on
// real blocks of the pin test plug-in: what the engine decided about
// synchronous links, re-attaching that changes nothing, and links that
// follow their blocks being disabled and enabled.
#include "Bench/LinkElement.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PinManager.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/Testing/Failure.h"
#include "Bench/Testing/PinTestProject.h"
#include "Bench/Testing/TestElement.h"
#include "Bench/Testing/TreePins.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/Filter.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::PinTestProject;
using Testing::RecordingObserver;
using Testing::TestElement;

using Holder = Testing::PinHolder;
using Testing::TreeInput;
using Testing::TreeOutput;

// project { Main { a, b, group { g, h } }, Other { c }, slide { panel }, projectPanel }
struct ScopeTree
{
    TestElement project{"project", ElementType::Project};
    TestElement main{"Main", ElementType::FilterManager, &project};
    TestElement other{"Other", ElementType::FilterManager, &project};
    TestElement slide{"slide", ElementType::Slide, &project};
    TestElement group{"group", ElementType::FilterGroup, &main};
    Holder a{"a", &main}, b{"b", &main}, c{"c", &other}, g{"g", &group}, h{"h", &group};
    Holder panel{"panel", &slide}, projectPanel{"projectPanel", &project};
};

TEST(LinkScopeTest, ScopeTable)
{
    ScopeTree tree;
    struct Case
    {
        const char* name;
        Holder* from;
        Holder* to;
        bool shared;
        const ElementBase* scope;
    } cases[] = {
        {"two blocks of one flow", &tree.a, &tree.b, false, &tree.main},
        {"a block to itself", &tree.a, &tree.a, false, &tree.main},
        {"two blocks of one group", &tree.g, &tree.h, false, &tree.group},
        {"across flows", &tree.a, &tree.c, false, &tree.project},
        {"flow to a panel of the project", &tree.c, &tree.projectPanel, false, &tree.project},
        {"a panel of the project to a flow", &tree.projectPanel, &tree.a, false, &tree.project},
        {"out of a group to its flow", &tree.g, &tree.b, false, nullptr},
        {"a block to a panel on a slide", &tree.a, &tree.panel, false, nullptr},
        {"a shared output to a panel on a slide", &tree.a, &tree.panel, true, &tree.slide},
    };
    for (const Case& test : cases)
    {
        TreeOutput out(test.from,
                       test.shared ? ElementType::SharedOutputPin : ElementType::OutputPin);
        TreeInput in(test.to);
        EXPECT_EQ(LinkElement::scopeOf(&out, &in), test.scope) << test.name;
    }
}

TEST(LinkScopeTest, NamesAndPredicates)
{
    ScopeTree tree;
    TreeOutput out(&tree.a);
    TreeInput in(&tree.b);
    TreeInput elsewhere(&tree.c);
    LinkElement link(&out, &in, false);

    EXPECT_EQ(link.getType(), 0x8000u);
    EXPECT_EQ(link.getElementName(), "out -> in");
    EXPECT_EQ(link.getHelpContent("description"), "");
    EXPECT_FALSE(link.isComplete());
    EXPECT_FALSE(link.isActive());
    EXPECT_TRUE((LinkElement::PinPredicate{&out, &in}(&link)));
    EXPECT_FALSE((LinkElement::PinPredicate{&out, &elsewhere}(&link)));
    EXPECT_TRUE((LinkElement::AnyPinPredicate{&in}(&link)));
    EXPECT_FALSE((LinkElement::AnyPinPredicate{&elsewhere}(&link)));
}

class LinkElementTest : public ::testing::Test
{
protected:
    // An enabled block in the other flow.
    std::unique_ptr<FilterElement> otherBlock(const QString& name)
    {
        FilterManagerElement* other = project()->getFilterManager("Other");
        auto block = std::make_unique<FilterElement>(
            name,
            _engine.plugin()->getFactory(FilterFactoryElement::filterRefToName("FilterPinList")),
            other->getInternalManager());
        ElementBase::ScopedCreateChild announce(block.get(), other);
        block->enable();
        return block;
    }
    FilterElement* block(const QString& name, const QString& type = "FilterPinList")
    {
        _blocks.push_back(_engine.block(name, type));
        _blocks.back()->enable();
        return _blocks.back().get();
    }
    Project* project() const { return _engine.project(); }
    // The blocks here go without events: their links go first.
    void TearDown() override
    {
        while (!project()->getLinks().isEmpty())
            project()->removeLink(project()->getLinks().first());
    }

    PinTestProject _engine{"LinkElementTest"};
    std::vector<std::unique_ptr<FilterElement>> _blocks;
};

TEST_F(LinkElementTest, AnEngineRefusalNamesBothEnds)
{
    FilterElement* doubles = block("doubles");
    FilterElement* integers = block("integers", "FilterIntPins");
    RealOutputPinElement* out = doubles->getOutputPin("out");
    RealInputPinElement* in = integers->getInputPin("in");

    EXPECT_EQ(
        Testing::failureOf<Poco::RuntimeException>([&] { project()->createLink(out, in, false); }),
        "Cannot attach output pin 'out' to input pin 'in': Bad data format");
    LinkElement* link = project()->getLink(out, in);
    EXPECT_FALSE(link->isActive());
    EXPECT_EQ(in->getInternalPin()->getSource(), nullptr);
    EXPECT_EQ(Testing::failureOf<Poco::RuntimeException>([&] { link->updateAttach(false); }),
              "Cannot attach output pin 'out' to input pin 'in': Bad data format");
}

TEST_F(LinkElementTest, EngineDecidesWhetherALinkIsSynchronous)
{
    FilterElement* a = block("a");
    FilterElement* b = block("b");
    auto c = otherBlock("c");
    struct Case
    {
        const char* name;
        FilterElement* from;
        FilterElement* to;
        bool asynchronous;
        bool synchronous;
    } cases[] = {
        {"within a flow", a, b, false, true},
        {"asked asynchronous", a, b, true, false},
        {"a self-link", a, a, false, false},
        {"across flows", a, c.get(), false, false},
    };
    for (const Case& test : cases)
    {
        RealOutputPinElement* out = test.from->getOutputPin("out");
        RealInputPinElement* in = test.to->getInputPin("in");
        LinkElement* link = project()->createLink(out, in, test.asynchronous);
        EXPECT_EQ(link->isSynchronous(), test.synchronous) << test.name;
        EXPECT_EQ(in->getInternalPin()->getIsSynchronous(), test.synchronous) << test.name;
        EXPECT_TRUE(link->isActive()) << test.name;
        EXPECT_TRUE(link->isComplete()) << test.name;
        EXPECT_EQ(link->getParent(), project()) << test.name;
        EXPECT_EQ(in->getInternalPin()->getSource(), out->getInternalPin()) << test.name;
        project()->removeLink(link);
        EXPECT_EQ(in->getInternalPin()->getSource(), nullptr) << test.name;
        EXPECT_FALSE(in->isAttached()) << test.name;
        EXPECT_FALSE(out->isAttached()) << test.name;
    }
    EXPECT_TRUE(project()->getLinks().isEmpty());
}

TEST_F(LinkElementTest, AttachingAgainChangesNothingAndSendsNothing)
{
    FilterElement* a = block("a");
    FilterElement* b = block("b");
    LinkElement* link = project()->createLink(a->getOutputPin("out"), b->getInputPin("in"), false);
    Weft::Core::AbstractOutputPin* source = b->getInputPin("in")->getInternalPin()->getSource();
    EventLog log;
    RecordingObserver linkObserver("link", log, link);
    RecordingObserver pinObserver("in", log, b->getInputPin("in"));

    link->updateAttach(false);
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(b->getInputPin("in")->getInternalPin()->getSource(), source);

    // Detaching tells the link and both ends; attaching again restores it.
    link->updateAttach(true);
    EXPECT_FALSE(link->isActive());
    EXPECT_FALSE(log.empty());
    link->updateAttach(false);
    EXPECT_TRUE(link->isActive());
    EXPECT_TRUE(link->isSynchronous());
}

TEST_F(LinkElementTest, LinkFollowsItsBlocks)
{
    FilterElement* a = block("a");
    FilterElement* b = block("b");
    LinkElement* link = project()->createLink(a->getOutputPin("out"), b->getInputPin("in"), false);
    _engine.startFlows();

    b->disable();
    EXPECT_FALSE(link->isActive());
    EXPECT_EQ(project()->getLinks().size(), 1);
    b->enable();
    EXPECT_TRUE(link->isActive());
    EXPECT_TRUE(link->isSynchronous());

    a->disable();
    EXPECT_FALSE(link->isActive());
    a->enable();
    EXPECT_TRUE(link->isActive());
}

TEST_F(LinkElementTest, CreateAndLookUpRefusals)
{
    FilterElement* a = block("a");
    FilterElement* b = block("b");
    RealOutputPinElement* out = a->getOutputPin("out");
    RealInputPinElement* in = b->getInputPin("in");
    TestElement slide("slide", ElementType::Slide);
    Holder panel("panel", &slide);
    TreeInput panelIn(&panel);

    auto message = [](auto&& call) -> std::string
    {
        try
        {
            call();
        }
        catch (const Poco::Exception& e)
        {
            return e.name() + std::string(": ") + e.message();
        }
        return "no error";
    };
    EXPECT_EQ(message([&] { project()->createLink(nullptr, in, false); }).rfind("Null pointer", 0),
              0u);
    EXPECT_EQ(message([&] { project()->createLink(out, nullptr, false); }).rfind("Null pointer", 0),
              0u);
    EXPECT_EQ(message([&] { project()->getLink(out, in); }),
              "Not found: Unexisting link from output output pin 'out' to input input pin 'in'");
    EXPECT_EQ(message([&] { project()->createLink(out, &panelIn, false); }),
              "Illegal state: Incompatible scope for link from output pin 'out' to input pin 'in'");

    LinkElement* link = project()->createLink(out, in, false);
    EXPECT_EQ(project()->getLink(out, in), link);
    EXPECT_EQ(message([&] { project()->createLink(out, in, false); }),
              "Exists: The input pin 'in' is already attached");
    EXPECT_EQ(message([&] { project()->createLink(b->getOutputPin("out"), in, true); }),
              "Exists: The input pin 'in' is already attached");
    EXPECT_EQ(project()->getLinks().size(), 1);

    project()->removeLink(out, &panelIn); // not linked: nothing
    project()->removeLink(out, in);
    EXPECT_EQ(project()->tryGetLink(out, in), nullptr);
    EXPECT_FALSE(in->getInternalPin()->getSource());
}

TEST_F(LinkElementTest, APinThatGoesTakesItsLinksAlong)
{
    FilterElement* a = block("a");
    FilterElement* b = block("b");
    RealOutputPinElement* out = a->getOutputPin("out");
    project()->createLink(out, b->getInputPin("in"), false);

    // The engine block drops its input; the element follows on the next enable.
    b->getInternalFilter()->properties().get("Inputs").deSerialize("");
    b->disable();
    b->enable();

    ASSERT_TRUE(b->getInputPins().isEmpty());
    EXPECT_TRUE(project()->getLinks().isEmpty());
    EXPECT_FALSE(out->isAttached());
    EXPECT_TRUE(out->getInternalPin()->getTargets().empty());
}

} // namespace
} // namespace Bench
