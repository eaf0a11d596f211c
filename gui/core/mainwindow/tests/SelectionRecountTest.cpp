// The main window's recount of a selection into counts and action flags, on
// real blocks of the pin test plug-in and panels of the GUI test plug-in.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/ExportPinElements.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SelectionRecount.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/FixturePanelsPlugin.h"

#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::PinTestProject;

// The names of the non-zero values, each with its value unless it is a flag.
template <class V> std::string setOnes(std::initializer_list<std::pair<const char*, V>> values)
{
    // Joins the names with single spaces, the space going before each name but the first. Zero and
    // false are left out, so count 2, blocks 1 and panels 0 give "count=2 blocks=1", and a value
    // set by mistake shows up as an extra word in the comparison.
    std::string text;
    for (const auto& [name, value] : values)
    {
        if (!value)
            continue;
        text += (text.empty() ? "" : " ") + std::string(name);
        // A flag's name says it all, so the bool form adds no "=1". The choice is made at compile
        // time from V, not from the value.
        if constexpr (!std::is_same_v<V, bool>)
            text += "=" + std::to_string(value);
    }
    return text;
}

// In the order of the window's properties.
std::string countsOf(const SelectionStats& s)
{
    // V has to be written out, as it cannot be deduced from nested braces. The expected texts of
    // the cases follow this order, so moving a row here means changing them too.
    return setOnes<int>({{"count", s.count},
                         {"blocks", s.blocks},
                         {"panels", s.panels},
                         {"groups", s.groups},
                         {"embeddableGroups", s.embeddableGroups},
                         {"links", s.links},
                         {"datapins", s.datapins},
                         {"sharedpins", s.sharedpins},
                         {"exportedpins", s.exportedpins}});
}

// In the order the window writes them.
std::string flagsOf(const SelectionFlagValues& f)
{
    // The bool form of setOnes gives bare names, such as "deletable exportable". The order matters
    // as it does for the counts.
    return setOnes<bool>({{"renamable", f.renamable},
                          {"deletable", f.deletable},
                          {"inputPinAdjustable", f.inputPinAdjustable},
                          {"outputPinAdjustable", f.outputPinAdjustable},
                          {"copyable", f.copyable},
                          {"groupable", f.groupable},
                          {"ungroupable", f.ungroupable},
                          {"editable", f.editable},
                          {"sharable", f.sharable},
                          {"exportable", f.exportable}});
}

// Googletest builds a new fixture for each test, so both tests start from the same elements. The
// cases only read them, which lets one set of elements serve a whole table.
class SelectionRecountTest : public ::testing::Test
{
protected:
    // The member initialisers run before this body, so the panel plug-in is already loaded when
    // the "Box" factory is asked for.
    SelectionRecountTest()
    {
        a = project.add(project.flow(), "A");
        variadic = project.add(project.flow(), "V", "FilterVariadic");
        // This block sits in the second flow, so together with a it makes a selection of blocks
        // with no common container.
        other = project.add(project.otherFlow(), "O");
        panel = project.project()->createPanel("P", panels->getFactory("Box"));
        // Holds a group but no block. That is what sets it apart from the edited group: the first
        // test expects it to be editable but not ungroupable.
        onlyGroups = project.flow()->createGroup("Outer");
        onlyGroups->createGroup("Inner");
        edited = project.flow()->createGroup("Edited");
        source = project.add(edited, "Source");
        target = project.add(edited, "Target");
        // This link makes the pin cases differ: the input of target is linked, the input of source
        // is not, and the output of source is linked.
        source->getOutputPin("out")->attachTo(target->getInputPin("in"), false);
        // Made by the group, not by the project, so it shares a level with source and target but
        // not with the blocks of the flows.
        groupPanel = edited->createPanel("GP", panels->getFactory("Box"));
        slide = project.project()->createSlide("S");
    }

    // Must stay declared before panels, whose initialiser uses it: members are initialised in the
    // order of their declaration.
    PinTestProject project{"SelectionRecountTest"};
    PanelPluginElement* panels =
        Testing::loadFixturePanels(project.project(), FIXTURE_PANELS_FOLDER);
    // Plain pointers to elements made through the project; the fixture deletes none of them.
    FilterElement* a;
    FilterElement* variadic;
    FilterElement* other;
    PanelElement* panel;
    FilterGroupElement* onlyGroups;
    FilterGroupElement* edited;
    FilterElement* source;
    FilterElement* target;
    PanelElement* groupPanel;
    SlideElement* slide;
};

TEST_F(SelectionRecountTest, EachSelectionGivesItsCountsAndFlags)
{
    Project* p = project.project();
    // One selection with the full text expected for it. An empty selection with an editing element
    // counts as one, as for the project or the slide, while with a null editing element nothing is
    // counted and no flag is set.
    struct Case
    {
        const char* name;
        // A set has no order, so a case cannot depend on which element was selected first.
        QSet<ElementBase*> selection;
        // The element whose view is open, which changes the pin flags: the output of source is
        // exportable while its group is edited, but not in the project view. A linked input is not
        // exportable even in the group, while a linked output is.
        ElementBase* editing;
        std::string counts;
        std::string flags;
    } cases[] = {
        {"nothing in the project view", {}, p, "count=1", "deletable"},
        {"nothing and no editing element", {}, nullptr, "", ""},
        {"one block", {a}, p, "count=1 blocks=1", "renamable deletable copyable groupable"},
        {"one block with variadic pins",
         {variadic},
         p,
         "count=1 blocks=1",
         "renamable deletable inputPinAdjustable outputPinAdjustable copyable groupable"},
        {"a block and one of its pins",
         {a, a->getInputPin("in")},
         p,
         "count=2 blocks=1 datapins=1",
         "deletable copyable groupable"},
        {"blocks of two flows", {a, other}, p, "count=2 blocks=2", "deletable copyable"},
        {"a block and a panel of the project",
         {a, panel},
         p,
         "count=2 blocks=1 panels=1",
         "deletable copyable groupable"},
        {"a group holding only groups",
         {onlyGroups},
         p,
         "count=1 groups=1",
         "renamable deletable inputPinAdjustable outputPinAdjustable copyable groupable editable"},
        {"a group holding blocks",
         {edited},
         p,
         "count=1 groups=1",
         "renamable deletable inputPinAdjustable outputPinAdjustable copyable groupable "
         "ungroupable editable"},
        {"an unlinked input pin in the edited group",
         {source->getInputPin("in")},
         edited,
         "count=1 datapins=1",
         "deletable exportable"},
        {"a linked input pin in the edited group",
         {target->getInputPin("in")},
         edited,
         "count=1 datapins=1",
         "deletable"},
        {"an output pin in the edited group",
         {source->getOutputPin("out")},
         edited,
         "count=1 datapins=1",
         "deletable exportable"},
        {"an output pin of a block in a flow",
         {a->getOutputPin("out")},
         p,
         "count=1 datapins=1",
         "deletable sharable"},
        {"an output pin of a block in a group outside group view",
         {source->getOutputPin("out")},
         p,
         "count=1 datapins=1",
         "deletable"},
        {"the edited slide", {}, slide, "count=1", "deletable"},
    };
    for (const Case& k : cases)
    {
        // A recount is made for each case from the selection and the editing element alone, so no
        // result carries over to the next case.
        const SelectionRecount recount(k.selection, k.editing);
        EXPECT_EQ(countsOf(recount.getStats()), k.counts) << k.name;
        EXPECT_EQ(flagsOf(recount.getFlags()), k.flags) << k.name;
    }
}

TEST_F(SelectionRecountTest, GroupableSelectionsShareOneContainerLevel)
{
    // The link the fixture's constructor made between source and target, the only one the fixture
    // adds.
    LinkElement* link = project.project()->getLinks().first();
    struct Case
    {
        const char* name;
        QSet<ElementBase*> selection;
        // True needs at least one block or group, so a panel, or a link with a pin, is not enough
        // alone. The rest must share its level: a block goes with a group of its own flow, but not
        // with a block inside a group. A block of a flow goes with a project panel, a block of a
        // group only with a panel of that group.
        bool groupable;
    } cases[] = {
        {"nothing", {}, false},
        {"only a panel", {panel}, false},
        {"only a link and a pin", {link, a->getInputPin("in")}, false},
        {"blocks of one group with a link between them", {source, target, link}, true},
        {"a block of a group with a panel of that group", {source, groupPanel}, true},
        {"a block of a group with a panel of the project", {source, panel}, false},
        {"a block of a flow with a panel of a group", {a, groupPanel}, false},
        {"panels of two managers", {a, panel, groupPanel}, false},
        {"a group and a block of its flow", {a, onlyGroups}, true},
        {"a block inside a group and one outside", {a, source}, false},
        {"a block and its flow", {a, project.flow()}, false},
        {"a block and a slide", {a, slide}, false},
    };
    // Calls the rule directly, without an editing element: the answer rests on the selection
    // alone.
    for (const Case& k : cases)
        EXPECT_EQ(isGroupableSelection(k.selection), k.groupable) << k.name;
}

} // namespace
} // namespace Bench
