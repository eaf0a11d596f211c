// The element tree model over the project tree's levels, with Qt's item
// model tester attached throughout: rows built from the levels, rows that
// follow the project's element events (creation, removal, renames, hiding),
// level resets, and renaming through the model.
#include "Bench/Testing/PinTestProject.h"

#include "PanelTestSupport.h"

#include "Bench/CustomModel.h"
#include "Bench/ElementLevels.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/GroupLevels.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/Testing/ModelChecker.h"

#include <QPixmap>
#include <QSignalSpy>

#include <set>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::ModelChecker;
using Testing::PanelProject;
using Testing::rowTexts;
using Testing::TestProject;

using Rows = std::vector<std::string>;

// The flow dock's tree: the project, its flows under a label, the slides
// with their panels under another.
ProjectLevel* projectTree()
{
    // The levels are only wired together here and have no rows yet. The caller passes the returned
    // root to a model with setModel, which builds the whole tree in one go. Rows under a parent
    // follow the order of the addLevel calls, so Flows comes before Slides.
    auto* project = new ProjectLevel;
    auto* flows = new LabelLevel("Flows");
    flows->addLevel(new FilterManagerLevel);
    auto* slides = new LabelLevel("Slides");
    auto* slide = new SlideLevel;
    slide->addLevel(new PanelLevel);
    slides->addLevel(slide);
    project->addLevel(flows);
    project->addLevel(slides);
    return project;
}

// Takes the renaming failures, "title | message", while it exists.
class ReportCollector
{
public:
    // setErrorReporter installs the new reporter and hands back the old one, which is kept for the
    // destructor. The lambda captures this, so the collector must stay where it was built for as
    // long as it is installed.
    ReportCollector()
        : _previous(LevelBase::setErrorReporter(
              [this](const QString& title, const QString& message)
              { reports.push_back(title.toStdString() + " | " + message.toStdString()); }))
    {
    }
    // Puts back whatever reporter was there before, so nested collectors have to end in the
    // reverse order of their creation, as local variables do.
    ~ReportCollector() { LevelBase::setErrorReporter(_previous); }

    // Declared before _previous on purpose: initialising _previous installs the lambda that
    // appends here, so this vector has to be constructed first.
    std::vector<std::string> reports;

private:
    LevelBase::ErrorReporter _previous;
};

// Hides the flows named in hidden; each shown flow row holds a "blocks" row.
class HidingFlowLevel : public FilterManagerLevel
{
public:
    // The label is a child level, so it yields one "blocks" row under each shown flow. The tests
    // use it to see that a flow's subtree disappears and returns together with the flow's own row.
    HidingFlowLevel() { addLevel(new LabelLevel("blocks")); }
    // The model asks this to decide whether an element's item gets a row. The match is on the
    // exact name, case included.
    bool hiddingChild(ElementBase* element) const override
    {
        return hidden.count(element->getElementName().toStdString()) > 0;
    }
    // A plain set, so changing it tells the model nothing. The element concerned has to announce a
    // content change before its row appears or goes.
    std::set<std::string> hidden;
};

// googletest builds a new fixture for each test, so flows and slides don't leak from one to the
// next. The models are constructed without being given the project, yet they start with it as
// their root element.
class CustomModelTest : public ::testing::Test
{
protected:
    // Creates the flows in the order given, which some tests choose to differ from the sorted
    // order so that the sorting shows.
    void createFlows(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            project->createFilterManager(name);
    }

    TestProject project{"CustomModelTest"};
};

TEST_F(CustomModelTest, WithoutLevelsThereAreNoRows)
{
    CustomModel model;
    ModelChecker check(&model);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_EQ(model.getRootElement(), project.get());
    // The invalid index stands for the invisible root: it maps to the root element and the root
    // level, but it has no flags and gives no drag data.
    EXPECT_EQ(model.elementFromIndex(QModelIndex()), project.get());
    EXPECT_EQ(model.levelFromIndex(QModelIndex()), model.getRootLevel());
    EXPECT_EQ(model.mimeData({QModelIndex()}), nullptr);
    EXPECT_EQ(model.flags(QModelIndex()), Qt::NoItemFlags);
}

// Flows are sorted by name without regard to case, so "Alpha" comes before "beta", while slides
// keep the project's own order. The first half checks rows built from what already exists, the
// second half rows changed by events.
TEST_F(CustomModelTest, ProjectTreeRowsFollowTheProject)
{
    createFlows({"beta", "Alpha", "gamma"});
    project->createSlide("Second");
    project->createSlide("First");
    // Moving the slide before the model exists shows that the first build reads the project's
    // order and not the order of creation, which was Second, First.
    project->moveSlide(project->getSlide("First"), 0);

    CustomModel model;
    ModelChecker check(&model);
    projectTree()->setModel(&model);
    // rowTexts indents a row by one space per depth, so "  Alpha" is a grandchild of the top row.
    EXPECT_EQ(rowTexts(model), (Rows{"New project", " Flows", "  Alpha", "  beta", "  gamma",
                                     " Slides", "  First", "  Second"}));

    // Four kinds of event in a row, checked once at the end: an insertion, a removal, a reorder
    // and a change of the project's own title.
    project->createFilterManager("Delta");
    project->removeFilterManager(project->getFilterManager("beta"));
    project->moveSlide(project->getSlide("First"), 1);
    project->setFileName("Bench.qbp");
    EXPECT_EQ(rowTexts(model), (Rows{"Bench.qbp", " Flows", "  Alpha", "  Delta", "  gamma",
                                     " Slides", "  Second", "  First"}));

    const QModelIndex delta = model.indexFromElement(project->getFilterManager("Delta"));
    // Rows count from the parent label: with beta gone, the flows are Alpha 0, Delta 1 and gamma
    // 2.
    EXPECT_EQ(delta.row(), 1);
    EXPECT_EQ(model.elementFromIndex(delta), project->getFilterManager("Delta"));
    EXPECT_EQ(model.data(delta, Qt::ToolTipRole).toString(), "flow Delta (stopped)");
    EXPECT_EQ(model.flags(delta), Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
    // The parent of a flow row is the "Flows" label, which can be neither selected nor edited.
    EXPECT_EQ(model.flags(delta.parent()), Qt::ItemIsEnabled);
    EXPECT_EQ(model.data(delta, Qt::ForegroundRole).type(), QVariant::Color);
}

TEST_F(CustomModelTest, LevelsAddedToALiveTreeBuildTheirRowsAtOnce)
{
    createFlows({"Main"});
    CustomModel model;
    ModelChecker check(&model);
    auto* top = new LabelLevel("Flows");
    // Here the level is attached by making the model its parent, where other tests call setModel;
    // either way its row appears at once.
    top->setParent(&model);
    EXPECT_EQ(rowTexts(model), (Rows{"Flows"}));
    auto* flows = new FilterManagerLevel;
    top->addLevel(flows);
    EXPECT_EQ(rowTexts(model), (Rows{"Flows", " Main"}));
    // The index of a level that lists elements is the index of its row, here the single flow Main.
    EXPECT_EQ(model.indexFromLevel(flows),
              model.indexFromElement(project->getFilterManager("Main")));

    // Removing a level takes away its rows and its items, so the model no longer knows the flow
    // although the project still has it. The detached level belongs to the caller again, hence the
    // delete at the end.
    top->removeLevel(flows);
    EXPECT_EQ(rowTexts(model), (Rows{"Flows"}));
    EXPECT_FALSE(model.hasElement(project->getFilterManager("Main")));
    delete flows;
}

TEST_F(CustomModelTest, AHiddenElementHasAnItemButNoRowUntilShown)
{
    createFlows({"Alpha", "Charlie"});
    CustomModel model;
    ModelChecker check(&model);
    auto* flows = new HidingFlowLevel;
    flows->hidden = {"Bravo"};
    flows->setModel(&model);

    FilterManagerElement* bravo = project->createFilterManager("Bravo");
    // A hidden element is known to the model but has no index. Code that looks up an element must
    // therefore check the index as well as hasElement.
    EXPECT_TRUE(model.hasElement(bravo));
    EXPECT_FALSE(model.indexFromElement(bravo).isValid());
    EXPECT_EQ(rowTexts(model), (Rows{"Alpha", " blocks", "Charlie", " blocks"}));

    flows->hidden.clear();
    // The notification makes the model ask hiddingChild again. Bravo then gets its row at its
    // sorted place, between Alpha and Charlie, with its "blocks" child.
    bravo->notifyContentChanged();
    EXPECT_EQ(rowTexts(model),
              (Rows{"Alpha", " blocks", "Bravo", " blocks", "Charlie", " blocks"}));

    // Assigning the set replaces it, so from here Alpha is hidden and Bravo isn't. Alpha loses its
    // row and its child row but keeps its item.
    flows->hidden = {"Alpha"};
    project->getFilterManager("Alpha")->notifyContentChanged();
    EXPECT_EQ(rowTexts(model), (Rows{"Bravo", " blocks", "Charlie", " blocks"}));
    EXPECT_TRUE(model.hasElement(project->getFilterManager("Alpha")));

    // A hidden element that goes leaves no item behind.
    project->removeFilterManager(project->getFilterManager("Alpha"));
    // Counts top-level rows only: Bravo and Charlie. Alpha had no row to lose, so the removal
    // leaves the count as it was.
    EXPECT_EQ(model.rowCount(), 2);
    // The new Alpha is another element under a name that is still in the hidden set, so it gets no
    // row either.
    project->createFilterManager("Alpha");
    EXPECT_FALSE(model.indexFromElement(project->getFilterManager("Alpha")).isValid());
}

TEST_F(CustomModelTest, CustomDataOverridesTheLevelInEveryColumn)
{
    createFlows({"Main"});
    CustomModel model;
    ModelChecker check(&model);
    (new FilterManagerLevel)->setModel(&model);
    FilterManagerElement* flow = project->getFilterManager("Main");
    // Created after the rows are built, so the count below covers only what setCustomData reports.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // A custom value is stored per element and role, and it wins over what the level would answer
    // for that role.
    model.setCustomData(flow, "custom", Qt::ToolTipRole);
    EXPECT_EQ(model.data(model.indexFromElement(flow), Qt::ToolTipRole).toString(), "custom");
    EXPECT_EQ(model.getCustomData(flow, Qt::ToolTipRole).toString(), "custom");
    EXPECT_EQ(changed.count(), 1);

    // An invalid QVariant removes the override instead of storing an empty value, so the level's
    // own tooltip shows again.
    model.setCustomData(flow, QVariant(), Qt::ToolTipRole);
    EXPECT_EQ(model.data(model.indexFromElement(flow), Qt::ToolTipRole).toString(),
              "flow Main (stopped)");
    EXPECT_FALSE(model.getCustomData(flow, Qt::ToolTipRole).isValid());
}

// A rename that changes the sorted place must be announced as one move, not as a removal and an
// insertion, because a move lets views keep their selection and persistent indexes. A rename that
// stays in place is announced as a data change.
TEST_F(CustomModelTest, RenamesRepositionRowsWithMoveSignals)
{
    struct Case
    {
        // The arrays behind these lists live as long as the cases array because each Case is
        // initialised in place. A copy of a Case would not keep them alive.
        std::initializer_list<const char*> flows;
        const char* from;
        const char* to;
        int oldRow;
        // Counted in the list as it stands before the row leaves. Alpha renamed to Delta goes from
        // row 0 to before Echo, which is row 2 at that time, although it ends up in row 1. Foxtrot
        // goes past the last of three rows, so its destination is 3.
        int destination; // as beginMoveRows takes it; -1 for no move
        Rows after;
    };
    const Case cases[] = {
        {{"Alpha", "Charlie", "Echo"}, "Alpha", "Delta", 0, 2, {"Charlie", "Delta", "Echo"}},
        {{"Alpha", "Charlie", "Echo"}, "Alpha", "Foxtrot", 0, 3, {"Charlie", "Echo", "Foxtrot"}},
        {{"Alpha", "Charlie", "Echo"}, "Echo", "Bravo", 2, 1, {"Alpha", "Bravo", "Charlie"}},
        {{"Alpha", "Charlie", "Echo"}, "Charlie", "Coco", 1, -1, {"Alpha", "Coco", "Echo"}},
        // A renamed row goes before the rows that sort equal to it.
        {{"ALPHA", "Bravo"}, "Bravo", "alpha", 1, 0, {"alpha", "ALPHA"}},
    };
    for (const Case& c : cases)
    {
        createFlows(c.flows);
        {
            // The inner scope ends the model, its checker and the spies before the flows are
            // removed, so the clean-up for the next case raises no signals in them.
            CustomModel model;
            ModelChecker check(&model);
            (new FilterManagerLevel)->setModel(&model);
            QSignalSpy moved(&model, &QAbstractItemModel::rowsAboutToBeMoved);
            QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

            project->getFilterManager(c.from)->setElementName(c.to);
            EXPECT_EQ(rowTexts(model), c.after) << c.to;
            if (c.destination < 0)
            {
                EXPECT_EQ(moved.count(), 0) << c.to;
                ASSERT_EQ(changed.count(), 1) << c.to;
                EXPECT_EQ(changed[0][0].toModelIndex().row(), c.oldRow);
            }
            else
            {
                ASSERT_EQ(moved.count(), 1) << c.to;
                // The arguments of rowsAboutToBeMoved are the source parent, first row, last row,
                // destination parent and destination row, so 1 is the old row and 4 the
                // destination.
                EXPECT_EQ(moved[0][1].toInt(), c.oldRow) << c.to;
                EXPECT_EQ(moved[0][4].toInt(), c.destination) << c.to;
            }
        }
        // The list is fetched again on each pass because each removal shortens it. The project has
        // to be empty here, since the next case creates flows under the same names.
        while (!project->getFilterManagers().isEmpty())
            project->removeFilterManager(project->getFilterManagers().first());
    }
}

TEST_F(CustomModelTest, ANewRowGoesAfterTheRowsThatSortEqualToIt)
{
    createFlows({"ALPHA", "Bravo"});
    CustomModel model;
    ModelChecker check(&model);
    (new FilterManagerLevel)->setModel(&model);
    // Differs from "ALPHA" only in case, so the two sort as equal and the newcomer goes behind. A
    // renamed row in the same position goes in front, as the last rename case above shows.
    project->createFilterManager("alpha");
    EXPECT_EQ(rowTexts(model), (Rows{"ALPHA", "alpha", "Bravo"}));
}

TEST_F(CustomModelTest, RenamingThroughTheModelReportsFailures)
{
    createFlows({"Main", "Other"});
    // Declared before the model, so the model is gone by the time the earlier reporter is put
    // back.
    ReportCollector collector;
    const std::vector<std::string>& reports = collector.reports;

    CustomModel model;
    ModelChecker check(&model);
    projectTree()->setModel(&model);
    FilterManagerElement* main = project->getFilterManager("Main");
    const QModelIndex row = model.indexFromElement(main);

    // The first two calls reach the flow, which refuses a taken name and an empty one, and both
    // refusals are reported. The other two, a role that isn't for editing and an invalid index,
    // return false without a report. That is why two reports are expected from four failures.
    EXPECT_FALSE(model.setData(row, "Other", Qt::EditRole));
    EXPECT_FALSE(model.setData(row, "", Qt::EditRole));
    EXPECT_FALSE(model.setData(row, "Renamed", Qt::DisplayRole));
    EXPECT_FALSE(model.setData(QModelIndex(), "Renamed", Qt::EditRole));
    EXPECT_EQ(main->getElementName(), "Main");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], "Renaming block manager | Exists: Already existing flow 'Other'");
    EXPECT_EQ(reports[1],
              "Renaming block manager | Illegal state: The name of flow element cannot be empty");

    // A successful rename moves the row, so the plain index taken earlier must not be used after
    // this. The next lines look the flow up again and find it in row 1, since Zulu sorts after
    // Other.
    EXPECT_TRUE(model.setData(row, "Zulu", Qt::EditRole));
    EXPECT_EQ(main->getElementName(), "Zulu");
    EXPECT_EQ(model.indexFromElement(main).row(), 1);
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(CustomModelTest, ResettingALevelRebuildsItsSiblingLevels)
{
    createFlows({"Main"});
    project->createSlide("Intro");
    CustomModel model;
    ModelChecker check(&model);
    auto* flows = new FilterManagerLevel;
    auto* slides = new SlideLevel;
    auto* top = new LabelLevel("Project");
    top->addLevel(flows);
    top->addLevel(slides);
    top->setModel(&model);
    // A persistent index follows its row through moves and turns invalid once the row is removed.
    // It can therefore tell a rebuilt row from an untouched one, even though both have the same
    // text.
    const QPersistentModelIndex slide(model.indexFromElement(project->getSlide("Intro")));
    ASSERT_TRUE(slide.isValid());

    // Only the flows level is reset, yet the slide's row is thrown away and rebuilt too, because
    // both levels share a parent. Plain and persistent indexes to sibling rows are lost with it.
    flows->reset();
    EXPECT_FALSE(slide.isValid());
    EXPECT_EQ(rowTexts(model), (Rows{"Project", " Main", " Intro"}));

    // Refreshing only reports the level's rows as changed.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QPersistentModelIndex flow(model.indexFromElement(project->getFilterManager("Main")));
    // Unlike reset, update keeps the rows, so persistent indexes survive and one dataChanged
    // covers the level's single row.
    flows->update();
    EXPECT_TRUE(flow.isValid());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), QModelIndex(flow));
}

TEST_F(CustomModelTest, ABoundLevelShowsItsElementAndGoesWithIt)
{
    createFlows({"Main", "Other"});
    FilterManagerElement* main = project->getFilterManager("Main");
    CustomModel model;
    ModelChecker check(&model);
    auto* top = new LabelLevel("Flows");
    // A level given an element shows just that one and accepts no other. The unbound level added
    // after it lists flows too, but Main still gets a single row.
    auto* bound = new FilterManagerLevel(main);
    top->addLevel(bound);
    top->addLevel(new FilterManagerLevel);
    top->setModel(&model);
    EXPECT_TRUE(bound->acceptChild(main));
    EXPECT_FALSE(bound->acceptChild(project->getFilterManager("Other")));
    EXPECT_EQ(rowTexts(model), (Rows{"Flows", " Main", " Other"}));
    // The two rows answer the decoration role with different types, a pixmap from the bound level
    // and an icon from the unbound one, so a caller has to handle both.
    EXPECT_EQ(model.data(model.indexFromElement(main), Qt::DecorationRole).type(),
              QVariant::Pixmap);
    EXPECT_EQ(
        model.data(model.indexFromElement(project->getFilterManager("Other")), Qt::DecorationRole)
            .type(),
        QVariant::Icon);

    // A bound level has no purpose without its element, so it leaves the tree along with the row.
    // Only the unbound level remains under the label, and bound must not be used after this.
    project->removeFilterManager(main);
    EXPECT_EQ(rowTexts(model), (Rows{"Flows", " Other"}));
    EXPECT_EQ(top->getLevels().size(), 1);
}

TEST_F(CustomModelTest, SettingTheRootElementRebuildsEveryRow)
{
    createFlows({"Main"});
    CustomModel model;
    ModelChecker check(&model);
    auto* panels = new PanelLevel;
    panels->setModel(&model);
    SlideElement* slide = project->createSlide("Intro");
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setRootElement(slide);
    // Setting the element that is already the root is a no-op, so the two calls give a single
    // modelReset.
    model.setRootElement(slide);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.getRootElement(), slide);
    // The panel level now asks the slide for its panels, and the new slide has none.
    EXPECT_EQ(model.rowCount(), 0);
}

class PanelRowsTest : public PanelProject
{
};

TEST_F(PanelRowsTest, SlidePanelsListTheTopOfTheStackFirst)
{
    CustomModel model;
    ModelChecker check(&model);
    auto* slides = new SlideLevel;
    slides->addLevel(new PanelLevel);
    auto* projectPanels = new PanelLevel;
    // First: a project panel's row is looked for under the first level that takes panels.
    projectPanels->setModel(&model);
    slides->setModel(&model);

    // The slide lists its panels as a stack with the last created on top, so b, C, a shows as a,
    // C, b. The project's panels are sorted by name without regard to case and show as a, b, C.
    // The mixed order of creation keeps the two rules apart.
    for (const char* name : {"b", "C", "a"})
    {
        slide->createPanel(name, label);
        project->createPanel(name, label);
    }
    // The project's panels had no rows yet, so theirs start after the slide.
    EXPECT_EQ(rowTexts(model), (Rows{"Intro", " a : Label", " C : Label", " b : Label", "a : Label",
                                     "b : Label", "C : Label"}));
    // Position 0 is the bottom of the stack, so the panel moves to the last row under the slide.
    // The project's panel of the same name stays where it was.
    slide->movePanel(slide->getPanel("a"), 0);
    EXPECT_EQ(rowTexts(model), (Rows{"Intro", " C : Label", " b : Label", " a : Label", "a : Label",
                                     "b : Label", "C : Label"}));
    const QModelIndex panel = model.indexFromElement(slide->getPanel("C"));
    // Editing starts from the bare name; the " : Label" suffix belongs to the displayed text
    // alone.
    EXPECT_EQ(model.data(panel, Qt::EditRole).toString(), "C");
    EXPECT_TRUE(model.flags(panel) & Qt::ItemIsDragEnabled);
}

// One row for a block, with its pins below.
class BlockRow : public LevelBase
{
public:
    explicit BlockRow(ElementBase* block) : LevelBase(block)
    {
        addLevel(new InputPinLevel);
        addLevel(new OutputPinLevel);
    }
    // The block bound in the constructor provides the row, so there are no further elements to
    // list. The pin rows come from the two child levels.
    QList<ElementBase*> getElements(ElementBase*) const override { return {}; }
    QVariant getData(const ElementBase* element, int, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(element->getElementName()) : QVariant();
    }
};

TEST(PinRowsTest, PinRowsFollowTheBlocksPins)
{
    Testing::PinTestProject engine("PinRowsTest");
    // Declared after the project and before the model, so it is destroyed after the model that
    // shows it and before the project it came from.
    std::unique_ptr<FilterElement> block = engine.block("b");
    CustomModel model;
    ModelChecker check(&model);
    (new BlockRow(block.get()))->setModel(&model);
    EXPECT_EQ(rowTexts(model), (Rows{"b"}));

    // The block has no pins until it is enabled, so the pin rows arrive through events and not
    // through the first build.
    block->enable();
    EXPECT_EQ(rowTexts(model), (Rows{"b", " in", " out"}));
    // Rewriting the two properties replaces the pins while the block runs. The inputs come out
    // sorted without regard to case, Alpha, in, zeta, and the empty list removes the output row.
    block->setProperty("Inputs", "zeta,Alpha,in");
    block->setProperty("Outputs", "");
    EXPECT_EQ(rowTexts(model), (Rows{"b", " Alpha", " in", " zeta"}));

    const QModelIndex alpha = model.indexFromElement(block->getInputPin("Alpha"));
    EXPECT_EQ(model.data(alpha, Qt::ForegroundRole), QVariant(QColor(Qt::gray)));
    EXPECT_EQ(model.flags(alpha), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // Pin rows lack the editable flag, and setData refuses them as well, so a caller that ignores
    // the flags can't rename a pin.
    EXPECT_FALSE(model.setData(alpha, "Beta", Qt::EditRole));
    block->setProperty("Outputs", "out");
    const QModelIndex out = model.indexFromElement(block->getOutputPin("out"));
    // The input pin answers this role with a QColor, but the output pin with a bare
    // Qt::GlobalColor, so the two must be read back as different types.
    EXPECT_EQ(model.data(out, Qt::ForegroundRole).value<Qt::GlobalColor>(), Qt::gray);
    // Inputs fill rows 0 to 2, and the output level was added after them, so its first pin lands
    // in row 3.
    EXPECT_EQ(out.row(), 3);
    block->disable();
}

TEST(GroupRowsTest, FlowsListTheirGroupsThenTheirBlocks)
{
    Testing::PinTestProject engine("GroupRowsTest");
    FilterManagerElement* flow = engine.flow();
    FilterFactoryElement* factory = engine.plugin()->getFactory("PinList");
    FilterGroupElement* group = flow->createGroup("G");
    group->createFilter("inner", factory);
    flow->createFilter("b", factory);

    ReportCollector collector;
    const std::vector<std::string>& reports = collector.reports;
    CustomModel model;
    ModelChecker check(&model);
    // Bound to the one flow. The groups level is added before the block level, which puts groups
    // above blocks whatever their names are.
    auto* flows = new FilterManagerLevel(flow);
    auto* groups = new FilterGroupLevel;
    groups->addLevel(new FilterLevel);
    flows->addLevel(groups);
    flows->addLevel(new FilterLevel);
    flows->setModel(&model);
    EXPECT_EQ(rowTexts(model), (Rows{"Main", " G", "  inner : PinList", " b : PinList"}));

    flow->createFilter("a", factory);
    // The subgroup gets no row because the groups level holds only a block level and none for
    // nested groups. It still counts in the tooltip below.
    group->createGroup("Sub");
    EXPECT_EQ(rowTexts(model),
              (Rows{"Main", " G", "  inner : PinList", " a : PinList", " b : PinList"}));
    const QModelIndex g = model.indexFromElement(group);
    EXPECT_EQ(model.data(g, Qt::ToolTipRole).toString().toStdString(),
              "G: group containing 1 blocks and 1 subgroups");

    const QModelIndex b = model.indexFromElement(flow->getFilter("b"));
    EXPECT_EQ(model.data(b, Qt::EditRole).toString(), "b");
    // The refused name leaves b where it was. The next call renames a to c, which moves that row
    // behind b, so the index in b isn't used again.
    EXPECT_FALSE(model.setData(b, "x::y", Qt::EditRole));
    EXPECT_TRUE(model.setData(model.indexFromElement(flow->getFilter("a")), "c", Qt::EditRole));
    EXPECT_EQ(rowTexts(model),
              (Rows{"Main", " G", "  inner : PinList", " b : PinList", " c : PinList"}));
    ASSERT_EQ(reports.size(), 1u);
    // The prefix is 17 characters long. Only the title is compared, which leaves the wording of
    // the message free.
    EXPECT_EQ(reports[0].substr(0, 17), "Renaming block | ");
}

} // namespace
} // namespace Bench
