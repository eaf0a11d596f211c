// The flow editor's scene on one project of the pin test plug-in: two flows,
// a group holding blocks, a sub-group, a panel and an exported pin, panels of
// the GUI test plug-in, and links drawn at project, flow and group level.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/CentralView.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/FlowBuilderScene.h"
#include "Bench/GraphicItemBase.h"
#include "Bench/LinkElement.h"
#include "Bench/MimeDataHelper.h"
#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PinElement.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/FixturePanelsPlugin.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/SceneGestures.h"
#include "Bench/UndoEngine.h"

#include "Weft/Core/ComponentVersion.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <memory>

namespace Bench
{
namespace
{

using Testing::AnsweringPresenter;
using Testing::PinTestProject;
using Testing::SceneGestures;

// The viewport factory is registered as a plain function pointer and can't capture anything, so it
// reports the widget it made through this variable. A test that uses it sets it to null first.
// Several tests have a local of the same name that hides it.
QWidget* made = nullptr;

QWidget* makeViewport(QGraphicsView*)
{
    return made = new QWidget;
}

// Main holds A, B and the group G, and the other flow holds O. G holds C, D, an exported pin, a
// panel and the sub-group Inner, which in turn holds E. The three links connect A to B inside one
// flow, A to O across flows, and C to D inside the group.
class FlowBuilderSceneTest : public ::testing::Test
{
protected:
    // The elements are built before the scene gets its container, so the first view already has
    // content to show. Checks in here must be EXPECT, because the ASSERT macros return from the
    // function and don't compile in a constructor.
    FlowBuilderSceneTest()
    {
        Project* p = project.project();
        a = project.add(project.flow(), "A");
        b = project.add(project.flow(), "B");
        o = project.add(project.otherFlow(), "O");
        group = project.flow()->createGroup("G");
        c = project.add(group, "C");
        d = project.add(group, "D");
        inner = group->createGroup("Inner");
        e = project.add(inner, "E");
        mainPanel = p->createPanel("Main panel", panels->getFactory("Box"));
        groupPanel = group->createPanel("Group panel", panels->getFactory("Box"));
        exported = group->createInputPin("in");
        // Tying the exported pin to the input of C is what creates the export link that a later
        // test asks for.
        exported->setExportedPin(c->getInputPin("in"));
        flowLink = a->getOutputPin("out")->attachTo(b->getInputPin("in"), false);
        projectLink = a->getOutputPin("out")->attachTo(o->getInputPin("in"), false);
        groupLink = c->getOutputPin("out")->attachTo(d->getInputPin("in"), false);
        // The positions lie around (5000, 5000), the point the view is centred on below.
        a->setPosition(QPoint(4800, 4900));
        b->setPosition(QPoint(4800, 5200));
        group->setPosition(QPoint(5200, 4600));

        selection.attach(&scene);
        scene.setFilterContainer(project.flow());
        view.resize(800, 600);
        view.setScene(&scene);
        view.centerOn(5000, 5000);
        view.show();
        // Gestures and viewport mapping need a window that is really on screen, so wait for it
        // here.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        scene.reset();
        // Whatever the setup may have pushed is dropped, so that undoing in a test can't reach
        // back into the fixture's own elements.
        stack.clear();
    }

    // Null means that the current view has no item for the element. Tests rely on this to tell
    // hidden elements from shown ones.
    GraphicItemBase* item(ElementBase* element) const { return scene.itemFromElement(element); }
    // An item of its own, not a pin on the item of its block or group.
    bool shown(ElementBase* element) const
    {
        // In the main view an exported pin may have an item that is a child of its group's item.
        // Such an item has a parent and does not count as shown.
        GraphicItemBase* found = item(element);
        return found && !found->parentItem();
    }

    // Sent to the scene as the view would.
    void drop(const QString& format, const QByteArray& content, const QPointF& at)
    {
        // The data can live on the stack because the drop is delivered synchronously and is
        // finished when dropData returns.
        QMimeData data;
        data.setData(format, content);
        dropData(data, at);
    }
    void dropData(const QMimeData& data, const QPointF& at)
    {
        // The event only points to the mime data and does not own it. sendEvent runs the scene's
        // handler before it returns, so results can be checked right after the call.
        QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDrop);
        event.setMimeData(&data);
        event.setScenePos(at);
        event.setWidget(view.viewport());
        event.setProposedAction(Qt::CopyAction);
        QApplication::sendEvent(&scene, &event);
    }
    void dropBlock(const QString& type, const QPointF& at)
    {
        // The exported data belongs to the caller, so the unique_ptr frees it once the drop has
        // been handled.
        std::unique_ptr<QMimeData> data(MimeDataHelper::exportFilterFactory(project.factory(type)));
        dropData(*data, at);
    }
    bool key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Qt creates events as accepted. Clearing the flag first makes the return value tell
        // whether the scene really took the key.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        event.setAccepted(false);
        QApplication::sendEvent(&scene, &event);
        return event.isAccepted();
    }

    // Keep this order: panels needs project, undo needs project and stack, and the view shows the
    // scene. Destruction runs backwards, so the view goes before the scene, and the scene before
    // the selection, the stack and the project.
    PinTestProject project{"FlowBuilderSceneTest"};
    PanelPluginElement* panels =
        Testing::loadFixturePanels(project.project(), FIXTURE_PANELS_FOLDER);
    QUndoStack stack;
    UndoEngine undo{project.project(), stack};
    SelectionSynchronizer selection;
    AnsweringPresenter presenter;
    FlowBuilderScene scene;
    QGraphicsView view;
    // These pointers are set in the constructor and never deleted here.
    FilterElement* a;
    FilterElement* b;
    FilterElement* o;
    FilterElement* c;
    FilterElement* d;
    FilterElement* e;
    FilterGroupElement* group;
    FilterGroupElement* inner;
    PanelElement* mainPanel;
    PanelElement* groupPanel;
    ExportInputPinElement* exported;
    LinkElement* flowLink;
    LinkElement* projectLink;
    LinkElement* groupLink;
};

TEST_F(FlowBuilderSceneTest, EachViewShowsTheDirectChildrenOfItsContainer)
{
    // The centre of this rectangle is (5000, 5000), which the fixture's positions and the pins of
    // a new custom sensor flow are arranged around.
    EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 10000, 10000));
    ElementBase* exportLink = exported->tryGetExportLink();
    ASSERT_NE(exportLink, nullptr);
    struct Case
    {
        const char* name;
        ElementBase* element;
        // The two flags are the expected results of shown() in the main view and in the view of G.
        // E is false in both, since it is a grandchild of G and not a direct child.
        bool inMain;
        bool inGroup;
    } cases[] = {
        {"block of Main", a, true, false},
        {"block of Other", o, true, false},
        {"block of G", c, false, true},
        {"block of Inner", e, false, false},
        {"group G", group, true, false},
        {"group Inner", inner, false, true},
        {"project panel", mainPanel, true, false},
        {"group panel", groupPanel, false, true},
        {"exported pin", exported, false, true},
        {"export link", exportLink, false, true},
        {"flow link", flowLink, true, false},
        {"project link", projectLink, true, false},
        {"group link", groupLink, false, true},
    };
    // The container is the first flow, yet the main view also shows O from the other flow and the
    // project's own panel.
    EXPECT_EQ(scene.getContainerElement(), project.flow());
    EXPECT_EQ(scene.getPanelManager(), project.project());
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.element), c.inMain) << "main view: " << c.name;

    // The same table is now checked against the group's view, so an item left over from the main
    // view would fail here as surely as one that was not built.
    scene.setContainerElement(group);
    EXPECT_EQ(scene.getContainerElement(), group);
    EXPECT_EQ(scene.getPanelManager(), group);
    EXPECT_EQ(scene.views(), QList<QGraphicsView*>{&view}); // back after the rebuild
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.element), c.inGroup) << "group view: " << c.name;
    // A null container leads back to the main view, where A has an item again.
    scene.setContainerElement(nullptr);
    EXPECT_NE(item(a), nullptr);
}

TEST_F(FlowBuilderSceneTest, CreatedElementsAndScopeChangesFollowTheViewShown)
{
    // The main view is up, so a new block in G gets no item, while one in the other flow gets its
    // item at once.
    FilterElement* inGroup = project.add(group, "New in G");
    FilterElement* inOther = project.add(project.otherFlow(), "New in Other");
    EXPECT_EQ(item(inGroup), nullptr);
    EXPECT_NE(item(inOther), nullptr);
    FilterGroupElement* subGroup = group->createGroup("Sub");
    EXPECT_EQ(item(subGroup), nullptr);
    ExportOutputPinElement* out = group->createOutputPin("out");
    // shown() is used here instead of a null check because the pin may be drawn on G's item, which
    // is in this view.
    EXPECT_FALSE(shown(out));

    scene.setContainerElement(group);
    EXPECT_NE(item(inGroup), nullptr);
    EXPECT_NE(item(subGroup), nullptr);
    EXPECT_TRUE(shown(out));
    // The elements above got their items when the view was rebuilt. These are created while G is
    // on view, so their items must come from the creation itself.
    FilterElement* late = project.add(group, "Late");
    FilterElement* later = project.add(group, "Later");
    EXPECT_NE(item(late), nullptr);
    LinkElement* link = late->getOutputPin("out")->attachTo(later->getInputPin("in"), false);
    EXPECT_NE(item(link), nullptr);
    // Choosing the exported pin creates its link, and the scene has to add an item for that as
    // well.
    out->setExportedPin(late->getOutputPin("out"));
    EXPECT_NE(item(out->tryGetExportLink()), nullptr);

    // A scope change toggles the link's item.
    link->sendEvent(ChangeScopeLinkEvent(link));
    // The event is sent by hand and the link stays attached throughout. The first event takes the
    // item away and the second brings it back.
    EXPECT_EQ(item(link), nullptr);
    link->sendEvent(ChangeScopeLinkEvent(link));
    EXPECT_NE(item(link), nullptr);
}

TEST_F(FlowBuilderSceneTest, DropsOfGroupsAndBlocksAreNamedFreelyInOneUndoStep)
{
    // The first name is free as it is, and the numbering then starts at 2, so there is no
    // "Group1".
    for (const char* expected : {"Group", "Group2", "Group3"})
    {
        drop(MimeDataHelper::MimeType::groupFactory, QByteArray(), QPointF(5200.4, 5300.6));
        FilterGroupElement* made = project.flow()->getGroups().back();
        EXPECT_EQ(made->getElementName(), expected);
        // The drop point is rounded to the nearest integer and not cut off: 5200.4 becomes 5200
        // and 5300.6 becomes 5301.
        EXPECT_EQ(made->getPosition(), QPoint(5200, 5301));
        EXPECT_EQ(stack.command(stack.count() - 1)->text(), QString("Create group ") + expected);
        EXPECT_NE(item(made), nullptr);
        // The new group replaces the previous selection, so the groups of earlier rounds are no
        // longer in the set.
        EXPECT_EQ(scene.getSelectedElements(), QSet<ElementBase*>{made});
    }
    dropBlock("FilterPinList", QPointF(4000, 4000));
    dropBlock("FilterPinList", QPointF(4100, 4000));
    const auto& blocks = project.flow()->getFilters();
    const QString factory = project.factory("FilterPinList")->getElementName();
    // The two dropped blocks are the last in the list, so the older one is second from the end.
    // Its name is compared with the factory's own name, since blocks are named after their
    // factory.
    EXPECT_EQ(blocks[blocks.size() - 2]->getElementName(), factory);
    EXPECT_EQ(blocks.back()->getElementName(), factory + "2");
    // The undo text names the factory and not the block, so it lacks the "2" of the block just
    // made.
    EXPECT_EQ(stack.command(stack.count() - 1)->text(), "Create block " + factory);
    EXPECT_TRUE(presenter.presented().empty());
}

TEST_F(FlowBuilderSceneTest, ABlockFactoryEndingInADigitNamesTheSecondBlockWithHash1)
{
    // The factory of a plug-in that is not loaded: its blocks are made but not enabled.
    FilterPluginElement* missing =
        project.project()->createFilterPlugin("Missing", Weft::Core::ComponentVersion("1.0.0"));
    FilterFactoryElement* gyro = missing->createFactory("Gyro1");
    const QString factory = gyro->getElementName();
    // The test is pointless unless the name ends in a digit. With the name Gyro1, a bare 2 would
    // give Gyro12, which reads as another number, hence Gyro1#1.
    ASSERT_TRUE(factory.endsWith("1")) << factory;
    for (const QString& expected : {factory, factory + "#1"})
    {
        // Each round expects exactly one message, so the one from the round before has to go.
        presenter.clear();
        std::unique_ptr<QMimeData> data(MimeDataHelper::exportFilterFactory(gyro));
        dropData(*data, QPointF(4300, 4300));
        // The block is there although it could not be enabled: it keeps its place in the flow, its
        // undo step and the selection, and the user gets one message.
        FilterElement* made = project.flow()->getFilters().back();
        EXPECT_EQ(made->getElementName(), expected);
        EXPECT_EQ(stack.command(stack.count() - 1)->text(), "Create block " + factory);
        EXPECT_EQ(scene.getSelectedElements(), QSet<ElementBase*>{made});
        ASSERT_EQ(presenter.presented().size(), 1u);
        EXPECT_EQ(presenter.presented()[0].title, "Block instantiation");
    }
}

TEST_F(FlowBuilderSceneTest, ABlockThatFailsToEnableStaysSelectedAndOneUndoRemovesIt)
{
    project.add(project.flow(), "Device", "FilterDevice"); // only one may run per flow
    // Counted after the first device was added, so the difference below comes from the drop alone.
    const int before = project.flow()->getFilters().size();
    dropBlock("FilterDevice", QPointF(4500, 4500));

    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].title, "Block instantiation");
    EXPECT_TRUE(presenter.presented()[0].text.startsWith("Error on block creation: "))
        << presenter.presented()[0].text;
    ASSERT_EQ(project.flow()->getFilters().size(), before + 1);
    FilterElement* made = project.flow()->getFilters().back();
    EXPECT_EQ(scene.getSelectedElements(), QSet<ElementBase*>{made});
    // One undo brings the count back, so the failed enabling leaves no step of its own that would
    // have to be undone first.
    stack.undo();
    EXPECT_EQ(project.flow()->getFilters().size(), before);
}

TEST_F(FlowBuilderSceneTest, AnUnknownBlockFactoryIsReportedAndChangesNothing)
{
    const int steps = stack.count();
    const int before = project.flow()->getFilters().size();
    // The content of this format names the factory, and no factory is called "Nothing". The scene
    // must report that and leave both the flow and the undo stack as they were.
    drop(MimeDataHelper::MimeType::blockFactory, "Nothing", QPointF(4500, 4500));
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].title, "Block creation");
    EXPECT_TRUE(presenter.presented()[0].text.startsWith("Unable to create block on the scene: "))
        << presenter.presented()[0].text;
    EXPECT_EQ(stack.count(), steps);
    EXPECT_EQ(project.flow()->getFilters().size(), before);
}

TEST_F(FlowBuilderSceneTest, ACustomSensorFlowComesWithItsTwoPinsInOneStep)
{
    const int before = project.flow()->getGroups().size();
    const int steps = stack.count();
    drop(MimeDataHelper::MimeType::embeddableGroupFactory, QByteArray(), QPointF(4000, 4000));
    ASSERT_EQ(project.flow()->getGroups().size(), before + 1);
    // The list holds group pointers, so the cast is what proves that the drop made an embeddable
    // group and not a plain one.
    auto* made = dynamic_cast<EmbeddableGroupElement*>(project.flow()->getGroups().back());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getElementName(), "Custom sensor flow");
    ASSERT_EQ(made->getInputPins().size(), 1);
    ASSERT_EQ(made->getOutputPins().size(), 1);
    EXPECT_EQ(made->getInputPins()[0]->getElementName(), "Sensor#1");
    // The pins stand 300 units left and right of (5000, 5000) inside the new group. The drop
    // point, (4000, 4000), has no part in this.
    EXPECT_EQ(made->getInputPins()[0]->getPosition(), QPoint(4700, 5000));
    EXPECT_EQ(made->getOutputPins()[0]->getElementName(), "Emulated");
    EXPECT_EQ(made->getOutputPins()[0]->getPosition(), QPoint(5300, 5000));
    ASSERT_EQ(stack.count(), steps + 1);
    // Commands count from 0, so the old count is the index of the new step. The name follows the
    // fixed text, which is why the words appear twice.
    EXPECT_EQ(stack.command(steps)->text(), "Create custom sensor flow Custom sensor flow");
    // The group and its pins came in as one step, so a single undo takes them out together.
    stack.undo();
    EXPECT_EQ(project.flow()->getGroups().size(), before);
}

TEST_F(FlowBuilderSceneTest, ExportedPinFactoriesOnlyWorkInAGroup)
{
    const QString& out = MimeDataHelper::MimeType::exportOutputFactory;
    const QString& in = MimeDataHelper::MimeType::exportInputFactory;
    EXPECT_FALSE(scene.getAcceptedMimetypes().contains(out));
    QMimeData data;
    data.setData(out, QByteArray());
    // A drag-move event is built by hand to see whether the scene would let the user drop here. It
    // starts as not accepted, so only the scene could change that.
    QGraphicsSceneDragDropEvent move(QEvent::GraphicsSceneDragMove);
    move.setMimeData(&data);
    move.setProposedAction(Qt::CopyAction);
    move.setAccepted(false);
    QApplication::sendEvent(&scene, &move);
    EXPECT_FALSE(move.isAccepted());
    const int steps = stack.count();
    // The drop is sent although the move was refused, because the drop handler must decline by
    // itself too. The unchanged step count shows that it did.
    drop(out, QByteArray(), QPointF(5000, 5000));
    EXPECT_EQ(stack.count(), steps);

    scene.setContainerElement(group);
    EXPECT_TRUE(scene.getAcceptedMimetypes().endsWith(in));
    // In the group's view the same drop works. The name "out" is still free there, while "in"
    // belongs to the fixture's pin, so the next drop yields "in2".
    drop(out, QByteArray(), QPointF(5000, 5000));
    drop(in, QByteArray(), QPointF(4000, 5000));
    ASSERT_EQ(group->getOutputPins().size(), 1);
    EXPECT_EQ(group->getOutputPins()[0]->getElementName(), "out");
    ASSERT_EQ(group->getInputPins().size(), 2);
    EXPECT_EQ(group->getInputPins()[1]->getElementName(), "in2");
    EXPECT_EQ(stack.command(stack.count() - 1)->text(), "Create input pin in2");
    EXPECT_NE(item(group->getInputPins()[1]), nullptr);
}

TEST_F(FlowBuilderSceneTest, KeysAndDoubleClicksAskToOpenOrCloseGroups)
{
    // The scene only emits these signals and changes nothing itself, so the spies' counts are the
    // way to see what it asked for.
    QSignalSpy editing(&scene, &FlowBuilderScene::editingGroup);
    QSignalSpy closing(&scene, &FlowBuilderScene::closingGroup);

    item(group)->setSelected(true);
    EXPECT_TRUE(key(Qt::Key_Return));
    EXPECT_EQ(editing.count(), 1);
    // setSelected adds to the selection, so Return now finds both G and A selected and emits
    // nothing more.
    item(a)->setSelected(true);
    key(Qt::Key_Return);
    EXPECT_EQ(editing.count(), 1);

    EXPECT_TRUE(key(Qt::Key_Escape)); // deselects first
    EXPECT_EQ(closing.count(), 0);
    // With nothing left to deselect, the second Escape asks to close the group. Shift with
    // Backspace does the same in one press.
    EXPECT_TRUE(key(Qt::Key_Escape));
    EXPECT_EQ(closing.count(), 1);
    EXPECT_TRUE(key(Qt::Key_Backspace, Qt::ShiftModifier));
    EXPECT_EQ(closing.count(), 2);

    SceneGestures gestures{view};
    // A double click on a plain block must not ask for editing, so the count stays at 1.
    gestures.doubleClick(item(a)->sceneBoundingRect().center());
    EXPECT_EQ(editing.count(), 1);
    const QPointF onGroup = item(group)->sceneBoundingRect().center();
    // itemAt returns the topmost item at that point. If something else covered the centre of G,
    // the double click would miss the group, so this is settled before the gesture.
    auto* under = dynamic_cast<GraphicItemBase*>(scene.itemAt(onGroup, QTransform()));
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->getElement(), group);
    gestures.doubleClick(onGroup);
    EXPECT_EQ(editing.count(), 2);
    EXPECT_EQ(scene.getGroup(), nullptr); // the owner opens it
}

TEST_F(FlowBuilderSceneTest, APanelsCustomViewportIsInstalledOnceTheViewIsBack)
{
    // Cleared so that the check below can only pass if the factory ran in this test.
    made = nullptr;
    ASSERT_TRUE(project.project()->registerViewport("special", &makeViewport));
    groupPanel->enable();
    groupPanel->getInternalPanel()->setRequiredViewport("special");

    // The panel sits in G, so its wish for a viewport takes effect when the view of G is built.
    scene.setContainerElement(group);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(view.viewport(), made);
    EXPECT_EQ(scene.getRequiredViewport(), "special");

    // The same name again keeps the installed viewport.
    QWidget* first = made;
    // The scene is rebuilt while the required name stays the same. If the factory ran again, the
    // view would have a new widget and the comparison with first would fail.
    scene.reset();
    EXPECT_EQ(view.viewport(), first);
    project.project()->unregisterViewport("special");
}

TEST_F(FlowBuilderSceneTest, PicturesOfTheMainAndAGroupViewFrameTheirContent)
{
    // Every element near the others, so that the fitted frame shows them legibly.
    o->setPosition(QPoint(5250, 5150));
    mainPanel->setPosition(QPoint(4450, 4700));
    exported->setPosition(QPoint(4500, 4950));
    c->setPosition(QPoint(4700, 4900));
    d->setPosition(QPoint(5000, 4900));
    inner->setPosition(QPoint(4850, 5150));
    groupPanel->setPosition(QPoint(5200, 5150));
    mainPanel->enable();
    groupPanel->enable();
    // A second view on the fixture's scene. It is a local, so it is gone before the scene is
    // destroyed.
    CentralView central;
    central.resize(800, 600);
    central.setScene(&scene);
    central.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&central));
    const QString folder = QDir(SCREENSHOT_FOLDER).absolutePath();
    // mkpath creates the parent folders as well and also succeeds if the folder is already there.
    ASSERT_TRUE(QDir().mkpath(folder));

    struct Case
    {
        FilterGroupElement* container;
        const char* file;
        // The blocks and groups that must lie wholly inside the visible area. Panels and the
        // exported pin appear in the pictures but are not checked.
        QList<ElementBase*> blocks;
    } cases[] = {
        {group, "flow-scene-group.png", {c, d, inner}},
        {nullptr, "flow-scene-main.png", {a, b, o, group}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.file);
        scene.setContainerElement(k.container);
        // Fitting has to come after the change of container, since it depends on the items the
        // scene holds at that moment.
        central.fitInSceneContent();
        // The viewport's rectangle in pixels is mapped to a polygon in the scene, and its bounding
        // rectangle is the area the user sees.
        const QRectF visible = central.mapToScene(central.viewport()->rect()).boundingRect();
        for (ElementBase* block : k.blocks)
            EXPECT_TRUE(visible.contains(item(block)->sceneBoundingRect()))
                << block->getElementName().toStdString();
        // At a scale of 0.5, a view 800 pixels wide covers 1600 scene units. Elements spread
        // further than that would make the picture too small to read.
        EXPECT_GE(central.currentScale(), 0.5);
        EXPECT_TRUE(central.grab().save(folder + "/" + k.file));
    }
}

} // namespace
} // namespace Bench
