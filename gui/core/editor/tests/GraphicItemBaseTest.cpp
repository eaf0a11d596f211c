/*
 * Checks how a scene item bound to an element passes on events, when it resets, what it reports on
 * deletion, and how Shift-click selects it. Test items count the calls to their overridden hooks,
 * while observers and recording scenes write to one shared log, so the order between receivers can
 * be compared. The log must outlive the observers and scenes and is therefore declared before
 * them. For clicks, a plain Qt rectangle item run through the same steps provides the expected
 * selection.
 */
#include "Bench/GraphicItemBase.h"
#include "Bench/ElementEvent.h"
#include "Bench/GraphicItemEvents.h"
#include "Bench/GraphicItemObserver.h"
#include "Bench/Testing/RecordingScene.h"
#include "Bench/Testing/TestElement.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneHelpEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Bench::ElementBase;
using Bench::GraphicItemNotifier;
using Bench::Testing::EventLog;
using Bench::Testing::TestElement;

namespace
{

using Bench::Testing::RecordingScene;

// Holds the log by reference, so several observers and a scene can write to the same one. The
// label tells their entries apart.
class LoggingObserver : public Bench::GraphicItemObserver
{
public:
    LoggingObserver(const std::string& label, EventLog& log) : _label(label), _log(log) {}

    void graphicItemEvent(GraphicItemNotifier* sender, QEvent* event) override
    {
        // The entry is written before the callback runs, so an observer that unregisters itself in
        // onEvent still leaves a trace of this delivery.
        _log.push_back(_label + ": " + Bench::Testing::describeItemEvent(event));
        if (onEvent)
            onEvent(sender);
    }

    // Optional: while it is empty, events are merely logged. It receives the sender, so a test can
    // change the registrations in the middle of a delivery.
    std::function<void(GraphicItemNotifier*)> onEvent;

private:
    std::string _label;
    EventLog& _log;
};

// The smallest concrete item: it draws a grey box and records which hooks the base class calls.
// The using declaration makes sendEvent public so that tests can call it directly.
class TestItem : public Bench::GraphicItemBase
{
public:
    explicit TestItem(ElementBase* element) : GraphicItemBase(element) {}

    // The same 40 by 30 as the plain rectangle in makeItem, so a click at the centre hits either
    // kind at the same spot.
    QRectF boundingRect() const override { return QRectF(0, 0, 40, 30); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->fillRect(boundingRect(), Qt::gray);
    }

    using GraphicItemBase::sendEvent;

    int resets = 0;
    int tooltips = 0;
    std::vector<unsigned> elementEvents;

protected:
    void reset() override { ++resets; }
    void updateTooltip() override { ++tooltips; }
    void elementEvent(const Bench::ElementEvent& event) override
    {
        elementEvents.push_back(event.type());
    }
};

TEST(GraphicItemBaseTest, EventsReachTheSceneFirstThenTheObservers)
{
    Bench::Testing::TestTree tree;
    EventLog log;
    LoggingObserver observer("link", log);
    // Declared after the observer and so destroyed before it. The scene deletes the item then, and
    // the item still has a live observer to notify.
    RecordingScene scene(log);
    auto* item = new TestItem(tree.block);
    item->registerObserver(&observer);
    // Registered twice on purpose: the log below holds one "link" entry per event, so a duplicate
    // registration does not deliver twice.
    item->registerObserver(&observer);

    Bench::MovePinItemEvent outside(tree.block);
    // The item is in no scene yet, so this event reaches the observer alone and gives the first of
    // the three log entries.
    item->sendEvent(&outside);
    scene.addItem(item);
    Bench::MovePinItemEvent inside(tree.block);
    item->sendEvent(&inside);

    EXPECT_EQ(log, (EventLog{"link: 1001 Gain", "scene: 1001 Gain", "link: 1001 Gain"}));
}

TEST(GraphicItemBaseTest, ObserversMayUnregisterThemselvesAndOthersDuringDelivery)
{
    EventLog log;
    TestItem item(nullptr);
    LoggingObserver first("first", log), second("second", log), third("third", log);
    for (LoggingObserver* observer : {&first, &second, &third})
        item.registerObserver(observer);
    // Whichever of them comes first, the running delivery goes on to all three.
    first.onEvent = [&](GraphicItemNotifier* sender)
    {
        // The first observer removes itself and the second while the event is being delivered. The
        // second must still get this event, even if its turn comes later.
        sender->unregisterObserver(&first);
        sender->unregisterObserver(&second);
    };
    second.onEvent = [&](GraphicItemNotifier* sender) { sender->unregisterObserver(&second); };

    QEvent event(QEvent::User);
    item.sendEvent(&event);
    // The order among observers is not part of what is tested, so the entries are sorted before
    // they are compared.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (EventLog{"first: 1000", "second: 1000", "third: 1000"}));

    log.clear();
    // The removals count from the next event on, which leaves the third observer as the sole
    // receiver.
    item.sendEvent(&event);
    EXPECT_EQ(log, (EventLog{"third: 1000"}));
}

TEST(GraphicItemBaseTest, DestroyReportsTheElementOnlyWhenThereIsOne)
{
    Bench::Testing::TestTree tree;
    EventLog log;
    RecordingScene scene(log);
    LoggingObserver observer("block", log);

    auto* bound = new TestItem(tree.block);
    auto* unbound = new TestItem(nullptr);
    scene.addItem(bound);
    scene.addItem(unbound);
    bound->registerObserver(&observer);
    unbound->registerObserver(&observer);
    // Deleting an item also takes it out of its scene. This one has no element to report, so
    // neither the scene nor the observer hears of it.
    delete unbound;
    EXPECT_TRUE(log.empty());

    delete bound;
    // The order seen for ordinary events, scene before observers, holds for the farewell event
    // too.
    EXPECT_EQ(log, (EventLog{"scene: 1005 Gain", "block: 1005 Gain"}));

    // The dead item no longer observes its element.
    tree.block->setElementName("Renamed");
}

TEST(GraphicItemBaseTest, ObservesItsElementAndResetsWhenItJoinsAScene)
{
    Bench::Testing::TestTree tree;
    EventLog log;
    RecordingScene first(log), second(log);
    TestItem item(tree.block);

    tree.block->setElementName("Renamed");
    // Outside any scene the item already follows its element: one rename gives exactly one event.
    EXPECT_EQ(item.elementEvents, std::vector<unsigned>{Bench::RenameEventType});

    first.addItem(&item);
    EXPECT_EQ(item.resets, 1);
    first.removeItem(&item);
    // Leaving a scene does not reset the item. The count goes up on joining, so it is 1 after the
    // first scene and 2 after the second.
    EXPECT_EQ(item.resets, 1);
    second.addItem(&item);
    EXPECT_EQ(item.resets, 2);
    second.removeItem(&item);
}

TEST(GraphicItemBaseTest, TooltipIsBuiltOnlyForAHelpEvent)
{
    EventLog log;
    RecordingScene scene(log);
    auto* item = new TestItem(nullptr);
    scene.addItem(item);

    QGraphicsSceneHelpEvent help(QEvent::GraphicsSceneHelp);
    // The scene hands the event straight to the item, so no view or mouse position is needed.
    scene.sendEvent(item, &help);
    QEvent hover(QEvent::GraphicsSceneHoverEnter);
    scene.sendEvent(item, &hover);
    EXPECT_EQ(item->tooltips, 1);
}

// Clicks at the centre of a, with b selected beforehand; returns what is selected.
std::pair<bool, bool> clickWithOtherSelected(QGraphicsItem* a, QGraphicsItem* b,
                                             const std::vector<Qt::KeyboardModifiers>& clicks)
{
    QGraphicsScene scene(0, 0, 200, 200);
    scene.addItem(a);
    scene.addItem(b);
    a->setPos(20, 20);
    b->setPos(120, 120);
    // With b selected first, the result shows whether a click on a adds to the selection or
    // replaces it.
    b->setSelected(true);
    QGraphicsView view(&scene);
    view.resize(260, 260);
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The centre of a goes from item to scene to view coordinates, because the mouse events are
    // sent to the viewport in its pixels.
    const QPoint point = view.mapFromScene(a->mapToScene(a->boundingRect().center()));
    for (Qt::KeyboardModifiers modifiers : clicks)
        QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, point);
    const std::pair<bool, bool> selection(a->isSelected(), b->isSelected());
    // A scene deletes the items it still holds. The callers own both items through unique_ptr, so
    // they must be taken out here or they would be deleted twice.
    scene.removeItem(a);
    scene.removeItem(b);
    return selection;
}

QGraphicsItem* makeItem(bool ours, bool selectable)
{
    // The two branches create unrelated pointer types, so one is cast to the common base to give
    // the conditional a type.
    QGraphicsItem* item = ours ? static_cast<QGraphicsItem*>(new TestItem(nullptr))
                               : new QGraphicsRectItem(0, 0, 40, 30);
    item->setFlag(QGraphicsItem::ItemIsSelectable, selectable);
    return item;
}

TEST(GraphicItemBaseTest, ShiftClickTogglesLikeControlClickElseQtDecides)
{
    struct Case
    {
        const char* name;
        Qt::KeyboardModifiers pressed;
        bool selectable;
        // The modifiers with which a plain Qt item is clicked to get the expected result. For
        // Shift alone on a selectable item this is Control; the other rows repeat what was
        // pressed.
        Qt::KeyboardModifiers qtEquivalent;
    } cases[] = {
        {"shift", Qt::ShiftModifier, true, Qt::ControlModifier},
        {"control", Qt::ControlModifier, true, Qt::ControlModifier},
        {"shift and alt", Qt::ShiftModifier | Qt::AltModifier, true,
         Qt::ShiftModifier | Qt::AltModifier},
        {"shift, not selectable", Qt::ShiftModifier, false, Qt::ShiftModifier},
        {"none", Qt::NoModifier, true, Qt::NoModifier},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One click can't tell adding from toggling. The second click shows whether the item
        // leaves the selection again.
        for (int clicks = 1; clicks <= 2; ++clicks)
        {
            // Each run gets new items, so no selection or position carries over from the one
            // before.
            std::unique_ptr<QGraphicsItem> ours(makeItem(true, c.selectable)),
                other(makeItem(false, true));
            std::unique_ptr<QGraphicsItem> plain(makeItem(false, c.selectable)),
                plainOther(makeItem(false, true));
            const auto got = clickWithOtherSelected(
                ours.get(), other.get(), std::vector<Qt::KeyboardModifiers>(clicks, c.pressed));
            // In the row without modifiers, for instance, a single click selects the first item
            // and clears the other, so both sides give (true, false).
            const auto expected =
                clickWithOtherSelected(plain.get(), plainOther.get(),
                                       std::vector<Qt::KeyboardModifiers>(clicks, c.qtEquivalent));
            EXPECT_EQ(got, expected) << clicks << " click(s)";
        }
    }
    // Shift adds to the selection, and a second Shift-click takes the item out again.
    std::unique_ptr<QGraphicsItem> ours(makeItem(true, true)), other(makeItem(false, true));
    // These results are written out and not taken from a Qt item. If clicks reached neither kind
    // of item, the comparisons above would still agree, but this would fail.
    EXPECT_EQ(clickWithOtherSelected(ours.get(), other.get(), {Qt::ShiftModifier}),
              std::make_pair(true, true));
    std::unique_ptr<QGraphicsItem> again(makeItem(true, true)), otherAgain(makeItem(false, true));
    EXPECT_EQ(clickWithOtherSelected(again.get(), otherAgain.get(),
                                     {Qt::ShiftModifier, Qt::ShiftModifier}),
              std::make_pair(false, true));
}

} // namespace
