// The builder scene's registry, its part in the shared selection, keys,
// double clicks, tooltips and drags over it, on a scene of one flow of the
// pin test plug-in shown in a view.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/BuilderSceneBase.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/LinkElement.h"
#include "Bench/LinkGraphicItem.h"
#include "Bench/PinGraphicItem.h"
#include "Bench/PropertyElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/Testing/FlowTestScene.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/SceneGestures.h"
#include "Bench/Testing/SelectionWitness.h"
#include "Bench/Testing/TestElement.h"
#include "Bench/UndoEngine.h"

#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/ValueProperty.h"

#include <QApplication>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <vector>

namespace Bench
{
namespace
{

using Testing::FlowTestScene;
using Testing::PinTestProject;
using Testing::SceneGestures;
using Testing::SelectionWitness;
using Testing::TestElement;

using Elements = QSet<ElementBase*>;

// A plain item of an element that is no block.
class ElementItem : public GraphicItemBase
{
public:
    explicit ElementItem(ElementBase* element) : GraphicItemBase(element) {}
    // Paints nothing, but the 40 by 40 area gives a mouse click something to hit.
    QRectF boundingRect() const override { return QRectF(0, 0, 40, 40); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

protected:
    void reset() override {}
    void elementEvent(const ElementEvent&) override {}
};

class BuilderSceneBaseTest : public ::testing::Test
{
protected:
    BuilderSceneBaseTest()
    {
        a = project.add(project.flow(), "A");
        b = project.add(project.flow(), "B");
        a->setPosition(QPoint(0, 0));
        b->setPosition(QPoint(300, 0));
        selection.attach(&scene);
        // The witness is attached like any other view and records in told the selections it is
        // notified of.
        selection.attach(&witness);
        scene.setSceneRect(-200, -200, 1200, 900);
        view.resize(800, 600);
        view.setScene(&scene);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        // Placing the blocks above may leave steps on the stack; emptying it last lets each test
        // count from zero.
        stack.clear();
    }

    GraphicItemBase* item(ElementBase* element) const { return scene.itemFromElement(element); }
    QPointF centre(ElementBase* element) const
    {
        return item(element)->sceneBoundingRect().center();
    }
    LinkElement* linkAToB() const
    {
        return a->getOutputPin("out")->attachTo(b->getInputPin("in"), false);
    }
    // Sent to the scene itself, so that whether it took the key can be read.
    bool key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             bool autoRepeat = false)
    {
        // A key event starts out accepted, so false comes back when the scene, or whatever it
        // passed the key to, ignored it.
        QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(&scene, &event);
        return event.isAccepted();
    }

    // The order matters: members are destroyed from the last to the first, so the view goes before
    // the scene, and the scene before the elements, the selection and the project it works with.
    // The undo engine likewise needs the project and the stack to exist first.
    PinTestProject project{"BuilderSceneBaseTest"};
    QUndoStack stack;
    UndoEngine undo{project.project(), stack};
    SelectionSynchronizer selection;
    SelectionWitness witness;
    // An element with properties of its own, for double clicks.
    Weft::Core::PropertyBag bag;
    Weft::Core::ValueProperty<int> gain{"gain", &bag};
    Weft::Core::ValueProperty<int> locked{"locked", &bag};
    TestElement element{"element"};
    FlowTestScene scene{project.flow()};
    QGraphicsView view;
    SceneGestures gestures{view};
    FilterElement* a;
    FilterElement* b;
};

// Follows the registry through a link coming, a block going and a block's pins changing.
// getElementsCount() counts blocks and links, while itemFromElement() finds pins too.
TEST_F(BuilderSceneBaseTest, RegistryFollowsTheItemsAndTheirElements)
{
    QSignalSpy added(&scene, &BuilderSceneBase::elementAdded);
    QSignalSpy removed(&scene, &BuilderSceneBase::elementRemoved);
    ASSERT_EQ(scene.getElementsCount(), 2);
    // Pins are registered through their bags, but are no top-level elements.
    auto* out = dynamic_cast<PinGraphicItem*>(item(a->getOutputPin("out")));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->topLevelItem(), item(a));
    EXPECT_NE(item(b->getInputPin("in")), nullptr);

    LinkElement* link = linkAToB();
    EXPECT_NE(dynamic_cast<LinkGraphicItem*>(item(link)), nullptr);
    // Two blocks and the new link; the signal count is 1 because the spy was created after the
    // blocks were added.
    EXPECT_EQ(scene.getElementsCount(), 3);
    EXPECT_EQ(added.count(), 1);

    // B goes, and its link with it; A's items stay.
    project.flow()->removeFilter(b);
    // Of three elements B and the link are gone, which leaves A and accounts for the two removal
    // signals.
    EXPECT_EQ(scene.getElementsCount(), 1);
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(scene.items().size(), 5); // A, its two bags, its two pins
    // The same item as before: removing the neighbour must drop the link from A's pin without
    // rebuilding the pin.
    EXPECT_EQ(item(a->getOutputPin("out")), out);
    EXPECT_TRUE(out->getLinks().isEmpty());

    // A pin that goes takes its item out of the registry; a new one comes in.
    a->setProperty("Outputs", "out,other");
    // Fetched while the pin still exists, since the next assignment takes "out" away.
    PinElement* gone = a->getOutputPin("out");
    a->setProperty("Outputs", "other");
    ASSERT_EQ(a->getOutputPins().size(), 1);
    EXPECT_EQ(scene.itemFromElement(gone), nullptr); // a key only, never followed
    EXPECT_NE(dynamic_cast<PinGraphicItem*>(item(a->getOutputPin("other"))), nullptr);
    // Exchanging pins leaves the number of top-level elements alone.
    EXPECT_EQ(scene.getElementsCount(), 1);
}

// A reset of one block leaves the scene as it is. A reset of the project empties it, without a
// removal signal per element and without reporting a changed selection to the other views.
TEST_F(BuilderSceneBaseTest, OnlyTheProjectsResetEmptiesTheScene)
{
    QSignalSpy removed(&scene, &BuilderSceneBase::elementRemoved);
    linkAToB();
    item(a)->setSelected(true);
    // Forgets the report caused by the line above, so that an empty list at the end shows the
    // reset itself was silent.
    witness.told.clear();

    a->notifyReset();
    EXPECT_EQ(scene.getElementsCount(), 3);

    project.project()->notifyReset();
    EXPECT_EQ(scene.getElementsCount(), 0);
    EXPECT_TRUE(scene.items().isEmpty());
    EXPECT_EQ(item(a), nullptr);
    // The block and its pin still exist as elements here; it is their items that left the
    // registry.
    EXPECT_EQ(item(a->getOutputPin("out")), nullptr);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_TRUE(witness.told.empty());
    EXPECT_EQ(view.scene(), &scene);
}

TEST_F(BuilderSceneBaseTest, SelectionMadeInTheSceneReachesTheOtherViews)
{
    item(a)->setSelected(true);

    ASSERT_EQ(witness.told.size(), 1u);
    // One report carrying the whole new selection, which the synchronizer then holds as well.
    EXPECT_EQ(witness.told[0], Elements{a});
    EXPECT_EQ(selection.getElements(), Elements{a});
}

// A selection pushed by another view replaces the scene's own. Elements without an item here are
// passed over, and the scene must not report the change back, or the views would go on answering
// each other.
TEST_F(BuilderSceneBaseTest, PushedSelectionSelectsWhatHasAnItemInOneChangeAndDoesNotComeBack)
{
    TestElement stranger("stranger");
    item(a)->setSelected(true);
    witness.told.clear();
    // The main window recounts the selection at each of these.
    QSignalSpy changes(&scene, &QGraphicsScene::selectionChanged);

    witness.notifySelectionChanged(Elements{b, &stranger}, false);
    // The same set again must cause no further change. The first push both deselects A and selects
    // B, yet the scene may signal that once.
    witness.notifySelectionChanged(Elements{b, &stranger}, false);

    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(scene.getSelectedElements(), Elements{b});
    EXPECT_TRUE(witness.told.empty());
    // The synchronizer keeps the stranger although this scene cannot show it, since another view
    // might.
    EXPECT_EQ(selection.getElements(), (Elements{b, &stranger}));
    EXPECT_EQ(selection.getSender(), &witness);
}

// Three items become selected but listeners hear of it once, with the complete set rather than a
// growing one.
TEST_F(BuilderSceneBaseTest, SelectAllSelectsTheTopLevelItemsAndReportsOnce)
{
    LinkElement* link = linkAToB();
    QSignalSpy changes(&scene, &QGraphicsScene::selectionChanged);

    scene.selectAllItems();

    EXPECT_EQ(changes.count(), 1);
    ASSERT_EQ(witness.told.size(), 1u);
    EXPECT_EQ(witness.told[0], (Elements{a, b, link}));
    // Pins can be selected one by one, as the arrow key test does, but selecting everything stops
    // at top-level items.
    EXPECT_FALSE(item(a->getOutputPin("out"))->isSelected());
}

TEST_F(BuilderSceneBaseTest, EscapeClearsEveryViewsSelectionOrIsLeftToTheWidgets)
{
    // The order of the passes counts: the first leaves an empty selection behind, which is what
    // the second starts from.
    for (bool selected : {true, false})
    {
        SCOPED_TRACE(selected ? "with a selection" : "with nothing selected");
        if (selected)
            item(a)->setSelected(true);
        witness.told.clear();

        // With nothing to clear the key must come back unaccepted, so that a widget around the
        // view can use it.
        EXPECT_EQ(key(QEvent::KeyPress, Qt::Key_Escape), selected);

        EXPECT_TRUE(scene.selectedItems().isEmpty());
        EXPECT_TRUE(selection.getElements().isEmpty());
        // A list holding one empty set means the witness was told once that nothing is selected;
        // an empty list means it was not told at all.
        EXPECT_EQ(witness.told,
                  selected ? std::vector<Elements>{Elements{}} : std::vector<Elements>{});
    }
}

// A plain arrow moves by 1 and Shift by 20, but Shift together with Ctrl by 1 again. Each press
// and release makes one undo step, and a selection without a movable item makes none and leaves
// the key unaccepted.
TEST_F(BuilderSceneBaseTest, ArrowKeysMoveTheMovableSelectionInOneUndoStep)
{
    struct Case
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool both;     // A and B selected, else A alone
        bool pinOnly;  // only a pin of A selected
        QPoint delta;  // of every selected block
        QString macro; // the step's text when several items move
    } cases[] = {
        {"right", Qt::Key_Right, Qt::NoModifier, false, false, {1, 0}, ""},
        {"shift down", Qt::Key_Down, Qt::ShiftModifier, false, false, {0, 20}, ""},
        {"shift with ctrl is no big step",
         Qt::Key_Left,
         Qt::ShiftModifier | Qt::ControlModifier,
         false,
         false,
         {-1, 0},
         ""},
        {"up with two blocks", Qt::Key_Up, Qt::NoModifier, true, false, {0, -1}, "Move items"},
        {"nothing movable", Qt::Key_Left, Qt::NoModifier, false, true, {0, 0}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        scene.clearSelection();
        (c.pinOnly ? item(a->getOutputPin("out")) : item(a))->setSelected(true);
        // Also deselects B where the case wants A or its pin alone.
        item(b)->setSelected(c.both);
        // Read anew for each case because the moves add up: after "right" and "shift down" A
        // stands at (1, 20).
        const QPoint startA = a->getPosition(), startB = b->getPosition();
        const int steps = stack.count();

        EXPECT_EQ(key(QEvent::KeyPress, c.key, c.modifiers), !c.pinOnly);
        // The release ends the undo step; without it the next case could continue this one instead
        // of adding its own.
        key(QEvent::KeyRelease, c.key, c.modifiers);

        EXPECT_EQ(a->getPosition(), startA + c.delta);
        // Checks the item as well as the element, since the two hold their positions separately.
        EXPECT_EQ(item(a)->pos(), QPointF(startA + c.delta));
        EXPECT_EQ(b->getPosition(), c.both ? startB + c.delta : startB);
        ASSERT_EQ(stack.count(), steps + (c.pinOnly ? 0 : 1));
        // Steps are numbered from 0, so the count taken before the move is the index of the step
        // it added.
        if (!c.macro.isEmpty())
            EXPECT_EQ(stack.text(steps), c.macro);
    }
}

// A held key arrives as pairs of release and press marked as auto-repeat. Those releases must not
// end the undo step, or holding an arrow would leave one step per repeat.
TEST_F(BuilderSceneBaseTest, HeldArrowKeyIsOneUndoStepUntilItsRealRelease)
{
    item(a)->setSelected(true);
    const QPoint start = a->getPosition();

    key(QEvent::KeyPress, Qt::Key_Right);
    key(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, true);
    key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, true);
    key(QEvent::KeyRelease, Qt::Key_Right);
    // Two presses of 1 each, the second one repeated, within a single step.
    EXPECT_EQ(a->getPosition(), start + QPoint(2, 0));
    EXPECT_EQ(stack.count(), 1);

    // After the real release the same key opens a new step.
    key(QEvent::KeyPress, Qt::Key_Right);
    key(QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_EQ(stack.count(), 2);
}

TEST_F(BuilderSceneBaseTest, DraggingBlocksIsOneUndoStepNamedForSeveral)
{
    item(a)->setSelected(true);
    gestures.drag(centre(a), centre(a) + QPointF(40, 30));
    EXPECT_EQ(a->getPosition(), QPoint(40, 30));
    ASSERT_EQ(stack.count(), 1);
    // The name for several items must not appear when a single block moves.
    EXPECT_NE(stack.text(0), "Move items");

    item(b)->setSelected(true);
    ASSERT_EQ(selection.getElements().size(), 2);
    gestures.drag(centre(a), centre(a) + QPointF(-40, -30));
    EXPECT_EQ(a->getPosition(), QPoint(0, 0));
    // B began at (300, 0) and takes the same offset of (-40, -30) as the block under the mouse.
    EXPECT_EQ(b->getPosition(), QPoint(260, -30));
    ASSERT_EQ(stack.count(), 2);
    EXPECT_EQ(stack.text(1), "Move items");
}

// Both ends of the link move in one step, by mouse or by key: the link's path
// ends at the pins where they stand afterwards.
TEST_F(BuilderSceneBaseTest, ALinkFollowsASelectionMovedWithBothItsBlocks)
{
    auto* link = dynamic_cast<LinkGraphicItem*>(item(linkAToB()));
    ASSERT_NE(link, nullptr);
    item(a)->setSelected(true);
    item(b)->setSelected(true);
    const auto pinsInPath = [&]
    {
        // Each pin is asked for its current link point in scene coordinates, so a path that still
        // ends at an old place fails.
        const QRectF path = link->sceneBoundingRect();
        for (PinGraphicItem* pin : {link->getOutputPin(), link->getInputPin()})
            EXPECT_TRUE(path.contains(pin->mapToScene(pin->getLinkPoint())));
        // An oversized path would contain both pins too, so its width is bounded as well, here to
        // less than 320.
        EXPECT_LT(path.width(), 300 + 2 * 10);
    };

    gestures.drag(centre(a), centre(a) + QPointF(40, 230));
    EXPECT_EQ(b->getPosition(), QPoint(340, 230));
    pinsInPath();
    key(QEvent::KeyPress, Qt::Key_Up, Qt::ShiftModifier);
    key(QEvent::KeyRelease, Qt::Key_Up, Qt::ShiftModifier);
    // Shift and Up take 20 off the 230 that the drag reached.
    EXPECT_EQ(b->getPosition(), QPoint(340, 210));
    pinsInPath();
    // The first undo takes back the key, the second the drag, and the link has to follow both.
    stack.undo();
    stack.undo();
    EXPECT_EQ(b->getPosition(), QPoint(300, 0));
    pinsInPath();
}

// Dragging the whole flow takes the scene's index away for the drag: items
// are still found where they stand, during the drag and after it, and the
// scene and its view get their index and update mode back, also when the
// release never came and the next press ends the drag.
TEST_F(BuilderSceneBaseTest, ItemsAreFoundWhereTheyStandDuringAndAfterAWholeFlowDrag)
{
    linkAToB();
    item(a)->setSelected(true);
    item(b)->setSelected(true);
    // Set explicitly so that the comparison after the drag shows this very mode was restored.
    view.setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    const auto foundAt = [&](ElementBase* element, const QPointF& at)
    { return scene.items(at).contains(item(element)); };
    const QPointF fromA = centre(a);
    const QPointF fromB = centre(b);
    // Far enough that no moved item covers the place B has left, which the checks for an empty
    // spot rely on.
    const QPointF step(60, 250);

    for (const bool released : {true, false})
    {
        SCOPED_TRACE(released ? "released" : "pressed again");
        gestures.press(fromA);
        // The button is still down, so the checks that follow look at the scene in the middle of
        // the drag.
        gestures.move(fromA + step);
        EXPECT_TRUE(foundAt(a, fromA + step));
        EXPECT_TRUE(foundAt(b, fromB + step));
        EXPECT_FALSE(foundAt(b, fromB));
        // Catches a stale index, which would still report an item at the place it has left.
        EXPECT_EQ(scene.itemAt(fromB, QTransform()), nullptr);
        if (released)
            gestures.release(fromA + step);
        else
        {
            // A second press without a release between ends the first drag; the release after it
            // closes the new press and must move nothing further.
            gestures.press(fromA + step);
            gestures.release(fromA + step);
        }
        EXPECT_EQ(scene.itemIndexMethod(), QGraphicsScene::BspTreeIndex);
        EXPECT_EQ(view.viewportUpdateMode(), QGraphicsView::SmartViewportUpdate);
        EXPECT_TRUE(foundAt(b, fromB + step));
        EXPECT_EQ(scene.itemAt(fromB, QTransform()), nullptr);
        EXPECT_EQ(b->getPosition(), QPoint(300, 0) + step.toPoint());
        // Puts both blocks back, so that fromA and fromB are right for the second pass too.
        stack.undo();
        EXPECT_EQ(b->getPosition(), QPoint(300, 0));
        EXPECT_TRUE(foundAt(b, fromB));
    }
}

// A double click asks for a dialog when the element's help names a main property that exists and
// can be written. A read-only one, an empty name and an unknown name each ask for nothing.
TEST_F(BuilderSceneBaseTest, DoubleClickAsksForTheWritableMainPropertyOnly)
{
    locked.setWritable(false);
    element.setPropertyBag(&bag);
    element.synchronizeProperties();
    auto* shown = new ElementItem(&element);
    // Clear of the blocks at 0 and 300, so the double click at the item's centre reaches this
    // item.
    shown->setPos(600, 300);
    scene.addItem(shown);
    std::vector<PropertyElement*> asked;
    QObject::connect(&scene, &BuilderSceneBase::showPropertyDialog,
                     [&asked](PropertyElement* property) { asked.push_back(property); });

    struct Case
    {
        const char* mainProperty;
        bool asks;
    } cases[] = {{"gain", true}, {"locked", false}, {"", false}, {"missing", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mainProperty);
        element.setHelp("mainproperty", c.mainProperty);
        // Clears the previous case's answer, as the list is compared as a whole.
        asked.clear();

        gestures.doubleClick(shown->sceneBoundingRect().center());

        EXPECT_EQ(asked, c.asks ? std::vector<PropertyElement*>{element.tryGetProperty("gain")}
                                : std::vector<PropertyElement*>{});
    }
    // A click on empty canvas asks for nothing either.
    asked.clear();
    // Inside the scene rectangle, which ends at (1000, 700), but away from the items.
    gestures.doubleClick(QPointF(900, 650));
    EXPECT_TRUE(asked.empty());
    // Takes the item out through its element while both still exist.
    scene.removeItem(&element);
}

// With several views on one scene the focused one is chosen. When focus lies in a view of another
// scene, the answer falls back to the first of the scene's own views.
TEST_F(BuilderSceneBaseTest, FirstViewIsTheFocusedViewOfThisScene)
{
    QGraphicsView second(&scene);
    QGraphicsScene elsewhere;
    QGraphicsView foreign(&elsewhere);
    for (QGraphicsView* other : {&second, &foreign})
    {
        other->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(other));
    }
    auto focus = [](QGraphicsView* target)
    {
        QApplication::setActiveWindow(target);
        target->setFocus();
        // Activation and focus can arrive later through the window system, so the helper waits for
        // them and returns false if they do not come.
        return QTest::qWaitFor([target] { return QApplication::focusWidget() == target; });
    };

    ASSERT_TRUE(focus(&second));
    EXPECT_EQ(scene.getFirstView(), &second);
    ASSERT_TRUE(focus(&foreign));
    EXPECT_EQ(scene.getFirstView(), scene.views().first());
    ASSERT_TRUE(focus(&view));
    EXPECT_EQ(scene.getFirstView(), &view);
}

TEST_F(BuilderSceneBaseTest, TooltipOfTheItemUnderTheCursorAndNoneOverEmptyCanvas)
{
    auto help = [this](const QPointF& scenePos)
    {
        // The event goes to the viewport, so the scene position is turned into viewport
        // coordinates, and from these into the global ones a help event also carries.
        const QPoint at = view.mapFromScene(scenePos);
        QHelpEvent event(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
        QApplication::sendEvent(view.viewport(), &event);
    };
    GraphicItemBase* pin = item(a->getOutputPin("out"));

    help(pin->sceneBoundingRect().center());
    EXPECT_TRUE(QToolTip::isVisible());
    // Two empty texts would compare equal in the next check, so the pin must be shown to have one.
    EXPECT_FALSE(pin->toolTip().isEmpty());
    EXPECT_EQ(QToolTip::text(), pin->toolTip());

    help(QPointF(900, 650));
    // Qt hides a tooltip after a short delay, hence the wait instead of an immediate check.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
}

TEST_F(BuilderSceneBaseTest, DragOverTheSceneIsTakenForAnAcceptedTypeOnly)
{
    // The accepted case uses the second entry, so looking at the first type alone would not pass.
    scene.acceptedMimetypes = QStringList{"application/x-first", "application/x-second"};
    struct Case
    {
        const char* type;
        bool taken;
    } cases[] = {{"application/x-second", true}, {"text/plain", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        QMimeData data;
        data.setData(c.type, "x");
        QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDragMove);
        event.setMimeData(&data);
        event.setScenePos(QPointF(900, 650));
        event.setPossibleActions(Qt::CopyAction | Qt::MoveAction);
        event.setProposedAction(Qt::CopyAction);
        // The event starts out refused and with no drop action. CopyAction afterwards therefore
        // shows that the scene took over the proposed action, and IgnoreAction that it left the
        // event alone.
        event.setDropAction(Qt::IgnoreAction);
        event.setAccepted(false);

        QApplication::sendEvent(&scene, &event);

        EXPECT_EQ(event.isAccepted(), c.taken);
        EXPECT_EQ(event.dropAction(), c.taken ? Qt::CopyAction : Qt::IgnoreAction);
    }
}

} // namespace
} // namespace Bench
