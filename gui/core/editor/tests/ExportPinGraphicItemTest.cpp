// Exported pin items inside a group of the pin test plug-in: where the arrow
// and its name sit for each kind, where links attach, and which drags move
// the pin.
// Before the Qt headers: the engine's graph has members named like Qt's keywords.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/ExportPinElements.h"
#include "Bench/ExportPinGraphicItem.h"
#include "Bench/ExportPinGraphicItemPainter.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/Testing/RecordingScene.h"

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

} // namespace
} // namespace Bench
