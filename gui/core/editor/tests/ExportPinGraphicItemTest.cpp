// Exported pin items inside a group of the pin test plug-in: where the arrow
// and its name sit for each kind, where links attach, and which drags move
// the pin.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/ExportPinElements.h"
#include "Bench/ExportPinGraphicItem.h"
#include "Bench/ExportPinGraphicItemPainter.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/Testing/RecordingScene.h"
#include "Bench/Testing/SceneViewer.h"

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
    EXPECT_EQ(in->getLinkArea(), QRectF(-10, -5, 10, 10));
    EXPECT_EQ(out->getLinkArea(), QRectF(0, -5, 10, 10));

    EXPECT_EQ(in->shape().boundingRect(), QRectF(-36, -18, 36, 36));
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
    ExportInputPinElement* input = _group->createInputPin("in");
    input->setPosition(QPoint(100, 100));
    ExportPinGraphicItem* item = show(input);
    _scene.setSceneRect(0, 0, 400, 300);
    Testing::SceneViewer viewer(_scene);

    // The link area of an input lies left of its link point.
    viewer.drag({QPointF(95, 100), QPointF(60, 140), QPointF(40, 160)});
    EXPECT_EQ(item->pos(), QPointF(100, 100));
    EXPECT_EQ(input->getPosition(), QPoint(100, 100));

    // On the arrow, away from the link point.
    viewer.drag({QPointF(80, 100), QPointF(90, 130)});
    EXPECT_EQ(item->pos(), QPointF(110, 130));
    EXPECT_EQ(input->getPosition(), QPoint(110, 130));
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
