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
#include "Bench/RealInputPinElement.h"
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
    ExportPinGraphicItem* show(PinElement* pin)
    {
        auto* item = new ExportPinGraphicItem(pin);
        _scene.addItem(item);
        return item;
    }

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
    EXPECT_EQ(in->getLinkPoint(), QPointF(0, 0));
    // An input is round and all link area, like an input pin; its name is
    // where it is taken to move it.
    EXPECT_EQ(in->getPainter()->getShape(), ExportPinGraphicItemPainter::InputShape);
    EXPECT_EQ(out->getPainter()->getShape(), ExportPinGraphicItemPainter::ArrowShape);
    EXPECT_EQ(in->getLinkArea(), QRectF(-36, -18, 36, 36));
    EXPECT_EQ(out->getLinkArea(), QRectF(0, -5, 10, 10));

    const QRectF inShape = in->shape().boundingRect();
    EXPECT_LT(inShape.left(), -36);
    EXPECT_EQ(inShape.right(), 0);
    EXPECT_TRUE(
        in->shape().contains(in->getPainter()->nameGeometry().center() + QPointF(-36, -18)));
    EXPECT_EQ(out->shape().boundingRect(), QRectF(0, -18, 36, 36));
    // The names stand outside the arrows, away from the links.
    EXPECT_EQ(in->getPainter()->getLabelPlacement(), ExportPinGraphicItemPainter::LabelLeft);
    EXPECT_EQ(out->getPainter()->getLabelPlacement(), ExportPinGraphicItemPainter::LabelRight);
    EXPECT_LT(in->boundingRect().left(), -36);
    EXPECT_LE(in->boundingRect().right(), 3);
    EXPECT_GE(out->boundingRect().left(), -3);
    EXPECT_GT(out->boundingRect().right(), 36);
}

TEST_F(ExportPinGraphicItemTest, ADragFromTheLinkPointLeavesThePinAnywhereElseMovesIt)
{
    ExportOutputPinElement* output = _group->createOutputPin("out");
    output->setPosition(QPoint(100, 100));
    ExportPinGraphicItem* item = show(output);
    _scene.setSceneRect(0, 0, 400, 300);
    Testing::SceneViewer viewer(_scene);

    // The link area of an output lies right of its link point.
    viewer.drag({QPointF(105, 100), QPointF(140, 140), QPointF(160, 160)});
    EXPECT_EQ(item->pos(), QPointF(100, 100));
    EXPECT_EQ(output->getPosition(), QPoint(100, 100));

    // On the arrow, away from the link point.
    viewer.drag({QPointF(120, 100), QPointF(130, 130)});
    EXPECT_EQ(item->pos(), QPointF(110, 130));
    EXPECT_EQ(output->getPosition(), QPoint(110, 130));
}

// A group's input seen from inside, as a new custom sensor flow has it: a
// link starts wherever the marker is pressed, into the group; its name moves
// it. The picture shows it beside the group's output.
TEST_F(ExportPinGraphicItemTest, TheGroupsInputStartsALinkAnywhereOnItAndMovesByItsName)
{
    FilterElement* block = _engine.add(_group, "B");
    block->setPosition(QPoint(150, -30));
    ExportInputPinElement* input = _group->createInputPin("Sensor#1");
    input->setPosition(QPoint(0, 0));
    ExportOutputPinElement* output = _group->createOutputPin("Emulated");
    output->setPosition(QPoint(330, 0));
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
    QImage image((area.size() * 2).toSize(), QImage::Format_ARGB32);
    image.fill(QColor(245, 245, 245));
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        inside.render(&painter, QRectF(image.rect()), area);
    }
    EXPECT_TRUE(image.save(folder + "/custom-sensor-flow-markers.png"));

    // Its base, its middle and its tip.
    input->setExportedPin(nullptr);
    for (const QPointF& on : {QPointF(-32, 0), QPointF(-18, 0), QPointF(-4, 0), QPointF(-20, 10)})
    {
        SCOPED_TRACE(on.x());
        gestures.drag(marker->mapToScene(on), target->sceneBoundingRect().center());
        EXPECT_EQ(input->tryGetExportedPin(), block->getInputPin("in"));
        EXPECT_EQ(input->getPosition(), QPoint(0, 0));
        input->setExportedPin(nullptr);
    }
    input->setExportedPin(block->getInputPin("in"));

    // Its name, left of the marker, moves it.
    const auto* item = dynamic_cast<ExportPinGraphicItem*>(marker);
    ASSERT_NE(item, nullptr);
    const QPointF name =
        marker->mapToScene(item->getPainter()->nameGeometry().center() + QPointF(-36, -18));
    gestures.drag(name, name + QPointF(0, 40));
    EXPECT_EQ(input->getPosition(), QPoint(0, 40));
    EXPECT_EQ(input->tryGetExportedPin(), block->getInputPin("in"));
    // The cursor tells the two apart.
    Testing::SceneViewer pointer(inside);
    pointer.hover(marker->mapToScene(QPointF(-30, 8)));
    EXPECT_EQ(marker->cursor().shape(), Qt::CrossCursor);
    pointer.hover(name + QPointF(0, 40));
    EXPECT_EQ(marker->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(ExportPinGraphicItemTest, TheCursorIsACrossOverTheLinkPointAndAHandElsewhere)
{
    ExportOutputPinElement* output = _group->createOutputPin("out");
    output->setPosition(QPoint(100, 100));
    ExportPinGraphicItem* item = show(output);
    _scene.setSceneRect(0, 0, 400, 300);
    Testing::SceneViewer viewer(_scene);
    EXPECT_EQ(item->cursor().shape(), Qt::PointingHandCursor);

    viewer.hover(QPointF(120, 100));
    EXPECT_EQ(item->cursor().shape(), Qt::PointingHandCursor);
    viewer.hover(QPointF(104, 100));
    EXPECT_EQ(item->cursor().shape(), Qt::CrossCursor);
    viewer.hover(QPointF(125, 110));
    EXPECT_EQ(item->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(ExportPinGraphicItemTest, TheItemFollowsTheElementsNameAndPositionAndTheFlowsColour)
{
    ExportOutputPinElement* output = _group->createOutputPin("out");
    ExportPinGraphicItem* item = show(output);
    const double labelWidth = item->getPainter()->nameGeometry().width();

    output->setElementName("a much longer <name>");
    EXPECT_EQ(item->getPainter()->getName(), "a much longer &lt;name&gt;");
    EXPECT_GT(item->getPainter()->nameGeometry().width(), labelWidth);
    EXPECT_GE(item->boundingRect().right(), item->getPainter()->nameGeometry().right());

    _log.clear();
    output->setPosition(QPoint(7, 9));
    EXPECT_EQ(item->pos(), QPointF(7, 9));
    // The links follow; no move is reported back to the scene.
    EXPECT_EQ(std::count(_log.begin(), _log.end(), "scene: 1000"), 0);
    EXPECT_GE(std::count(_log.begin(), _log.end(), "scene: 1001 a much longer <name>"), 1);

    _engine.flow()->setProperty("Color", "#20a050");
    EXPECT_EQ(item->getPainter()->getBorderColor(),
              QColor(_engine.flow()->getPropertyValue("Color").c_str()));
    EXPECT_FALSE(item->isAttached());
}

} // namespace
} // namespace Bench
