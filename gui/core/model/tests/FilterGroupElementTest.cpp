// Flows and groups as containers of real blocks of the pin test plug-in:
// look-ups by path, the refusals of create, rename and grab, the engine
// names that follow renames and moves (all or none), the notices of links
// whose scope may have changed, and the two summaries of a group.
#include "Bench/FilterGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/LinkElement.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/Testing/Failure.h"
#include "Bench/Testing/PinTestProject.h"
#include "Bench/Testing/TestElement.h"

#include "Weft/Core/FilterManager.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::failureOf;
using Testing::PinTestProject;
using Testing::RecordingObserver;

// Each test gets a fresh fixture, so names and engine blocks do not carry over. The tests compare
// two views of the same content: the element tree, reached through flow(), and the engine flow
// behind it, reached through engine(). An operation counts as done, or as refused, only if both
// views agree.
class FilterGroupTest : public ::testing::Test
{
protected:
    FilterManagerElement* flow() const { return _engine.flow(); }
    Weft::Core::FilterManager& engine() const { return _engine.main(); }
    // Asks the engine and not the elements, so a rename or move that reached only the tree shows
    // up. The name is the group path joined with '::' and has no flow name in front: block b of
    // group H in group G is "G::H::b".
    bool inEngine(const char* name) const { return engine().hasFilter(name); }
    // The total shows up a block left behind under an old name, which checks of single names could
    // miss.
    std::size_t engineBlocks() const
    {
        std::vector<std::string> names;
        engine().enumerateFilters(names);
        return names.size();
    }
    // With enabled false the element exists without an engine block. Tests that are only about the
    // tree use this, so that the engine plays no part in the result.
    FilterElement* add(FilterGroupElementBase* container, const QString& name,
                       const QString& type = "FilterPinList", bool enabled = true)
    {
        return _engine.add(container, name, type, enabled);
    }
    // An engine block the element tree does not know.
    void engineOnly(const char* name)
    {
        // Occupies a name in the engine only. A later rename or grab then finds no namesake among
        // the elements and has to be stopped by the look at the engine.
        engine().createFilter(name, "FilterPinList", "PinTest", "1.0.0",
                              Weft::Core::FactoryResolver::Exact);
    }

    PinTestProject _engine{"FilterGroupElementTest"};
};

// Paths are relative to the container that is asked: the same block is "G::H::b" from the flow and
// "H::b" from G.
TEST_F(FilterGroupTest, PathLookUps)
{
    FilterGroupElement* g = flow()->createGroup("G");
    FilterGroupElement* h = g->createGroup("H");
    FilterElement* b = add(h, "b", "FilterPinList", false);

    EXPECT_TRUE(flow()->hasFilter("G::H::b"));
    EXPECT_EQ(flow()->getFilter("G::H::b"), b);
    EXPECT_EQ(g->getFilter("H::b"), b);
    EXPECT_TRUE(flow()->hasGroup("G::H"));
    EXPECT_EQ(flow()->tryGetGroup("G::H"), h);
    EXPECT_EQ(flow()->getGroup("G"), g);
    // A look-up does not search downwards. The bare name "b" fails on the flow, and so does
    // "G::b", which leaves out the group H.
    EXPECT_FALSE(flow()->hasFilter("b"));
    EXPECT_FALSE(flow()->hasFilter("G::b"));
    EXPECT_FALSE(flow()->hasFilter("X::H::b"));
    EXPECT_FALSE(flow()->hasGroup("H"));
    // tryGetGroup answers null where getGroup throws.
    EXPECT_EQ(flow()->tryGetGroup("G::X"), nullptr);

    // The message tells how far the path was resolved. When a group is missing, the flow reports
    // the group part without the block, 'G::X' for "G::X::b". When only the block is missing, its
    // group raises the error with the short name, 'x' from 'Main.G' for "G::x".
    struct Case
    {
        const char* name;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"missing group of a block path", [&] { flow()->getFilter("X::b"); },
         "The group 'X' doesn't exist from flow 'Main'"},
        {"missing deep group of a block path", [&] { flow()->getFilter("G::X::b"); },
         "The group 'G::X' doesn't exist from flow 'Main'"},
        {"missing block, raised by its group", [&] { flow()->getFilter("G::x"); },
         "The block 'x' doesn't exist from group 'Main.G'"},
        {"missing block of the flow", [&] { flow()->getFilter("b"); },
         "The block 'b' doesn't exist from flow 'Main'"},
        {"missing group path", [&] { flow()->getGroup("G::Z"); },
         "The group 'G::Z' doesn't exist from flow 'Main'"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(failureOf<Poco::NotFoundException>(test.call), test.message) << test.name;

    // Two notations exist side by side: full names use dots and begin with the flow, while encoded
    // names use '::' and leave the flow out, as engine names do.
    EXPECT_EQ(b->getFullName(), "Main.G.H.b");
    EXPECT_EQ(h->getFullName(), "Main.G.H");
    EXPECT_EQ(FilterElement::encodedNameOf(b), "G::H::b");
    EXPECT_EQ(b->getGroup(), h);
    EXPECT_EQ(b->getFilterManager(), flow());
    EXPECT_EQ(h->getFilterManager(), flow());
}

TEST_F(FilterGroupTest, CreatingAndRemovingRefusals)
{
    FilterGroupElement* g = flow()->createGroup("G");
    FilterElement* b = add(g, "b", "FilterPinList", false);
    FilterGroupElement* elsewhere = _engine.otherFlow()->createGroup("K");

    // A malformed name raises IllegalStateException and a taken one ExistsException, so callers
    // can tell the two apart. The separator is refused because a name holding '::' could not be
    // told from a path.
    struct Case
    {
        const char* name;
        std::function<void()> call;
        const char* message;
    } illegal[] = {
        {"empty block name", [&] { add(g, ""); }, "The name of block element cannot be empty"},
        {"block name with the separator", [&] { add(g, "a::c"); },
         "The name of block element cannot contains '::'"},
        {"empty group name", [&] { flow()->createGroup(""); },
         "The name of group element cannot be empty"},
        {"group name with the separator", [&] { flow()->createGroup("A::B"); },
         "The name of group element cannot contains '::'"},
    };
    for (const Case& test : illegal)
        EXPECT_EQ(failureOf<Poco::IllegalStateException>(test.call), test.message) << test.name;

    // The existing b is disabled and so unknown to the engine; the duplicate is found among the
    // elements.
    EXPECT_EQ(failureOf<Poco::ExistsException>([&] { add(g, "b"); }),
              "Already existing block 'b' in group 'Main.G'");
    EXPECT_EQ(failureOf<Poco::ExistsException>([&] { flow()->createGroup("G"); }),
              "Already existing group 'G' in flow 'Main'");
    // Removing a group that the container does not hold throws, whereas removeFilter, further
    // down, returns silently for a block it does not hold.
    EXPECT_EQ(failureOf<Poco::NotFoundException>([&] { flow()->removeGroup(elsewhere); }),
              "The group 'K' doesn't exist");
    EXPECT_EQ(g->getFilters(), (FilterGroupElementBase::Filters{b}));

    // A block of another container is ignored.
    flow()->removeFilter(b);
    EXPECT_EQ(g->getFilters(), (FilterGroupElementBase::Filters{b}));
    EventLog log;
    RecordingObserver watcher("flow", log, flow());
    // The watcher sits on the flow yet hears of a block inside G, so notices travel up to the
    // ancestors. The group's Change comes between Destroying and Destroy: the summary is already
    // settled when the block is reported as gone.
    g->removeFilter(b);
    EXPECT_TRUE(g->getFilters().isEmpty());
    // Without its disabled block the group is deeply enabled again.
    EXPECT_EQ(log,
              (EventLog{"flow: Destroying(b)", "flow: Change(G, hint 0)", "flow: Destroy(b)"}));
}

// An engine name holds the whole group path, so renaming one group means renaming each engine
// block below it, at any depth.
TEST_F(FilterGroupTest, RenamingAGroupRenamesTheEngineBlocksBelow)
{
    FilterGroupElement* g = flow()->createGroup("G");
    FilterGroupElement* h = g->createGroup("H");
    FilterElement* b = add(g, "b");
    add(h, "c");
    // This block has no engine counterpart, so the rename has to pass over it and must not create
    // "K::off".
    add(g, "off", "FilterPinList", false);
    ASSERT_TRUE(inEngine("G::b"));
    ASSERT_TRUE(inEngine("G::H::c"));

    EventLog log;
    RecordingObserver watcher("flow", log, flow());
    // Setting the current name again is accepted as a no-op: no duplicate error against itself and
    // no notice.
    g->setElementName("G");
    EXPECT_TRUE(log.empty());

    // Observers get a single notice for the group, although two engine blocks change their names
    // with it.
    g->setElementName("K");
    EXPECT_EQ(log, (EventLog{"flow: Rename(K, was G)"}));
    EXPECT_TRUE(inEngine("K::b"));
    EXPECT_TRUE(inEngine("K::H::c"));
    EXPECT_FALSE(inEngine("G::b"));
    EXPECT_FALSE(inEngine("G::H::c"));
    EXPECT_FALSE(inEngine("K::off"));

    b->setElementName("x");
    EXPECT_TRUE(inEngine("K::x"));
    // Here the changed part is in the middle of the path: "K::H::c" becomes "K::I::c".
    h->setElementName("I");
    EXPECT_TRUE(inEngine("K::I::c"));
    // The two are "K::x" and "K::I::c"; the disabled block is not counted and no old name is left
    // over.
    EXPECT_EQ(engineBlocks(), 2u);
}

TEST_F(FilterGroupTest, RenameRefusalsChangeNothing)
{
    FilterGroupElement* g = flow()->createGroup("G");
    FilterGroupElement* h = g->createGroup("H");
    flow()->createGroup("Sibling");
    FilterElement* b = add(g, "b");
    add(g, "other");
    add(h, "c");
    // Renaming G to K collides at its direct block. Renaming it to L collides only deeper down:
    // "L::b" is free but "L::H::c" is not, so a rename that checked each block just before
    // renaming it would stop half done.
    engineOnly("K::b");
    engineOnly("L::H::c");
    engineOnly("G::taken");

    // A group rename reports the full engine name that is taken, 'K::b', while a block rename
    // reports the short name that was asked for, 'taken', even though the engine holds "G::taken".
    struct Case
    {
        const char* name;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"a sibling group's name", [&] { g->setElementName("Sibling"); },
         "Already existing group 'Sibling'"},
        {"the engine has a first block's new name", [&] { g->setElementName("K"); },
         "Already existing block 'K::b'"},
        {"the engine has a deep block's new name", [&] { g->setElementName("L"); },
         "Already existing block 'L::H::c'"},
        {"a block of the same group", [&] { b->setElementName("other"); },
         "Already existing block 'other'"},
        {"a block the engine has", [&] { b->setElementName("taken"); },
         "Already existing block 'taken'"},
    };
    // One log covers all the refusals and is looked at once at the end: a refused rename must not
    // send a notice that its observers would then have to take back.
    EventLog log;
    RecordingObserver watcher("flow", log, flow());
    for (const Case& test : cases)
    {
        // The cases share one tree, so the state is checked after each one. A refusal that left a
        // change behind would otherwise distort the cases after it.
        EXPECT_EQ(failureOf<Poco::ExistsException>(test.call), test.message) << test.name;
        EXPECT_EQ(g->getElementName(), "G") << test.name;
        EXPECT_EQ(b->getElementName(), "b") << test.name;
        EXPECT_TRUE(inEngine("G::b")) << test.name;
        EXPECT_TRUE(inEngine("G::other")) << test.name;
        EXPECT_TRUE(inEngine("G::H::c")) << test.name;
    }
    EXPECT_EQ(failureOf<Poco::IllegalStateException>([&] { g->setElementName("A::B"); }),
              "The name of group element cannot contains '::'");
    EXPECT_TRUE(log.empty());
}

// No name clashes here, so the checks made beforehand pass and the error arises in the middle of
// the engine renames.
TEST_F(FilterGroupTest, AnEngineFailurePartWayIsUndone)
{
    FilterGroupElement* g = flow()->createGroup("G");
    add(g, "b");
    add(g->createGroup("H"), "c");
    FilterGroupElement* k = flow()->createGroup("K");
    // Behind the tree's back: the second rename will not find its block.
    engine().renameFilter("G::H::c", "elsewhere");
    EventLog log;
    RecordingObserver watcher("flow", log, flow());

    // "G::b" is renamed to "L::b" first, then "G::H::c" is not found. The first rename has to be
    // taken back before the exception leaves, or the element G would own a block that the engine
    // calls "L::b".
    EXPECT_THROW(g->setElementName("L"), Poco::NotFoundException);
    EXPECT_EQ(g->getElementName(), "G");
    EXPECT_TRUE(inEngine("G::b"));
    EXPECT_FALSE(inEngine("L::b"));

    // A move follows the same rule: "K::G::b" goes back to "G::b", and the group keeps its old
    // parent.
    EXPECT_THROW(k->grabGroup(g), Poco::NotFoundException);
    EXPECT_EQ(g->getParent(), flow());
    EXPECT_TRUE(inEngine("G::b"));
    EXPECT_FALSE(inEngine("K::G::b"));
    EXPECT_TRUE(log.empty());

    // With the engine name restored, the rename that failed before goes through, so the two
    // failures left nothing in its way.
    engine().renameFilter("elsewhere", "G::H::c");
    g->setElementName("L");
    EXPECT_TRUE(inEngine("L::H::c"));
}

TEST_F(FilterGroupTest, GrabbingABlockMovesItsEngineBlock)
{
    FilterGroupElement* g = flow()->createGroup("G");
    FilterElement* b = add(g, "b");
    EventLog log;
    RecordingObserver watcher("flow", log, flow());

    // The element itself survives a move, and the pointer b stays valid. Observers hear
    // ChangeParent first, then the old group's new summary, then a Destroying and Create pair
    // marked as moving, which lets them tell a move from a real removal. No Destroy follows.
    flow()->grabFilter(b);
    EXPECT_TRUE(inEngine("b"));
    EXPECT_FALSE(inEngine("G::b"));
    EXPECT_EQ(b->getGroup(), flow());
    EXPECT_TRUE(g->getFilters().isEmpty());
    EXPECT_EQ(flow()->getFilters(), (FilterGroupElementBase::Filters{b}));
    // The group's running mode went with the block.
    EXPECT_EQ(log, (EventLog{"flow: ChangeParent(b, to Main)", "flow: Change(G, hint 0)",
                             "flow: Destroying(b, moving)", "flow: Create(b, moving)"}));
    EXPECT_EQ(g->getRunningMode(), UnknownRunningMode);

    // A disabled block has no engine block to move.
    FilterElement* off = add(flow(), "off", "FilterPinList", false);
    // Only the tree changes here. The engine name is worked out when the block is enabled, from
    // the container it is in by then, hence "G::off" and not "off".
    g->grabFilter(off);
    EXPECT_EQ(off->getGroup(), g);
    off->enable();
    EXPECT_TRUE(inEngine("G::off"));
}

// Each block is set up to fail for one reason: b has a namesake in the flow, e has an exported
// pin, o belongs to another flow, and clash is free in K's elements but taken in the engine.
TEST_F(FilterGroupTest, GrabbingABlockRefusals)
{
    FilterGroupElement* g = flow()->createGroup("G");
    FilterGroupElement* k = flow()->createGroup("K");
    FilterElement* b = add(g, "b");
    FilterElement* exported = add(g, "e");
    FilterElement* twin = add(flow(), "b");
    FilterElement* foreign = add(_engine.otherFlow(), "o");
    FilterElement* clash = add(g, "clash");
    // The group's border pin stands for a pin of e. If e left the group, the border pin would
    // point at a block outside it, so the grab is refused.
    g->createInputPin("in")->setExportedPin(exported->getInputPin("in"));
    engineOnly("K::clash");

    struct Case
    {
        const char* name;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"already there", [&] { g->grabFilter(b); }, "Already grabbed block 'b'"},
        {"same name there", [&] { flow()->grabFilter(b); },
         "Another block has already the same name 'b'"},
        {"another flow", [&] { flow()->grabFilter(foreign); },
         "The block 'o' should be from the same flow 'Main'"},
        {"exported pins", [&] { flow()->grabFilter(exported); },
         "Cannot grab block 'e' into flow 'Main' because its pins are exported"},
        {"the engine has the new name", [&] { k->grabFilter(clash); },
         "Already existing block 'K::clash'"},
    };
    // Watching the project covers both flows, so a stray notice from the other flow would be
    // caught as well.
    EventLog log;
    RecordingObserver watcher("project", log, _engine.project());
    // Any Poco exception is accepted here, so it is the message that tells one refusal from
    // another.
    for (const Case& test : cases)
        EXPECT_EQ(failureOf<Poco::Exception>(test.call), test.message) << test.name;
    EXPECT_TRUE(log.empty());
    // The lists are compared with their order, so a block taken out and put back at the end would
    // be noticed.
    EXPECT_EQ(g->getFilters(), (FilterGroupElementBase::Filters{b, exported, clash}));
    EXPECT_EQ(flow()->getFilters(), (FilterGroupElementBase::Filters{twin}));
    EXPECT_TRUE(k->getFilters().isEmpty());
    EXPECT_TRUE(inEngine("G::e"));
    EXPECT_TRUE(inEngine("G::clash"));
}

TEST_F(FilterGroupTest, GrabbingAGroupMovesEveryEngineBlockBelow)
{
    FilterGroupElement* g = flow()->createGroup("G");
    FilterGroupElement* h = g->createGroup("H");
    FilterGroupElement* k = flow()->createGroup("K");
    add(g, "b");
    add(h, "c");

    // The new parent is added in front of every path below: "G::b" becomes "K::G::b" and "G::H::c"
    // becomes "K::G::H::c".
    k->grabGroup(g);
    EXPECT_EQ(g->getParent(), k);
    EXPECT_EQ(flow()->getGroups(), (FilterGroupElementBase::Groups{k}));
    EXPECT_TRUE(inEngine("K::G::b"));
    EXPECT_TRUE(inEngine("K::G::H::c"));

    // A group may skip levels: H goes from K::G straight to the flow, and its block loses both
    // prefixes at once.
    flow()->grabGroup(h);
    EXPECT_TRUE(inEngine("H::c"));
    EXPECT_FALSE(inEngine("K::G::H::c"));
    EXPECT_EQ(engineBlocks(), 2u);
}

TEST_F(FilterGroupTest, GrabbingAGroupRefusalsChangeNothing)
{
    FilterGroupElement* g = flow()->createGroup("G");
    FilterGroupElement* h = g->createGroup("H");
    // A third level makes the cycle check follow the whole chain of parents; comparing only the
    // direct parent would let G into I.
    FilterGroupElement* i = h->createGroup("I");
    FilterGroupElement* k = flow()->createGroup("K");
    FilterGroupElement* twin = k->createGroup("H");
    FilterGroupElement* foreign = _engine.otherFlow()->createGroup("O");
    FilterGroupElement* bordered = flow()->createGroup("B");
    FilterGroupElement* inner = bordered->createGroup("In");
    // Groups have border pins of their own, so a sub-group can be tied to its parent by an export
    // just as a block can.
    bordered->createInputPin("in")->setExportedPin(inner->createInputPin("x"));
    add(g, "b");
    add(h, "c");
    // The clash lies two levels below the group being moved. "K::G::b" is free, so the grab must
    // look at every block below before it renames the first.
    engineOnly("K::G::H::c");

    struct Case
    {
        const char* name;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"into itself", [&] { g->grabGroup(g); },
         "Cannot grab group 'G' into itself or into one of its own groups"},
        {"into a sub-group", [&] { h->grabGroup(g); },
         "Cannot grab group 'G' into itself or into one of its own groups"},
        {"into a deeper group", [&] { i->grabGroup(g); },
         "Cannot grab group 'G' into itself or into one of its own groups"},
        {"already there", [&] { g->grabGroup(h); }, "Already grabbed group 'H'"},
        {"same name there", [&] { k->grabGroup(h); },
         "Another group has already the same name 'H'"},
        {"another flow", [&] { flow()->grabGroup(foreign); },
         "The group 'O' should be from the same flow 'Main'"},
        {"exported pins", [&] { flow()->grabGroup(inner); },
         "Cannot grab group 'In' into flow 'Main' because its pins are exported"},
        {"the engine has a deep block's new name", [&] { k->grabGroup(g); },
         "Already existing block 'K::G::H::c'"},
    };
    EventLog log;
    RecordingObserver watcher("project", log, _engine.project());
    for (const Case& test : cases)
        EXPECT_EQ(failureOf<Poco::Exception>(test.call), test.message) << test.name;
    EXPECT_TRUE(log.empty());
    // All the containers involved are compared, the refused sources as well as the refused
    // targets, so a group that was listed twice or lost would show.
    EXPECT_EQ(flow()->getGroups(), (FilterGroupElementBase::Groups{g, k, bordered}));
    EXPECT_EQ(g->getGroups(), (FilterGroupElementBase::Groups{h}));
    EXPECT_EQ(h->getGroups(), (FilterGroupElementBase::Groups{i}));
    EXPECT_EQ(k->getGroups(), (FilterGroupElementBase::Groups{twin}));
    EXPECT_EQ(h->getParent(), g);
    EXPECT_TRUE(inEngine("G::b"));
    EXPECT_TRUE(inEngine("G::H::c"));
}

TEST_F(FilterGroupTest, MovesTellTheLinksWhoseScopeMayHaveChanged)
{
    FilterGroupElement* g = flow()->createGroup("G");
    FilterElement* a = add(g, "a");
    FilterElement* b = add(g, "b");
    FilterElement* far = add(_engine.otherFlow(), "far");
    Project* project = _engine.project();
    LinkElement* inside = project->createLink(a->getOutputPin("out"), b->getInputPin("in"), false);
    EventLog log;
    RecordingObserver watcher("project", log, project);
    // Keeps only the scope notices and empties the log, so each call reports what happened since
    // the call before it. Other notices of a move are dropped.
    auto scopeNotices = [&log]
    {
        std::vector<std::string> notices;
        for (const std::string& entry : log)
        {
            if (entry.find("hint 4") != std::string::npos)
                notices.push_back(entry);
        }
        log.clear();
        return notices;
    };

    // Out of the group, the link has nowhere to be drawn: no notice.
    flow()->grabFilter(a);
    // One end is now in the flow and the other in G, so no container holds both. The link loses
    // its scope but stays active.
    EXPECT_EQ(inside->getScope(), nullptr);
    EXPECT_TRUE(scopeNotices().empty());
    EXPECT_TRUE(inside->isActive());

    // With both ends in the flow the link can be drawn again, and its notice is sent.
    flow()->grabFilter(b);
    EXPECT_EQ(inside->getScope(), flow());
    EXPECT_EQ(scopeNotices(), (EventLog{"project: Change(out -> in, hint 4)"}));

    // Both ends of b: its input's link and its output's links.
    LinkElement* across =
        project->createLink(b->getOutputPin("out"), far->getInputPin("in"), false);
    g->grabFilter(b);
    EXPECT_TRUE(scopeNotices().empty());
    // The two entries read alike because both links run from a pin "out" to a pin "in": one is the
    // link from a, the other the link to the other flow. A single entry would mean that one side
    // of b was forgotten.
    flow()->grabFilter(b);
    EXPECT_EQ(scopeNotices(), (EventLog{"project: Change(out -> in, hint 4)",
                                        "project: Change(out -> in, hint 4)"}));
    // The ends lie directly in two different flows, so the project is what they share.
    EXPECT_EQ(across->getScope(), project);

    // A group's border links.
    FilterGroupElement* k = flow()->createGroup("K");
    ExportInputPinElement* border = g->createInputPin("in");
    FilterElement* inner = add(g, "inner");
    border->setExportedPin(inner->getInputPin("in"));
    // This link ends on the border pin of G itself, not on a block inside. Moving G into K
    // separates it from a, and moving it back reunites them, which gives the one notice expected
    // below.
    project->createLink(a->getOutputPin("out"), border, false);
    log.clear();
    k->grabGroup(g);
    EXPECT_TRUE(scopeNotices().empty());
    flow()->grabGroup(g);
    EXPECT_EQ(scopeNotices(), (EventLog{"project: Change(out -> in, hint 4)"}));
}

// Both summaries are derived from the content. An empty group has an unknown mode and counts as
// deeply enabled; blocks of differing modes make it mixed.
TEST_F(FilterGroupTest, RunningModeAndDeepEnabledFollowTheContent)
{
    FilterGroupElement* g = flow()->createGroup("G");
    EXPECT_EQ(g->getRunningMode(), UnknownRunningMode);
    EXPECT_TRUE(g->isDeeplyEnabled());

    FilterElement* host = add(g, "host");
    EXPECT_EQ(g->getRunningMode(), HostOnlyRunningMode);
    FilterElement* embedded = add(g, "embedded", "FilterIntPins");
    EXPECT_EQ(embedded->getRunningMode(), EmbeddedOnlyRunningMode);
    EXPECT_EQ(g->getRunningMode(), MixedRunningMode);
    EXPECT_TRUE(g->isDeeplyEnabled());

    // Each summary that changes is told once.
    EventLog log;
    RecordingObserver watcher("group", log, g);
    auto changes = [&log]
    {
        const auto count = std::count(log.begin(), log.end(), "group: Change(G, hint 0)");
        log.clear();
        return count;
    };
    // Disabling one block alters both summaries: the mode falls from mixed to host only, since a
    // disabled block is not counted, and the group stops being deeply enabled. That makes two
    // notices.
    embedded->disable();
    EXPECT_EQ(g->getRunningMode(), HostOnlyRunningMode);
    EXPECT_FALSE(g->isDeeplyEnabled());
    EXPECT_EQ(changes(), 2);
    embedded->enable();
    EXPECT_EQ(g->getRunningMode(), MixedRunningMode);
    EXPECT_TRUE(g->isDeeplyEnabled());
    EXPECT_EQ(changes(), 2);
    // A property change that touches neither summary must not send a Change of the group.
    host->setProperty("Gain", "3");
    EXPECT_EQ(changes(), 0);

    // A disabled block below a sub-group.
    FilterGroupElement* h = g->createGroup("H");
    FilterElement* deep = add(h, "deep", "FilterPinList", false);
    EXPECT_FALSE(h->isDeeplyEnabled());
    // With false the answer follows the content: the disabled block two levels down makes G not
    // deeply enabled, and once that block is enabled the same call gives true.
    g->updateEnabledState(false);
    EXPECT_FALSE(g->isDeeplyEnabled());
    deep->enable();
    EXPECT_TRUE(h->isDeeplyEnabled());
    g->updateEnabledState(false);
    EXPECT_TRUE(g->isDeeplyEnabled());
    // With true the group is not deeply enabled, although each block below it is enabled.
    g->updateEnabledState(true);
    EXPECT_FALSE(g->isDeeplyEnabled());
    g->updateEnabledState(false);

    // A child leaving, by removal or by a move, leaves the summary too.
    g->removeFilter(embedded);
    EXPECT_EQ(g->getRunningMode(), HostOnlyRunningMode);
    // The sub-group leaves, but host is still in G, so the mode stays host only.
    g->removeGroup(h);
    EXPECT_EQ(g->getRunningMode(), HostOnlyRunningMode);
    FilterElement* off = add(g, "off", "FilterPinList", false);
    EXPECT_FALSE(g->isDeeplyEnabled());
    flow()->grabFilter(off);
    EXPECT_TRUE(g->isDeeplyEnabled());
    // With host gone, G is empty again and back at the mode it started with.
    flow()->grabFilter(host);
    EXPECT_EQ(g->getRunningMode(), UnknownRunningMode);
}

TEST_F(FilterGroupTest, DeepQueries)
{
    FilterGroupElement* g = flow()->createGroup("G");
    FilterGroupElement* h = g->createGroup("H");
    FilterGroupElement* i = h->createGroup("I");
    FilterGroupElement* k = flow()->createGroup("K");
    FilterElement* top = add(flow(), "top", "FilterPinList", false);
    FilterElement* deep = add(i, "deep", "FilterPinList", false);
    // It has the same name as the block in I. The deep queries must compare elements and not
    // names, or the flow would claim a block of another flow.
    FilterElement* foreign = add(_engine.otherFlow(), "deep", "FilterPinList", false);

    EXPECT_TRUE(flow()->hasDeepFilter(top));
    EXPECT_TRUE(flow()->hasDeepFilter(deep));
    EXPECT_TRUE(g->hasDeepFilter(deep));
    EXPECT_FALSE(k->hasDeepFilter(deep));
    EXPECT_FALSE(flow()->hasDeepFilter(foreign));
    EXPECT_TRUE(flow()->hasDeepGroup(i));
    // A group is not part of its own content.
    EXPECT_FALSE(i->hasDeepGroup(i));
    EXPECT_FALSE(k->hasDeepGroup(i));

    QList<FilterGroupElement*> groups;
    flow()->getRecursiveGroups(&groups);
    EXPECT_EQ(groups, (QList<FilterGroupElement*>{g, h, i, k}));
}

// Names are looked up through an index: every change of the lists or of a
// name must reach it, or a name would be found where it no longer is.
TEST_F(FilterGroupTest, NameLookUpsFollowRenamesMovesAndRemovals)
{
    FilterGroupElement* g = flow()->createGroup("G");
    FilterGroupElement* h = flow()->createGroup("H");
    // These blocks are disabled and have no engine names, so the refusals below can come only from
    // the look-up among the elements.
    FilterElement* a = add(flow(), "a", "FilterPinList", false);
    FilterElement* b = add(flow(), "b", "FilterPinList", false);

    a->setElementName("renamed");
    h->setElementName("H2");
    EXPECT_EQ(flow()->findFilter("renamed"), a);
    EXPECT_EQ(flow()->findFilter("a"), nullptr);
    EXPECT_EQ(flow()->findGroup("H2"), h);
    EXPECT_EQ(flow()->findGroup("H"), nullptr);
    // The old names are free again, the new ones taken.
    EXPECT_NO_THROW(add(flow(), "a", "FilterPinList", false));
    EXPECT_NO_THROW(flow()->createGroup("H"));
    EXPECT_THROW(add(flow(), "renamed", "FilterPinList", false), Poco::ExistsException);
    EXPECT_THROW(b->setElementName("renamed"), Poco::ExistsException);
    EXPECT_THROW(g->setElementName("H2"), Poco::ExistsException);

    // A move has to take the name out of one index and enter it in the other; doing only one of
    // these would leave the element in both containers or in neither.
    g->grabFilter(b);
    g->grabGroup(h);
    EXPECT_EQ(flow()->findFilter("b"), nullptr);
    EXPECT_EQ(flow()->findGroup("H2"), nullptr);
    EXPECT_EQ(g->findFilter("b"), b);
    EXPECT_EQ(g->findGroup("H2"), h);
    EXPECT_EQ(flow()->getFilter("G::b"), b);
    // Renamed in its new container, it is found there under its new name.
    b->setElementName("c");
    EXPECT_EQ(g->findFilter("c"), b);
    EXPECT_EQ(g->findFilter("b"), nullptr);

    g->removeFilter(b);
    g->removeGroup(h);
    EXPECT_EQ(g->findFilter("c"), nullptr);
    EXPECT_EQ(g->findGroup("H2"), nullptr);
    // A name that stayed in the index after the removal would make these two calls fail as
    // duplicates.
    EXPECT_NO_THROW(add(g, "c", "FilterPinList", false));
    EXPECT_NO_THROW(g->createGroup("H2"));
}

TEST_F(FilterGroupTest, RemovingAFlowTakesItsGroupsAndEngineBlocks)
{
    // The test removes a flow of its own, so the fixture's flow is left alone. The local variable
    // hides the fixture method flow() in this test.
    FilterManagerElement* flow = _engine.project()->createFilterManager("Third");
    FilterGroupElement* g = flow->createGroup("G");
    add(g->createGroup("H"), "c");
    add(g, "b");
    Weft::Core::FilterManager* engineFlow = flow->getInternalManager();
    ASSERT_TRUE(engineFlow->hasFilter("G::H::c"));
    EventLog log;
    RecordingObserver watcher("project", log, _engine.project());

    // This ends the life of the flow element and the groups below it, so flow, g and engineFlow
    // must not be used from here on. Only the log is read.
    _engine.project()->removeFilterManager(flow);
    EXPECT_NE(std::find(log.begin(), log.end(), "project: Destroy(c)"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "project: Destroy(G)"), log.end());
    // The contents go before their container: the flow's own Destroy has to be the last notice.
    EXPECT_EQ(log.back(), "project: Destroy(Third)");
}

} // namespace
} // namespace Bench
