// A group's border on real blocks of the pin test plug-in: where new exported
// pins go and how moves reorder them, what may be exported, renames, and the
// engine links that run through exported pins to the inner pins behind them.
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/LinkElement.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/Testing/Failure.h"
#include "Bench/Testing/PinTestProject.h"
#include "Bench/Testing/TestElement.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::failureOf;
using Testing::PinTestProject;
using Testing::RecordingObserver;

// Stands in for an element that owns pins but is neither a block nor a group. It is a tree element
// and a pin manager at once, and toElement() joins the two by returning the object itself.
class PanelLike : public Testing::TestElement, public PinManager
{
public:
    PanelLike() : TestElement("panel", ElementType::Panel) {}
    ElementBase* toElement() override { return this; }
};

// The least that makes an input pin: the pure stubs say that it is not valid and has no real pin
// behind it. It only has to be offered for export and refused because of its owner.
class LooseInput : public InputPinElement
{
public:
    explicit LooseInput(PanelLike* panel) : InputPinElement(panel) {}
    QString getElementName() const override { return "loose"; }
    bool isValid() const override { return false; }
    bool isBlocking() const override { return false; }
    RealInputPinElement* getRealPin() const override { return nullptr; }
};

class ExportPinTest : public ::testing::Test
{
protected:
    FilterManagerElement* flow() const { return _engine.flow(); }
    Project* project() const { return _engine.project(); }
    FilterElement* add(FilterGroupElementBase* container, const QString& name)
    {
        return _engine.add(container, name);
    }
    // Reads the engine and not the element tree. When the result equals engineOut() of another
    // block, the engine joins the two blocks directly and the border pins between them leave no
    // trace there.
    static Weft::Core::AbstractOutputPin* sourceOf(FilterElement* block)
    {
        return block->getInputPin("in")->getInternalPin()->getSource();
    }
    static Weft::Core::AbstractOutputPin* engineOut(FilterElement* block)
    {
        return block->getOutputPin("out")->getInternalPin();
    }

    PinTestProject _engine{"ExportPinElementTest"};
};

TEST_F(ExportPinTest, NewPinsGoBelowTheLowestOfTheirKind)
{
    FilterGroupElement* g = flow()->createGroup("G");
    ExportInputPinElement* in1 = g->createInputPin("in1");
    ExportInputPinElement* in2 = g->createInputPin("in2");
    ExportOutputPinElement* out1 = g->createOutputPin("out1");
    ExportOutputPinElement* out2 = g->createOutputPin("out2");
    // The first pin of a kind goes to a fixed place and the next one 50 lower. Inputs and outputs
    // are counted apart, so out1 starts at 5000 again although two inputs exist.
    EXPECT_EQ(in1->getPosition(), QPoint(4700, 5000));
    EXPECT_EQ(in2->getPosition(), QPoint(4700, 5050));
    EXPECT_EQ(out1->getPosition(), QPoint(5300, 5000));
    EXPECT_EQ(out2->getPosition(), QPoint(5300, 5050));

    // Under the lowest one, at its x; pins above the top edge do not count.
    in1->setPosition(QPoint(10, 6000));
    in2->setPosition(QPoint(20, -100));
    EXPECT_EQ(g->createInputPin("in3")->getPosition(), QPoint(10, 6050));
    // A pin at exactly 0 does not count either: with outputs at -5 and 0, the new one goes to the
    // starting place (5300, 5000) and not to (0, 50).
    out1->setPosition(QPoint(0, -5));
    out2->setPosition(QPoint(0, 0));
    EXPECT_EQ(g->createOutputPin("out3")->getPosition(), QPoint(5300, 5000));

    EXPECT_EQ(in1->getType(), 0x8500C00u);
    EXPECT_EQ(out1->getType(), 0x8301400u);
    EXPECT_EQ(in1->getParent(), g);
    EXPECT_EQ(g->getInputPin("in1"), in1);
    // The group hides the general lookup of its base class with one of its own, so the qualified
    // name is needed to reach the former. Both must find the same pin.
    EXPECT_EQ(g->PinManager::getOutputPin("out2"), out2);
    EXPECT_EQ(failureOf<Poco::ExistsException>([&] { g->createInputPin("in1"); }),
              "Already existing input pin 'in1' in group 'Main.G'");
    EXPECT_EQ(failureOf<Poco::ExistsException>([&] { g->createOutputPin("out1"); }),
              "Already existing output pin 'out1' in group 'Main.G'");
    EXPECT_EQ(failureOf<Poco::IllegalStateException>([&] { g->createInputPin(""); }),
              "The name of input pin element cannot be empty");
}

TEST_F(ExportPinTest, MovesKeepTheBorderSortedFromTopToBottom)
{
    FilterGroupElement* g = flow()->createGroup("G");
    ExportInputPinElement* a = g->createInputPin("a");
    ExportInputPinElement* b = g->createInputPin("b");
    ExportInputPinElement* c = g->createInputPin("c");
    ExportOutputPinElement* x = g->createOutputPin("x");
    ExportOutputPinElement* y = g->createOutputPin("y");
    EventLog log;
    RecordingObserver watcher("group", log, g);

    // The pins were created at 5000, 5050 and 5100, so a move to 4000 takes c from index 2 to the
    // front. The new order is announced before the change of position. The group's own list and
    // that of the base class must be reordered together.
    c->setPosition(QPoint(4700, 4000));
    EXPECT_EQ(g->getInputPins(), (QList<ExportInputPinElement*>{c, a, b}));
    EXPECT_EQ(g->PinManager::getInputPins(), (QList<InputPinElement*>{c, a, b}));
    EXPECT_EQ(log, (EventLog{"group: ChangeIndex(c, was 2)", "group: Change(c, hint 1)"}));

    log.clear();
    // 4500 still lies between c at 4000 and b at 5050, so the order stays and only the change of
    // position is announced. The x of 0 shows that the horizontal place has no part in the
    // sorting.
    a->setPosition(QPoint(0, 4500));
    EXPECT_EQ(g->getInputPins(), (QList<ExportInputPinElement*>{c, a, b}));
    EXPECT_EQ(log, (EventLog{"group: Change(a, hint 1)"}));

    log.clear();
    // The outputs follow the same rule: x goes from 5000 to 9000, past y at 5050.
    x->setPosition(QPoint(5300, 9000));
    EXPECT_EQ(g->getOutputPins(), (QList<ExportOutputPinElement*>{y, x}));
    EXPECT_EQ(g->PinManager::getOutputPins(), (QList<OutputPinElement*>{y, x}));
    EXPECT_EQ(log, (EventLog{"group: ChangeIndex(x, was 0)", "group: Change(x, hint 1)"}));
}

TEST_F(ExportPinTest, WhatMayBeExported)
{
    FilterGroupElement* g = flow()->createGroup("G");
    FilterGroupElement* h = g->createGroup("H");
    FilterElement* inner = add(g, "inner");
    FilterElement* linked = add(g, "linked");
    FilterElement* outside = add(flow(), "outside");
    ExportInputPinElement* hin = h->createInputPin("hin");
    ExportInputPinElement* gin = g->createInputPin("gin");
    ExportOutputPinElement* gout = g->createOutputPin("gout");
    // This link gives the test its two attached pins, the input of linked and the output of inner.
    // They are treated differently below: the input is refused for export and the output is
    // accepted.
    project()->createLink(inner->getOutputPin("out"), linked->getInputPin("in"), false);

    // Something in the group that is neither a block nor a group.
    PanelLike panel;
    LooseInput loose(&panel);
    {
        // The panel is placed in g so that its group is no ground for refusing its pin. What is
        // left to refuse is the kind of its owner.
        ElementBase::ScopedCreateChild place(&panel, g);
    }

    // One refused export: the border pin asked, the pin offered to it, and the full message
    // expected. The name appears only in the output of a failed check, to tell the cases apart.
    struct Case
    {
        const char* name;
        ExportPinElement* target;
        PinElement* pin;
        const char* message;
    } refused[] = {
        {"an output as an input", gin, inner->getOutputPin("out"),
         "Cannot export output pin 'out' as input pin 'gin' because it's not an input"},
        {"an input as an output", gout, inner->getInputPin("in"),
         "Cannot export input pin 'in' as output pin 'gout' because it's not an output"},
        {"a pin of a block outside", gin, outside->getInputPin("in"),
         "Cannot export input pin 'in' because it is not in same group as input pin 'gin'"},
        {"the group's own border", gin, gin,
         "Cannot export input pin 'gin' because it is not in same group as input pin 'gin'"},
        {"a pin of something else", gin, &loose,
         "Cannot export input pin 'loose' because it's not from a block/group"},
    };
    for (const Case& test : refused)
    {
        // A previous export goes first, whatever comes next.
        PinElement* previous = test.target == gin
                                   ? static_cast<PinElement*>(inner->getInputPin("in"))
                                   : inner->getOutputPin("out");
        test.target->setExportedPin(previous);
        EXPECT_EQ(failureOf<Poco::InvalidArgumentException>(
                      [&] { test.target->setExportedPin(test.pin); }),
                  test.message)
            << test.name;
        // A refused export is not rolled back to the earlier one. The border pin ends up empty,
        // and the pin it exported before is free again.
        EXPECT_EQ(test.target->tryGetExportedPin(), nullptr) << test.name;
        EXPECT_FALSE(previous->isExported()) << test.name;
    }

    EXPECT_EQ(failureOf<Poco::IllegalStateException>(
                  [&] { gin->setExportedPin(linked->getInputPin("in")); }),
              "Cannot export input pin 'in' because it is already attached");
    EXPECT_EQ(gin->tryGetExportLink(), nullptr);

    // A linked output may be exported and stays linked; a sub-group's border may be.
    gout->setExportedPin(inner->getOutputPin("out"));
    EXPECT_EQ(gout->tryGetExportedPin(), inner->getOutputPin("out"));
    EXPECT_EQ(inner->getOutputPin("out")->getLinks().size(), 1);
    EXPECT_TRUE(g->hasOutputPinOf(inner->getOutputPin("out")));
    EXPECT_EQ(g->getOutputPinOf(inner->getOutputPin("out")), gout);
    // The export link belongs to the border pin that exports, not to the group, and its name is
    // made of both pins, the inner one first.
    gin->setExportedPin(hin);
    EXPECT_EQ(g->getInputPinOf(hin), gin);
    EXPECT_EQ(gin->tryGetExportLink()->getElementName(), "hin as gin");
    EXPECT_EQ(gin->tryGetExportLink()->getType(), 0x10000u);
    EXPECT_EQ(gin->tryGetExportLink()->getParent(), gin);
    // Asking for the border pin of something not exported throws. A caller that does not know
    // whether there is an export can ask with hasOutputPinOf() first, as above.
    EXPECT_EQ(
        failureOf<Poco::NotFoundException>([&] { g->getInputPinOf(inner->getInputPin("in")); }),
        "The exported input pin of 'in' does not exist");
    EXPECT_EQ(
        failureOf<Poco::NotFoundException>([&] { g->getOutputPinOf(linked->getOutputPin("out")); }),
        "The exported output pin of 'out' does not exist");

    // Un-exporting an empty pin does nothing.
    ExportInputPinElement* empty = g->createInputPin("empty");
    EventLog log;
    RecordingObserver watcher("group", log, g);
    empty->setExportedPin(nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(ExportPinTest, RenamesAndRemovals)
{
    FilterGroupElement* g = flow()->createGroup("G");
    ExportInputPinElement* a = g->createInputPin("a");
    g->createInputPin("b");
    ExportOutputPinElement* out = g->createOutputPin("b");
    FilterGroupElement* k = flow()->createGroup("K");
    ExportInputPinElement* foreign = k->createInputPin("f");
    EventLog log;
    RecordingObserver watcher("group", log, g);

    // Giving a pin the name it already has is no duplicate and no change: no exception and no
    // event.
    a->setElementName("a");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(failureOf<Poco::ExistsException>([&] { a->setElementName("b"); }),
              "Already existing input pin 'b'");
    EXPECT_EQ(failureOf<Poco::IllegalStateException>([&] { out->setElementName(""); }),
              "The name of output pin element cannot be empty");
    EXPECT_TRUE(log.empty());
    // Inputs and outputs have names of their own.
    out->setElementName("a");
    EXPECT_EQ(log, (EventLog{"group: Rename(a, was b)"}));

    // A pin can be removed only by the group that holds it. A null pin is reported the same way,
    // with an empty name in the message.
    EXPECT_EQ(failureOf<Poco::NotFoundException>([&] { g->removeInputPin(foreign); }),
              "The input pin 'f' doesn't exist");
    EXPECT_EQ(failureOf<Poco::NotFoundException>([&] { g->removeOutputPin(nullptr); }),
              "The output pin '' doesn't exist");
    g->removeInputPin(a);
    // The removal must reach the group's own list and the list of its base class, or the two would
    // disagree about the border.
    EXPECT_EQ(g->getInputPins().size(), 1);
    EXPECT_EQ(g->PinManager::getInputPins().size(), 1);
    EXPECT_FALSE(g->hasInputPin("a"));
}

TEST_F(ExportPinTest, EngineLinksRunThroughTheBorder)
{
    FilterElement* source = add(flow(), "source");
    FilterElement* sink = add(flow(), "sink");
    FilterGroupElement* g = flow()->createGroup("G");
    FilterElement* inner = add(g, "inner");
    ExportInputPinElement* gin = g->createInputPin("gin");
    ExportOutputPinElement* gout = g->createOutputPin("gout");

    // Linked before anything is exported: in the tree, not in the engine.
    LinkElement* into = project()->createLink(source->getOutputPin("out"), gin, false);
    LinkElement* outOf = project()->createLink(gout, sink->getInputPin("in"), false);
    // The link belongs to the outer flow, where both of its ends can be seen, although gin is a
    // pin of the group.
    EXPECT_EQ(into->getScope(), flow());
    EXPECT_FALSE(into->isActive());
    EXPECT_FALSE(gin->isValid());
    EXPECT_EQ(gin->getRealPin(), nullptr);

    // No link is created or touched here, yet each export completes a path that was waiting:
    // source to inner through gin, and inner to sink through gout. The engine then gets its two
    // links.
    gin->setExportedPin(inner->getInputPin("in"));
    gout->setExportedPin(inner->getOutputPin("out"));
    EXPECT_EQ(sourceOf(inner), engineOut(source));
    EXPECT_EQ(sourceOf(sink), engineOut(inner));
    EXPECT_TRUE(into->isActive());
    EXPECT_TRUE(outOf->isActive());
    EXPECT_TRUE(into->isSynchronous());
    EXPECT_TRUE(gin->tryGetExportLink()->isActive());
    EXPECT_TRUE(gout->tryGetExportLink()->isActive());
    // The two lookups go in opposite directions: getRealPin() from the border inwards to the
    // block's pin, findRealAttachedPin() from that pin outwards, through gin and the link, to the
    // output that feeds it.
    EXPECT_EQ(gin->getRealPin(), inner->getInputPin("in"));
    EXPECT_EQ(inner->getInputPin("in")->findRealAttachedPin(), source->getOutputPin("out"));

    // A disabled inner block: the links stay in the tree, inactive, and come back.
    inner->disable();
    EXPECT_FALSE(into->isActive());
    EXPECT_FALSE(gin->tryGetExportLink()->isActive());
    inner->enable();
    EXPECT_EQ(sourceOf(inner), engineOut(source));
    EXPECT_EQ(sourceOf(sink), engineOut(inner));

    // Un-exporting detaches in the engine and keeps the outer link.
    gin->setExportedPin(nullptr);
    EXPECT_EQ(sourceOf(inner), nullptr);
    EXPECT_EQ(project()->getLinks().size(), 2);
    // The input of inner was attached through its export alone, so without it the pin is free for
    // another link.
    EXPECT_FALSE(inner->getInputPin("in")->isAttached());

    // The inner block going empties the border pin.
    g->removeFilter(inner);
    // The export ends with the block, but gout stays in place and keeps its link to sink. Only the
    // engine side of that link is gone, so a later export could use it.
    EXPECT_EQ(gout->tryGetExportedPin(), nullptr);
    EXPECT_EQ(sink->getInputPin("in")->getInternalPin()->getSource(), nullptr);
    EXPECT_EQ(project()->getLinks().size(), 2);

    // A border pin going takes its links.
    g->removeOutputPin(gout);
    // Only the link that left from gout is removed; the one into gin stays.
    EXPECT_EQ(project()->getLinks(), (Project::Links{into}));
}

TEST_F(ExportPinTest, NestedBordersAndTheActivityOfExportLinks)
{
    FilterElement* source = add(flow(), "source");
    FilterGroupElement* g = flow()->createGroup("G");
    FilterGroupElement* h = g->createGroup("H");
    FilterElement* inner = add(h, "inner");
    ExportInputPinElement* hin = h->createInputPin("hin");
    ExportInputPinElement* gin = g->createInputPin("gin");
    hin->setExportedPin(inner->getInputPin("in"));
    gin->setExportedPin(hin);
    // Both exports are in place, but nothing feeds the outer border yet. An export link is active
    // only when the whole path is complete.
    EXPECT_FALSE(hin->tryGetExportLink()->isActive());

    // This completes source, gin, hin, inner. The engine holds one direct link from the first to
    // the last, and both export links on the way become active.
    project()->createLink(source->getOutputPin("out"), gin, true);
    EXPECT_EQ(sourceOf(inner), engineOut(source));
    EXPECT_EQ(inner->getInputPin("in")->findRealAttachedPin(), source->getOutputPin("out"));
    EXPECT_TRUE(hin->tryGetExportLink()->isActive());
    EXPECT_TRUE(gin->tryGetExportLink()->isActive());

    // The source disabled: the outer link is not complete any more.
    source->disable();
    EXPECT_FALSE(hin->tryGetExportLink()->isActive());
    source->enable();
    EXPECT_TRUE(hin->tryGetExportLink()->isActive());

    // The middle export goes: the engine link goes with it.
    hin->setExportedPin(nullptr);
    EXPECT_EQ(sourceOf(inner), nullptr);
    // The outer export keeps pointing at hin even though hin now leads nowhere. That is why
    // exporting again on the inner level alone is enough to bring the engine link back.
    EXPECT_EQ(gin->tryGetExportedPin(), hin);

    // Destroying a group with exports and links leaves nothing behind.
    hin->setExportedPin(inner->getInputPin("in"));
    EXPECT_EQ(sourceOf(inner), engineOut(source));
    flow()->removeGroup(g);
    // The link lies in the outer flow but ends on a pin of the removed group, so it has to go as
    // well, and the source's output must forget it.
    EXPECT_TRUE(project()->getLinks().isEmpty());
    EXPECT_TRUE(source->getOutputPin("out")->getLinks().isEmpty());
}

TEST_F(ExportPinTest, ARefusedAttachmentDropsTheNewExport)
{
    FilterElement* source = add(flow(), "source");
    FilterGroupElement* g = flow()->createGroup("G");
    FilterElement* doubles = add(g, "doubles");
    FilterElement* integers = _engine.add(g, "integers", "FilterIntPins");
    ExportInputPinElement* gin = g->createInputPin("gin");
    gin->setExportedPin(doubles->getInputPin("in"));
    // The link is attached to an input of a matching type first, so that the next export has to
    // move a live link to an input that cannot take it.
    LinkElement* link = project()->createLink(source->getOutputPin("out"), gin, false);
    ASSERT_TRUE(link->isActive());

    try
    {
        // The old export is dropped before the new one is tried. The engine refuses the attachment
        // because the value types differ, and the new export is then dropped too.
        gin->setExportedPin(integers->getInputPin("in"));
        FAIL() << "an input of another value type took the link";
    }
    catch (const Poco::RuntimeException& e)
    {
        // Only the part of the message written by the model is compared. The reason after the
        // colon is left open.
        EXPECT_NE(e.message().find("Cannot attach output pin 'out' to input pin 'gin': "),
                  std::string::npos)
            << e.message();
    }
    EXPECT_EQ(gin->tryGetExportLink(), nullptr);
    EXPECT_FALSE(integers->getInputPin("in")->isAttached());
    EXPECT_EQ(integers->getInputPin("in")->getInternalPin()->getSource(), nullptr);
    // The earlier export does not come back, so doubles has no source. The outer link is still in
    // the tree but inactive, as it was before anything was exported.
    EXPECT_EQ(sourceOf(doubles), nullptr);
    EXPECT_FALSE(link->isActive());
}

} // namespace
} // namespace Bench
