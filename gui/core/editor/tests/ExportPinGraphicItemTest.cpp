// Exported pin items inside a group of the pin test plug-in: where the arrow
// and its name sit for each kind, where links attach, and which drags move
// the pin.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/ExportPinElements.h"
#include "Bench/ExportPinGraphicItem.h"
#include "Bench/ExportPinGraphicItemPainter.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/Testing/FlowTestScene.h"
#include "Bench/Testing/RecordingScene.h"
#include "Bench/Testing/SceneGestures.h"
#include "Bench/Testing/SceneViewer.h"

#include <QDir>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::PinTestProject;
using Testing::RecordingScene;

class ExportPinGraphicItemTest : public ::testing::Test
{
protected:
    // Adding the item hands it to the scene, which deletes it unless a test does so first. The
    // returned pointer is therefore only borrowed.
    ExportPinGraphicItem* show(PinElement* pin)
    {
        auto* item = new ExportPinGraphicItem(pin);
        _scene.addItem(item);
        return item;
    }

    // The order of the members matters. The group comes from the engine and the scene writes to
    // the log, so both must exist first; on destruction the scene goes first, taking its items
    // with it while their elements still exist.
    PinTestProject _engine{"ExportPinGraphicItemTest"};
    FilterGroupElement* _group = _engine.flow()->createGroup("g");
    EventLog _log;
    RecordingScene _scene{_log};
};

TEST_F(ExportPinGraphicItemTest, InputsPointIntoTheGroupFromTheLeftAndOutputsFromTheRight)
{
    ExportInputPinElement* input = _group->createInputPin("in");
    ExportOutputPinElement* output = _group->createOutputPin("out");
    input->setPosition(QPoint(100, 50));
    output->setPosition(QPoint(300, 50));
    ExportPinGraphicItem* in = show(input);
    ExportPinGraphicItem* out = show(output);

    EXPECT_EQ(in->type(), QGraphicsItem::UserType + 6);
    EXPECT_EQ(in->pos(), QPointF(100, 50));
    EXPECT_EQ(out->pos(), QPointF(300, 50));
    // The kind of pin, not the side its links leave from.
    EXPECT_EQ(in->getPinType(), PinGraphicItem::InputPin);
    EXPECT_EQ(out->getPinType(), PinGraphicItem::OutputPin);
    EXPECT_EQ(in->getPinTypeExtended(), PinGraphicItem::ExportInput);
    EXPECT_EQ(out->getPinTypeExtended(), PinGraphicItem::ExportOutput);
    EXPECT_EQ(in->getLinkOrientation(), Qt::AlignRight);
    EXPECT_EQ(out->getLinkOrientation(), Qt::AlignLeft);
    // The pin's position is its link point, the origin of the item. The input's arrow lies left of
    // it, from -36 to 0, with the link area on the last 10 units at the tip. The output's arrow
    // lies right of it, from 0 to 36, with the link area on the first 10 units at the base.
    EXPECT_EQ(in->getLinkPoint(), QPointF(0, 0));
    EXPECT_EQ(in->getLinkArea(), QRectF(-10, -5, 10, 10));
    EXPECT_EQ(out->getLinkArea(), QRectF(0, -5, 10, 10));

    EXPECT_EQ(in->shape().boundingRect(), QRectF(-36, -18, 36, 36));
    EXPECT_EQ(out->shape().boundingRect(), QRectF(0, -18, 36, 36));
    // The names stand outside the arrows, away from the links.
    EXPECT_EQ(in->getPainter()->getLabelPlacement(), ExportPinGraphicItemPainter::LabelLeft);
    EXPECT_EQ(out->getPainter()->getLabelPlacement(), ExportPinGraphicItemPainter::LabelRight);
    // The name widens the bounding rectangle on the outer side, beyond the 36 units of the arrow.
    // On the link side at most 3 units of slack are allowed, so that the name cannot have spread
    // there.
    EXPECT_LT(in->boundingRect().left(), -36);
    EXPECT_LE(in->boundingRect().right(), 3);
    EXPECT_GE(out->boundingRect().left(), -3);
    EXPECT_GT(out->boundingRect().right(), 36);
}

// Points in item coordinates: on the link square, on the arrow away from it,
// and just outside the arrow.
TEST_F(ExportPinGraphicItemTest, OnlyTheSmallSquareAtTheLinkPointStartsALink)
{
    struct Case
    {
        const char* what;
        bool input;
        QPointF at;
        bool link;
        bool onItem;
    };
    // The points bracket the edges of the 10 by 10 square. For the input it spans x from -10 to 0
    // and y from -5 to 5, so (-9.5, -4.5) is just inside it, while (-11, 0) misses it by one unit
    // yet is still on the arrow. The output mirrors this.
    const Case cases[] = {
        {"input, at the tip", true, {-5, 0}, true, true},
        {"input, square's corner", true, {-9.5, -4.5}, true, true},
        {"input, left of the square", true, {-11, 0}, false, true},
        {"input, middle of the arrow", true, {-18, 0}, false, true},
        {"input, base of the arrow", true, {-34, 10}, false, true},
        {"input, right of the tip", true, {1, 0}, false, false},
        {"input, below the arrow", true, {-18, 19}, false, false},
        {"output, at the base", false, {5, 0}, true, true},
        {"output, square's corner", false, {9.5, 4.5}, true, true},
        {"output, right of the square", false, {11, 0}, false, true},
        {"output, middle of the arrow", false, {18, 0}, false, true},
        {"output, at the tip", false, {34, -10}, false, true},
        {"output, left of the base", false, {-1, 0}, false, false},
        {"output, above the arrow", false, {18, -19}, false, false},
    };
    ExportPinGraphicItem* in = show(_group->createInputPin("in"));
    ExportPinGraphicItem* out = show(_group->createOutputPin("out"));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ExportPinGraphicItem* item = c.input ? in : out;
        // The two areas are tested apart: a point may be on the item without starting a link, but
        // each link point in the table is also on the item.
        EXPECT_EQ(item->getLinkArea().contains(c.at), c.link);
        EXPECT_EQ(item->shape().contains(c.at), c.onItem);
    }
}

TEST_F(ExportPinGraphicItemTest, ADragFromTheLinkPointLeavesThePinAnywhereElseMovesIt)
{
    struct Case
    {
        const char* what;
        bool input;
        QPointF link;  // a press in the link area, from the pin at (100, 100)
        QPointF arrow; // a press on the arrow, away from it
    };
    // With the pin at (100, 100), a press at x 95 is at -5 in the input's coordinates, inside its
    // link area, and one at 80 is at -20, outside it. For the output 105 and 120 give 5 and 20.
    const Case cases[] = {
        {"input", true, {95, 100}, {80, 100}},
        {"output", false, {105, 100}, {120, 100}},
    };
    // A fixed scene rectangle keeps the scene from growing as items move, which could scroll a
    // view and shift the points of later drags.
    _scene.setSceneRect(0, 0, 400, 300);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cast gives both branches of the conditional one common type, as the two create calls
        // return different pointer types.
        PinElement* pin = c.input ? static_cast<PinElement*>(_group->createInputPin("in"))
                                  : _group->createOutputPin("out");
        // The position is set and read through another base class than PinElement, hence the cast
        // across and the check for null.
        auto* moveable = dynamic_cast<MoveableElement*>(pin);
        ASSERT_NE(moveable, nullptr);
        moveable->setPosition(QPoint(100, 100));
        ExportPinGraphicItem* item = show(pin);
        Testing::SceneViewer viewer(_scene);

        // The drag passes two points and ends 60 units right and down of the press, far enough
        // that a move of the pin would show.
        viewer.drag({c.link, c.link + QPointF(-35, 40), c.link + QPointF(60, 60)});
        EXPECT_EQ(item->pos(), QPointF(100, 100));
        EXPECT_EQ(moveable->getPosition(), QPoint(100, 100));

        viewer.drag({c.arrow, c.arrow + QPointF(10, 30)});
        // The pin shifts by exactly the drag's offset, (10, 30), and not to the pointer: (100,
        // 100) becomes (110, 130). Item and element must agree.
        EXPECT_EQ(item->pos(), QPointF(110, 130));
        EXPECT_EQ(moveable->getPosition(), QPoint(110, 130));
        // Deleting the item also takes it out of the scene. The next case puts its pin at the same
        // point and must not compete with this one for the mouse.
        delete item;
    }
}

// A group's input and output seen from inside, as a new custom sensor flow
// has them: a link from the input's square reaches a block, a drag on the
// arrow moves it. The picture shows both arrows with their names.
TEST_F(ExportPinGraphicItemTest, TheGroupsInputLinksFromItsSquareAndMovesByItsArrow)
{
    FilterElement* block = _engine.add(_group, "B");
    block->setPosition(QPoint(150, -30));
    ExportInputPinElement* input = _group->createInputPin("Sensor#1");
    input->setPosition(QPoint(0, 0));
    ExportOutputPinElement* output = _group->createOutputPin("Emulated");
    output->setPosition(QPoint(330, 0));
    // Both pins are linked before the scene is built, so the picture shows the links as well.
    output->setExportedPin(block->getOutputPin("out"));
    input->setExportedPin(block->getInputPin("in"));
    Testing::FlowTestScene inside(_group);
    inside.setSceneRect(-200, -150, 700, 300);
    QGraphicsView view;
    view.resize(700, 300);
    view.setScene(&inside);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    Testing::SceneGestures gestures{view};
    PinGraphicItem* marker = inside.pinItem(input);
    PinGraphicItem* target = inside.pinItem(block->getInputPin("in"));
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(target, nullptr);

    const QString folder = QDir(SCREENSHOT_FOLDER).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QRectF area(-120, -70, 600, 140);
    // Two image pixels per scene unit: the area of 600 by 140 gives an image of 1200 by 280.
    QImage image((area.size() * 2).toSize(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it needs filling before anything is drawn.
    image.fill(QColor(245, 245, 245));
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        inside.render(&painter, QRectF(image.rect()), area);
    }
    EXPECT_TRUE(image.save(folder + "/custom-sensor-flow-markers.png"));

    // The link set for the picture is removed again; otherwise the check after the drag would pass
    // without the drag having done anything.
    input->setExportedPin(nullptr);
    // The point (-4, 0) is inside the input's link area, so this drag must create the link and
    // leave the input where it is.
    gestures.drag(marker->mapToScene(QPointF(-4, 0)), target->sceneBoundingRect().center());
    EXPECT_EQ(input->tryGetExportedPin(), block->getInputPin("in"));
    EXPECT_EQ(input->getPosition(), QPoint(0, 0));

    // The middle of the arrow is no link area: it moves the input, which
    // keeps its link.
    gestures.drag(marker->mapToScene(QPointF(-20, 0)), marker->mapToScene(QPointF(-20, 40)));
    // Both ends of the drag were mapped to the scene before the item moved, so the 40 units
    // downwards arrive unchanged in the position.
    EXPECT_EQ(input->getPosition(), QPoint(0, 40));
    EXPECT_EQ(input->tryGetExportedPin(), block->getInputPin("in"));
}

TEST_F(ExportPinGraphicItemTest, TheCursorIsACrossOverTheLinkPointAndAHandElsewhere)
{
    struct Case
    {
        const char* what;
        bool input;
        QPointF at; // from the pin at (100, 100)
        Qt::CursorShape cursor;
    };
    // For each kind the pointer goes from the arrow to the link point and back to the arrow, so
    // the cursor has to change in both directions. At x 104 the output is hit at 4, inside its
    // link area; at 120 it is hit at 20, outside.
    const Case cases[] = {
        {"output, on the arrow", false, {120, 100}, Qt::PointingHandCursor},
        {"output, at the link point", false, {104, 100}, Qt::CrossCursor},
        {"output, near the tip", false, {125, 110}, Qt::PointingHandCursor},
        {"input, on the arrow", true, {80, 100}, Qt::PointingHandCursor},
        {"input, at the link point", true, {96, 100}, Qt::CrossCursor},
        {"input, near the base", true, {70, 110}, Qt::PointingHandCursor},
    };
    ExportInputPinElement* input = _group->createInputPin("in");
    ExportOutputPinElement* output = _group->createOutputPin("out");
    // Both pins share one point, so their arrows meet there: the input covers x from 64 to 100 and
    // the output from 100 to 136.
    input->setPosition(QPoint(100, 100));
    output->setPosition(QPoint(100, 100));
    ExportPinGraphicItem* in = show(input);
    ExportPinGraphicItem* out = show(output);
    _scene.setSceneRect(0, 0, 400, 300);
    Testing::SceneViewer viewer(_scene);
    // The hand is in place before any hover.
    EXPECT_EQ(in->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(out->cursor().shape(), Qt::PointingHandCursor);

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ExportPinGraphicItem* item = c.input ? in : out;
        // Only the item under test takes the pointer.
        (c.input ? out : in)->setVisible(false);
        // An earlier case may have hidden this item, so it has to be shown again.
        item->setVisible(true);
        viewer.hover(c.at);
        EXPECT_EQ(item->cursor().shape(), c.cursor);
    }
}

TEST_F(ExportPinGraphicItemTest, TheItemFollowsTheElementsNameAndPositionAndTheFlowsColour)
{
    ExportOutputPinElement* output = _group->createOutputPin("out");
    ExportPinGraphicItem* item = show(output);
    // The width is taken before the rename, as the painter's geometry changes with the name.
    const double labelWidth = item->getPainter()->nameGeometry().width();

    output->setElementName("a much longer <name>");
    // The painter holds the name escaped, so that angle brackets in it show as characters and are
    // not read as markup.
    EXPECT_EQ(item->getPainter()->getName(), "a much longer &lt;name&gt;");
    EXPECT_GT(item->getPainter()->nameGeometry().width(), labelWidth);
    // The bounding rectangle has to grow with the name, since Qt relies on it for repainting.
    EXPECT_GE(item->boundingRect().right(), item->getPainter()->nameGeometry().right());

    // Clearing the log limits the counts below to what this one move causes.
    _log.clear();
    output->setPosition(QPoint(7, 9));
    EXPECT_EQ(item->pos(), QPointF(7, 9));
    // The links follow; no move is reported back to the scene.
    EXPECT_EQ(std::count(_log.begin(), _log.end(), "scene: 1000"), 0);
    EXPECT_GE(std::count(_log.begin(), _log.end(), "scene: 1001 a much longer <name>"), 1);

    // The colour is set on the flow, while the pin belongs to a group within it, so the change has
    // to reach the item across that level.
    _engine.flow()->setProperty("Color", "#20a050");
    EXPECT_EQ(item->getPainter()->getBorderColor(),
              QColor(_engine.flow()->getPropertyValue("Color").c_str()));
    // Nothing was linked to the output in this test.
    EXPECT_FALSE(item->isAttached());
}

} // namespace
} // namespace Bench
