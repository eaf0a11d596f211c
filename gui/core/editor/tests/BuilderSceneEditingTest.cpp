// The editing commands of the builder scenes on the flow scene: counting a
// selection, the context menu built from the main window's actions, copy and
// paste, removal, new pins and dropped panel factories.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/FlowBuilderScene.h"
#include "Bench/GraphicItemBase.h"
#include "Bench/LinkElement.h"
#include "Bench/MimeDataHelper.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyElementMetaType.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SelectionStats.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/FixturePanelsPlugin.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/SelectionWitness.h"
#include "Bench/UndoEngine.h"

#include "Weft/Core/ComponentVersion.h"
#include "Weft/Core/ValueProperty.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>
#include <QWidgetAction>
#include <gtest/gtest.h>

#include <memory>

namespace Bench
{
namespace
{

using Testing::AnsweringPresenter;
using Testing::PinTestProject;

// The main window's actions the menu is made of: object name, text.
const char* const actionTable[][2] = {
    {"actionGenerateCode", "Generate code"},
    {"actionConvertToEmbeddableGroup", "Convert to custom sensor flow"},
    {"actionCopy", "Copy"},
    {"actionCut", "Cut"},
    {"actionRename", "Rename"},
    {"actionDelete", "Delete"},
    {"actionExportingPin", "Export pin"},
    {"actionSharingPin", "Share pin"},
    {"actionAddOutputPin", "Add output pin"},
    {"actionAddInputPin", "Add input pin"},
    {"actionEditGroup", "Edit group"},
    {"actionUngroup", "Ungroup"},
    {"actionGroup", "Group"},
    {"actionSelectAll", "Select all"},
    {"actionPaste", "Paste"},
    {"actionPasteInPlace", "Paste in place"},
};

// The fixture holds blocks A, B and C, a group, an embeddable group, an enabled panel and the link
// A.out > B.in, with a shown view centred on them. Tests set a selection with select(), run a
// command of the scene, then read the outcome from the project, the undo stack, the presenter or
// the menu.
class BuilderSceneEditingTest : public ::testing::Test
{
protected:
    BuilderSceneEditingTest()
    {
        for (const auto& entry : actionTable)
        {
            auto* action = new QAction(entry[1], &owner);
            action->setObjectName(entry[0]);
            actions.insert(entry[0], action);
        }
        a = project.add(project.flow(), "A");
        b = project.add(project.flow(), "B");
        c = project.add(project.flow(), "C");
        // The markup in the name lets the menu test see that the header shows the brackets as text
        // and not as a tag.
        group = project.flow()->createGroup("G <i>");
        embeddable = project.flow()->createEmbeddableGroup("Custom");
        panel = project.project()->createPanel("P", panels->getFactory("Box"));
        panel->enable();
        link = a->getOutputPin("out")->attachTo(b->getInputPin("in"), false);
        // A grid of two columns and three rows, whose last cell goes to the panel. The view of
        // 1000 by 800 centred on 5000 shows roughly 4500 to 5500 across and 4600 to 5400 down, so
        // copies shifted by 20 still overlap it, and the point (100, 100) stays empty canvas.
        const QPoint places[] = {
            {4600, 4600}, {4600, 5000}, {4600, 5400}, {5200, 4600}, {5200, 5000}};
        ElementBase* placed[] = {a, b, c, group, embeddable};
        for (int i = 0; i < 5; ++i)
            dynamic_cast<MoveableElement*>(placed[i])->setPosition(places[i]);
        panel->setPosition(QPoint(5200, 5400));

        selection.attach(&scene);
        scene.provideActionsIndex(actions);
        scene.setFilterContainer(project.flow());
        view.resize(1000, 800);
        view.setScene(&scene);
        view.centerOn(5000, 5000);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        scene.reset();
        view.centerOn(5000, 5000); // the rebuild does not keep the scroll position
        // Drops what the setup may have pushed, so an undo in a test cannot take the fixture
        // apart.
        stack.clear();
    }

    // Gives scene coordinates, for pins as well as blocks. The element must have an item in the
    // container shown, since the item is used unchecked.
    QPointF centre(ElementBase* element) const
    {
        return scene.itemFromElement(element)->sceneBoundingRect().center();
    }
    // "A.out > B.in" for each link of the project, sorted.
    QStringList linkNames() const
    {
        QStringList names;
        for (LinkElement* each : project.project()->getLinks())
            names << each->getOutputPin()->getParent()->getElementName() + "." +
                         each->getOutputPin()->getElementName() + " > " +
                         each->getInputPin()->getParent()->getElementName() + "." +
                         each->getInputPin()->getElementName();
        // Sorted because an undo may bring the links back in another order; the comparison is
        // about which links exist.
        names.sort();
        return names;
    }
    void select(const QSet<ElementBase*>& elements)
    {
        scene.notifySelectionChanged(elements, true);
    }

    // The entries of a menu by object name, the version submenu as "versions",
    // other actions by text; the header is left out.
    static QStringList entries(const QMenu& menu)
    {
        QStringList names;
        for (QAction* action : menu.actions())
        {
            // The header is a QWidgetAction, so it is skipped here together with the separators;
            // header() reads it instead.
            if (action->isSeparator() || qobject_cast<QWidgetAction*>(action))
                continue;
            if (action->menu())
                names << "versions";
            else
                names << (action->objectName().isEmpty() ? action->text() : action->objectName());
        }
        return names;
    }
    // Returns a null string when the menu has no header, which compares equal to the empty string
    // expected for the canvas. Otherwise the last label under the header widget holds the text, so
    // that widget must have at least one label.
    static QString header(const QMenu& menu)
    {
        auto* widget = menu.findChild<QWidget*>("header");
        if (!widget)
            return QString();
        return widget->findChildren<QLabel*>().last()->text();
    }

    // Members are built in this order and destroyed in reverse: panels and undo need the project,
    // the actions outlive the scene that was handed them, and the view goes before the scene it
    // shows.
    PinTestProject project{"BuilderSceneEditingTest"};
    PanelPluginElement* panels =
        Testing::loadFixturePanels(project.project(), FIXTURE_PANELS_FOLDER);
    QUndoStack stack;
    UndoEngine undo{project.project(), stack};
    SelectionSynchronizer selection;
    AnsweringPresenter presenter;
    QObject owner;
    QHash<QString, QAction*> actions;
    FlowBuilderScene scene;
    QGraphicsView view;
    FilterElement* a;
    FilterElement* b;
    FilterElement* c;
    FilterGroupElement* group;
    EmbeddableGroupElement* embeddable;
    PanelElement* panel;
    LinkElement* link;
};

// An element adds one to the total and counts in the first kind that fits. In the mixed case 1
// block, 1 panel, 1 link, 2 data pins and 1 exported pin make 6 of the 7: the property shows in
// the total alone. An embeddable group counts as a group and as an embeddable one, so the two
// groups give groups 2, embeddableGroups 1 and count 2.
TEST_F(BuilderSceneEditingTest, SelectionStatsCountEachElementInItsFirstKind)
{
    FilterElement* device = project.add(project.flow(), "Device", "FilterVariadic");
    ElementBase* in = a->getInputPin("in");
    ElementBase* out = a->getOutputPin("out");
    ElementBase* exported = group->createInputPin("in");
    ElementBase* property = a->getProperties().isEmpty() ? nullptr : a->getProperties().first();
    ASSERT_NE(property, nullptr);
    struct Case
    {
        const char* name;
        QSet<ElementBase*> elements;
        SelectionStats expected; // blocks panels groups embeddable links data shared exported count
    } cases[] = {
        {"nothing", {}, {}},
        {"blocks", {a, device}, {}},
        {"groups", {group, embeddable}, {}},
        {"mixed", {a, panel, link, in, out, exported, property}, {}},
    };
    cases[1].expected.blocks = 2;
    cases[1].expected.count = 2;
    cases[2].expected.groups = 2;
    cases[2].expected.embeddableGroups = 1;
    cases[2].expected.count = 2;
    cases[3].expected.blocks = 1;
    cases[3].expected.panels = 1;
    cases[3].expected.links = 1;
    cases[3].expected.datapins = 2;
    cases[3].expected.exportedpins = 1;
    cases[3].expected.count = 7;
    for (const Case& k : cases)
    {
        const SelectionStats s(k.elements);
        const SelectionStats& e = k.expected;
        EXPECT_EQ((std::vector<int>{s.blocks, s.panels, s.groups, s.embeddableGroups, s.links,
                                    s.datapins, s.sharedpins, s.exportedpins, s.count}),
                  (std::vector<int>{e.blocks, e.panels, e.groups, e.embeddableGroups, e.links,
                                    e.datapins, e.sharedpins, e.exportedpins, e.count}))
            << k.name;
    }
}

// A click on an element outside the selection selects it alone, a click on a selected one keeps
// the selection, and a click on the canvas clears it. The entries follow the resulting selection:
// Rename, for example, is there for one block and gone for three.
TEST_F(BuilderSceneEditingTest, TheMenuFollowsTheSelectionUnderTheClick)
{
    // The header's second line names the plug-in. In the table it comes together with the versions
    // submenu: both are there for three blocks of the same plug-in, and both are missing once a
    // link or a panel is mixed in.
    const QString plugin = "<br/>" + project.plugin()->getDisplayName().toHtmlEscaped();
    struct Case
    {
        const char* name;
        QSet<ElementBase*> selected;
        ElementBase* clicked; // null: empty canvas
        QSet<ElementBase*> selectedAfter;
        QString header;
        QStringList entries;
    } cases[] = {
        {"unselected block",
         {b, c},
         a,
         {a},
         "<b>A</b>" + plugin,
         {"actionCopy", "actionCut", "actionRename", "actionDelete", "actionGroup", "versions"}},
        {"selected block of three",
         {a, b, c},
         a,
         {a, b, c},
         "<b>3 items selected</b>" + plugin,
         {"actionCopy", "actionCut", "actionDelete", "actionGroup", "versions"}},
        {"empty canvas",
         {a},
         nullptr,
         {},
         "",
         {"actionSelectAll", "actionPaste", "actionPasteInPlace"}},
        {"group",
         {},
         group,
         {group},
         "<b>G &lt;i&gt;</b>",
         {"actionConvertToEmbeddableGroup", "actionCopy", "actionCut", "actionRename",
          "actionDelete", "actionAddOutputPin", "actionAddInputPin", "actionEditGroup",
          "actionUngroup"}},
        {"custom sensor flow",
         {},
         embeddable,
         {embeddable},
         "<b>Custom</b>",
         {"actionGenerateCode", "actionCopy", "actionCut", "actionRename", "actionDelete",
          "actionAddInputPin", "actionEditGroup", "actionUngroup"}},
        {"panel",
         {},
         panel,
         {panel},
         "<b>P</b> (Box)<br/>" + panels->getDisplayName().toHtmlEscaped(),
         {"actionCopy", "actionCut", "actionRename", "actionDelete", "versions"}},
        {"block and link",
         {a, link},
         a,
         {a, link},
         "<b>2 items selected</b>",
         {"actionCopy", "actionCut", "actionDelete", "actionGroup"}},
        {"block and panel",
         {a, panel},
         a,
         {a, panel},
         "<b>2 items selected</b>",
         {"actionCopy", "actionCut", "actionDelete", "actionGroup"}},
    };
    // Nothing is connected to showPropertyDialog here, so no property entry precedes the ones
    // listed. The cases share the scene, and select() gives each its starting selection.
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        select(k.selected);
        const QPointF at = k.clicked ? centre(k.clicked) : QPointF(100, 100);
        // The menu is handed back without being opened, so nothing blocks. The selection changes
        // during this call, which is why it is read afterwards.
        std::unique_ptr<QMenu> menu = scene.buildContextMenu(at);
        EXPECT_EQ(scene.getSelectedElements(), k.selectedAfter);
        EXPECT_EQ(header(*menu), k.header);
        EXPECT_EQ(entries(*menu), k.entries);
    }
}

TEST_F(BuilderSceneEditingTest, ADataPinOffersExportAndShare)
{
    ElementBase* out = a->getOutputPin("out");
    select({out});
    std::unique_ptr<QMenu> menu = scene.buildContextMenu(centre(out));
    EXPECT_EQ(scene.getSelectedElements(), QSet<ElementBase*>{out});
    EXPECT_EQ(entries(*menu),
              (QStringList{"actionDelete", "actionExportingPin", "actionSharingPin"}));
}

// Inside a group the canvas also offers the pin actions, for the group itself; the flow's canvas
// does not. The embeddable group gets no output entry here, just as in its own menu on the flow.
TEST_F(BuilderSceneEditingTest, AGroupsCanvasOffersItsPinAdditions)
{
    struct Case
    {
        FilterGroupElement* shown;
        QStringList entries;
    } cases[] = {
        {group,
         {"actionSelectAll", "actionPaste", "actionPasteInPlace", "actionAddOutputPin",
          "actionAddInputPin"}},
        {embeddable, {"actionSelectAll", "actionPaste", "actionPasteInPlace", "actionAddInputPin"}},
    };
    for (const Case& k : cases)
    {
        scene.setContainerElement(k.shown);
        EXPECT_EQ(entries(*scene.buildContextMenu(QPointF(100, 100))), k.entries);
    }
}

// The slot is not passed a property: it takes the one stored in the dynamic property of the action
// that was triggered.
TEST_F(BuilderSceneEditingTest, ThePropertyActionEmitsItsProperty)
{
    QList<PropertyElement*> shown;
    QObject::connect(&scene, &BuilderSceneBase::showPropertyDialog,
                     [&](PropertyElement* p) { shown << p; });
    auto* property = dynamic_cast<PropertyElement*>(a->getProperties().first());
    ASSERT_NE(property, nullptr);
    QAction action;
    action.setProperty("weftCoreProperty", QVariant::fromValue(property));
    QObject::connect(&action, &QAction::triggered, &scene,
                     &BuilderSceneBase::onDefaultPropertyActionTriggered);
    action.trigger();
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown[0], property);

    // The value 12 is not a PropertyElement pointer. The slot must then stay silent, so the count
    // remains 1 from the first action.
    QAction other;
    other.setProperty("weftCoreProperty", 12);
    QObject::connect(&other, &QAction::triggered, &scene,
                     &BuilderSceneBase::onDefaultPropertyActionTriggered);
    other.trigger();
    EXPECT_EQ(shown.count(), 1);
}

// The entry needs a receiver connected to showPropertyDialog, a selection of one element, and a
// main property on that element. Whether the property is writable decides if the entry is enabled,
// not if it is shown.
TEST_F(BuilderSceneEditingTest, ThePropertyEntryNeedsAReceiverAndIsEnabledForAWritableProperty)
{
    // A Label has the main property Text, while the Box panel of the fixture has none. It stands
    // apart from the grid so that a click at its centre meets no other element.
    PanelElement* label = project.project()->createPanel("L", panels->getFactory("Label"));
    label->enable();
    label->setPosition(QPoint(4000, 4000));
    PropertyElement* gain = a->getMainProperty();
    ASSERT_NE(gain, nullptr);
    ASSERT_EQ(gain->getElementName(), "Gain");
    ASSERT_NE(label->getMainProperty(), nullptr);
    // The engine's own flag, as a block makes a property read-only.
    const auto& gainValue =
        dynamic_cast<const Weft::Core::ValueProperty<int>&>(*gain->getInternal());

    QList<PropertyElement*> shown;
    struct Case
    {
        const char* name;
        QSet<ElementBase*> selected;
        ElementBase* clicked;
        bool receiver;
        bool readOnly;
        QString entry; // empty: none
        bool enabled;
    } cases[] = {
        {"block without receiver", {}, a, false, false, "", false},
        {"block", {}, a, true, false, "Edit Gain...", true},
        {"read-only main property", {}, a, true, true, "Edit Gain...", false},
        {"panel", {}, label, true, false, "Edit Text...", true},
        {"panel without main property", {}, panel, true, false, "", false},
        {"two blocks", {a, b}, b, true, false, "", false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        // Set in each case, so the read-only flag of the third does not carry over to the fourth.
        gainValue.setWritable(!k.readOnly);
        select(k.selected);
        QMetaObject::Connection connection;
        if (k.receiver)
            connection = QObject::connect(&scene, &BuilderSceneBase::showPropertyDialog,
                                          [&](PropertyElement* p) { shown << p; });
        std::unique_ptr<QMenu> menu = scene.buildContextMenu(centre(k.clicked));
        // The receiver is needed while the menu is built. It is dropped now because another is
        // connected before the trigger; with both, one trigger would be recorded twice. For the
        // case without a receiver the connection is empty, and disconnecting it does nothing.
        QObject::disconnect(connection);
        const QStringList names = entries(*menu);
        ASSERT_FALSE(names.isEmpty());
        if (k.entry.isEmpty())
        {
            // The property entry would come first and be listed by its text, such as Edit Gain...,
            // so a first name starting with "action" shows that there is none.
            EXPECT_TRUE(names.first().startsWith("action")) << names.first();
            continue;
        }
        EXPECT_EQ(names.first(), k.entry);
        QAction* entry = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == k.entry)
                entry = action;
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->isEnabled(), k.enabled);

        // Triggered, it asks for the property it names.
        connection = QObject::connect(&scene, &BuilderSceneBase::showPropertyDialog,
                                      [&](PropertyElement* p) { shown << p; });
        entry->setEnabled(true);
        entry->trigger();
        QObject::disconnect(connection);
        EXPECT_EQ(shown, QList<PropertyElement*>{k.clicked->getMainProperty()});
        shown.clear();
    }
    gainValue.setWritable(true);
}

// The first two pastes read the same clipboard, so their offsets count from the originals and do
// not add up: A at (4600, 4600) gives a copy at (4600, 4600) and then one at (4620, 4620).
TEST_F(BuilderSceneEditingTest, PasteInPlaceCoversTheOriginalsAndPasteMovesThem)
{
    // Just the two blocks are selected; the link between them is copied along, as the three pasted
    // elements show.
    select({a, b});
    scene.copySelectedItems();
    ASSERT_TRUE(
        QGuiApplication::clipboard()->mimeData()->hasFormat(MimeDataHelper::MimeType::xmlSnippet));
    const int blocks = project.flow()->getFilters().size();

    struct Case
    {
        bool inPlace;
        QPoint offset;
    } cases[] = {{true, {0, 0}}, {false, {20, 20}}};
    for (const Case& k : cases)
    {
        // The count before the paste is the index of the command it pushes. One step has to cover
        // the blocks and their link, so that a single undo removes them together.
        const int steps = stack.count();
        scene.pasteItems(k.inPlace);
        ASSERT_EQ(stack.count(), steps + 1);
        EXPECT_EQ(stack.command(steps)->text(), "Paste items");
        const QSet<ElementBase*> pasted = scene.getSelectedElements();
        EXPECT_EQ(pasted.size(), 3); // the blocks and their link
        for (ElementBase* element : pasted)
        {
            auto* block = dynamic_cast<FilterElement*>(element);
            if (!block)
                continue;
            // Copies carry names that begin with the original's, and the originals are A and B, so
            // the first letter tells them apart.
            const QPoint original =
                block->getElementName().startsWith("A") ? a->getPosition() : b->getPosition();
            EXPECT_EQ(block->getPosition(), original + k.offset) << k.inPlace;
        }
    }
    EXPECT_EQ(project.flow()->getFilters().size(), blocks + 4);
    EXPECT_TRUE(presenter.presented().empty());

    // Shifted out of view, the copies are centred in it instead.
    view.centerOn(1000, 1000);
    // The view now shows roughly 500 to 1500 across, while shifted copies would start at 4620, so
    // the offset gives way to centring.
    scene.pasteItems(false);
    QRectF bounds;
    for (ElementBase* element : scene.getSelectedElements())
        bounds |= scene.itemFromElement(element)->sceneBoundingRect();
    const QRectF visible = view.mapToScene(view.rect()).boundingRect();
    // Positions are whole points, so the centre can be off by rounding; 2 scene units leave room
    // for it.
    EXPECT_LT(QLineF(bounds.center(), visible.center()).length(), 2.0)
        << bounds.center().x() << "," << bounds.center().y();

    // Without the snippet format nothing happens.
    QGuiApplication::clipboard()->setText("text");
    const int steps = stack.count();
    scene.pasteItems(false);
    EXPECT_EQ(stack.count(), steps);
}

TEST_F(BuilderSceneEditingTest, ABadPartPastesTheRestListsTheErrorsAndWithoutAViewNothingMoves)
{
    // Without a view there is no visible area to shift or centre for. The block therefore stays at
    // (4600, 4600) although the paste is not in place; with the fixture's view it would land at
    // (4620, 4620).
    view.setScene(nullptr);
    // The filter is valid, but the link ends at a filter that the snippet does not hold. The
    // clipboard takes ownership of the mime data.
    QGuiApplication::clipboard()->setMimeData(MimeDataHelper::exportProjectSnippet(
        "<Snippet format=\"3.0.0\">\n<Filter type=\"FilterPinList\" pluginName=\"PinTest\" "
        "name=\"pasted\" x=\"4600\" y=\"4600\"/>\n<ScopedLink synchronous=\"true\" "
        "outFilter=\"pasted\" outPin=\"out\" inFilter=\"nowhere\" inPin=\"in\"/>\n</Snippet>"));
    const int steps = stack.count();
    scene.pasteItems(false);

    ASSERT_EQ(stack.count(), steps + 1);
    EXPECT_EQ(stack.command(steps)->text(), "Paste items");
    const QSet<ElementBase*> pasted = scene.getSelectedElements();
    ASSERT_EQ(pasted.size(), 1);
    auto* block = dynamic_cast<FilterElement*>(*pasted.begin());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getPosition(), QPoint(4600, 4600));
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].title, "Detailed errors"); // the error list
}

TEST_F(BuilderSceneEditingTest, DeleteAndAddPinsWorkOnTheSelectionOrTheContainer)
{
    select({c});
    scene.deleteSelectedItems();
    // C is looked up by address alone, since the element may not be alive after its removal.
    EXPECT_FALSE(project.flow()->getFilters().contains(c));

    scene.setContainerElement(group);
    // With nothing selected, the pin commands act on the container shown, here the group.
    select({});
    scene.addInputPinSelectedItems();
    scene.addOutputPinSelectedItems();
    EXPECT_EQ(group->getInputPins().size(), 1);
    EXPECT_EQ(group->getOutputPins().size(), 1);
    EXPECT_TRUE(presenter.presented().empty());
}

// Removing 21 blocks and 20 links must not tell the views once for each of the 41 elements. They
// hear of an emptied selection, then of what is left of it, and one undo restores the blocks and
// links.
TEST_F(BuilderSceneEditingTest, DeletingManyItemsTellsTheViewsOnceAndUndoBringsEveryLinkBack)
{
    // A chain of blocks from C on, each linked to the next, selected with its
    // links and with an input of A, which the removal leaves.
    Testing::SelectionWitness witness;
    selection.attach(&witness);
    QSet<ElementBase*> chosen{c};
    FilterElement* previous = c;
    for (int i = 0; i < 20; ++i)
    {
        FilterElement* next = project.add(project.flow(), "R" + QString::number(i));
        next->setPosition(QPoint(3000 + 150 * i, 3000));
        // The first turn links C.out > R0.in, the next R0.out > R1.in, and so on: 20 links, which
        // with A.out > B.in make the 21 asserted below.
        chosen << next << previous->getOutputPin("out")->attachTo(next->getInputPin("in"), false);
        previous = next;
    }
    ElementBase* kept = a->getInputPin("in");
    chosen << kept;
    const QStringList links = linkNames();
    ASSERT_EQ(links.size(), 21);
    select(chosen);
    witness.told.clear();
    // The main window recounts the selection at each of these.
    QSignalSpy changes(&scene, &QGraphicsScene::selectionChanged);

    scene.deleteSelectedItems();

    EXPECT_EQ(project.flow()->getFilters(), (QList<FilterElement*>{a, b}));
    EXPECT_EQ(linkNames(), QStringList{"A.out > B.in"});
    // The selection is emptied first and the surviving pin selected after the removal, so neither
    // notice names a removed element.
    EXPECT_EQ(witness.told, (std::vector<QSet<ElementBase*>>{{}, {kept}}));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(scene.getSelectedElements(), QSet<ElementBase*>{kept});
    EXPECT_TRUE(presenter.presented().empty());

    stack.undo();
    EXPECT_EQ(project.flow()->getFilters().size(), 23);
    EXPECT_EQ(linkNames(), links);
    // The names above are read from the project; this checks that the restored links have their
    // items in the scene as well.
    for (LinkElement* each : project.project()->getLinks())
        EXPECT_NE(scene.itemFromElement(each), nullptr) << each->getElementName().toStdString();
}

TEST_F(BuilderSceneEditingTest, DeleteAndAddPinsReportTheirFailuresInABoxAndChangeNothing)
{
    FilterElement* v = project.add(project.flow(), "V", "FilterVariadic");
    v->setPosition(QPoint(4000, 4000));
    // A pin named like the numbered ones but without a number, and full groups.
    v->setProperty("ExtraInputs", "in#x");
    // 16 is the upper end of the range in the expected text, so one more pin would make 17 and be
    // refused.
    v->setProperty("InputCount", "16");
    v->setProperty("OutputCount", "16");
    ElementBase* unnumbered = v->getInputPin("in#x");
    ASSERT_NE(unnumbered, nullptr);
    const int inputs = v->getInputPins().size();
    const int outputs = v->getOutputPins().size();

    struct Case
    {
        const char* title;
        ElementBase* selected;
        void (BuilderSceneBase::*command)();
        QString text;
    } cases[] = {
        {"Removing items", unnumbered, &BuilderSceneBase::deleteSelectedItems,
         "Illegal state: Variadic pin must end with # followed by a number"},
        {"Add input pin on items", v, &BuilderSceneBase::addInputPinSelectedItems,
         "Out of range: 17 does not fit in [1;16], (step : 0)"},
        {"Add output pin on items", v, &BuilderSceneBase::addOutputPinSelectedItems,
         "Out of range: 17 does not fit in [1;16], (step : 0)"},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.title);
        presenter.clear();
        select({k.selected});
        const int steps = stack.count();
        (scene.*k.command)();
        ASSERT_EQ(presenter.presented().size(), 1u);
        const Testing::PresentedDialog& box = presenter.presented()[0];
        EXPECT_EQ(box.title, k.title);
        EXPECT_EQ(box.text, k.text);
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_EQ(box.buttons, QStringList{"OK"});
        EXPECT_EQ(v->getInputPins().size(), inputs);
        EXPECT_EQ(v->getOutputPins().size(), outputs);
        // A failed command must not leave an empty step behind, which the user would undo without
        // effect.
        EXPECT_EQ(stack.count(), steps);
        EXPECT_EQ(scene.getSelectedElements(), QSet<ElementBase*>{k.selected});
    }
}

TEST_F(BuilderSceneEditingTest, DroppedPanelsAreNamedFreelyInOneStepAndKeptWhenTheyFailToEnable)
{
    // A factory whose name ends in a digit, of a plug-in that is not loaded:
    // its panels are made but cannot be enabled.
    PanelPluginElement* missing =
        project.project()->createPanelPlugin("Missing", Weft::Core::ComponentVersion("1.0.0"));
    // The digit at the end matters for the second drop: a second Box becomes Box2, but Meter1
    // followed by 2 would read as Meter12, so it becomes Meter1#1.
    PanelFactoryElement* meter = missing->createFactory("Meter1");
    struct Case
    {
        PanelFactoryElement* factory;
        const char* name;
        bool enabled;
    } cases[] = {
        {panels->getFactory("Box"), "Box", true},
        {panels->getFactory("Box"), "Box2", true},
        {meter, "Meter1", false},
        {meter, "Meter1#1", false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        presenter.clear();
        // The event does not take the data over, so it is owned here and outlives the send.
        std::unique_ptr<QMimeData> data(MimeDataHelper::exportPanelFactory(k.factory));
        QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDrop);
        event.setMimeData(data.get());
        // The fractions show how the position is rounded: 4000.4 goes down to 4000 and 4100.6 up
        // to 4101.
        event.setScenePos(QPointF(4000.4, 4100.6));
        event.setWidget(view.viewport());
        const int steps = stack.count();
        QApplication::sendEvent(&scene, &event);

        PanelElement* made = project.project()->getPanels().back();
        EXPECT_EQ(made->getElementName(), k.name);
        EXPECT_EQ(made->getFactory(), k.factory);
        EXPECT_EQ(made->getPosition(), QPoint(4000, 4101));
        // A panel that fails to enable is kept disabled, still with its item, its selection and
        // its undo step.
        EXPECT_EQ(made->isEnabled(), k.enabled);
        ASSERT_EQ(stack.count(), steps + 1);
        EXPECT_EQ(stack.command(steps)->text(), QString("Create panel ") + k.name);
        EXPECT_NE(scene.itemFromElement(made), nullptr);
        EXPECT_EQ(scene.getSelectedElements(), QSet<ElementBase*>{made});
        if (k.enabled)
        {
            EXPECT_TRUE(presenter.presented().empty());
            continue;
        }
        ASSERT_EQ(presenter.presented().size(), 1u);
        EXPECT_EQ(presenter.presented()[0].title, "Panel instantiation");
        EXPECT_TRUE(presenter.presented()[0].text.startsWith(
            "Unable to enable the internal panel: Illegal state: Cannot enable "))
            << presenter.presented()[0].text;
    }

    // One undo takes the last drop away whole.
    const int count = project.project()->getPanels().size();
    // The panels are P, Box, Box2, Meter1 and Meter1#1. A single undo has to remove the last one,
    // its naming and placing included, which leaves 4 and ends the list in Meter1.
    stack.undo();
    EXPECT_EQ(project.project()->getPanels().size(), count - 1);
    EXPECT_EQ(project.project()->getPanels().back()->getElementName(), "Meter1");
}

} // namespace
} // namespace Bench
