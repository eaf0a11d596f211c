// Pin items on blocks of the pin test plug-in: which pins a link may join,
// and the brush and pen a pin is drawn with, probed by pixel.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/ElementNames.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGraphicItem.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/PinBagGraphicItem.h"
#include "Bench/PinGraphicItem.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/Settings.h"
#include "Bench/Testing/RecordingScene.h"
#include "Bench/Testing/SceneViewer.h"

#include <QCoreApplication>
#include <QGraphicsSceneHelpEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::PinTestProject;
using Testing::RecordingScene;

// The blocks are declared after the project and so are destroyed before it.
class PinGraphicItemTest : public ::testing::Test
{
protected:
    // The vector owns the block. The returned pointer stays valid when the vector grows, because
    // only the unique_ptr moves and not the block.
    FilterElement* enabled(const QString& name, const QString& type)
    {
        _blocks.push_back(_engine.block(name, type));
        _blocks.back()->enable();
        return _blocks.back().get();
    }

    PinTestProject _engine{"PinGraphicItemTest"};
    std::vector<std::unique_ptr<FilterElement>> _blocks;
};

TEST_F(PinGraphicItemTest, LinksJoinAnOutputToAnInputOfTheSameDataType)
{
    FilterElement* doubles = enabled("doubles", "FilterPinList");
    FilterElement* ints = enabled("ints", "FilterIntPins");
    // A disabled block's prepared pin has no engine pin yet.
    _blocks.push_back(_engine.block("unloaded"));
    FilterElement* unloaded = _blocks.back().get();
    unloaded->prepareEmptyInputPin("waiting");
    unloaded->prepareEmptyOutputPin("idle");

    // These items need no scene, since the check looks only at their pins. As local variables they
    // go before the blocks that own the pins.
    PinGraphicItem doubleOut(doubles->getOutputPin("out")), doubleIn(doubles->getInputPin("in"));
    PinGraphicItem intOut(ints->getOutputPin("out")), intIn(ints->getInputPin("in"));
    PinGraphicItem missingIn(unloaded->getInputPin("waiting")),
        missingOut(unloaded->getOutputPin("idle"));
    // The direction has to be output to input or the reverse, whichever end the link starts from.
    // The data types count only if both engine pins exist: a pin still without one is accepted for
    // int here, as its type can't be known yet.
    struct Case
    {
        const char* name;
        const PinGraphicItem& from;
        const PinGraphicItem& to;
        bool compatible;
    } cases[] = {
        {"output to input, same type", doubleOut, doubleIn, true},
        {"input to output, same type", doubleIn, doubleOut, true},
        {"output to input, other type", doubleOut, intIn, false},
        {"input to output, other type", intIn, doubleOut, false},
        {"output to output", doubleOut, intOut, false},
        {"input to input", doubleIn, intIn, false},
        {"missing engine input", intOut, missingIn, true},
        {"missing engine output", missingOut, intIn, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.from.isCompatibleLink(&c.to), c.compatible) << c.name;
    // No target under the mouse means no link. The cast gives the null a definite pointer type.
    EXPECT_FALSE(doubleOut.isCompatibleLink(static_cast<const PinGraphicItem*>(nullptr)));
}

TEST_F(PinGraphicItemTest, SidesDecideTheLinkPointAndOrientation)
{
    FilterElement* block = enabled("b", "FilterPinList");
    PinGraphicItem out(block->getOutputPin("out")), in(block->getInputPin("in"));
    EXPECT_EQ(out.type(), QGraphicsItem::UserType + 6);
    EXPECT_EQ(out.getPinTypeExtended(), PinGraphicItem::Output);
    EXPECT_EQ(in.getPinTypeExtended(), PinGraphicItem::Input);
    // The link meets the outer edge of the 10 x 10 pin at half its height: x = 10 for an output, x
    // = 0 for an input.
    EXPECT_EQ(out.getLinkPoint(), QPointF(10, 5));
    EXPECT_EQ(in.getLinkPoint(), QPointF(0, 5));
    EXPECT_EQ(out.getLinkOrientation(), Qt::AlignRight);
    EXPECT_EQ(in.getLinkOrientation(), Qt::AlignLeft);
    in.setPos(30, 40);
    // The area is in scene coordinates, so it moves along with the item.
    EXPECT_EQ(in.getLinkSceneArea(), QRectF(30, 40, 10, 10));
}

// The colour at (x, y) of the scene area (0, 0, 10, 10) moved to origin,
// drawn without antialiasing.
QColor probe(QGraphicsScene& scene, int x, int y, const QPointF& origin = QPointF())
{
    // One pixel per scene unit, so (x, y) in the image is the same point measured from origin.
    QImage image(10, 10, QImage::Format_ARGB32);
    // A pixel that nothing paints stays transparent and can't pass for white.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // With smoothing, the thin border would blend with its surroundings and no pixel would have
    // the pen's exact colour.
    painter.setRenderHint(QPainter::Antialiasing, false);
    scene.render(&painter, QRectF(0, 0, 10, 10), QRectF(origin, QSizeF(10, 10)));
    painter.end();
    return image.pixelColor(x, y);
}

TEST_F(PinGraphicItemTest, BrushShowsTheStrongestState)
{
    FilterElement* block = enabled("b", "FilterPinList");
    const Settings& settings = Settings::instance();
    // Each stronger state is set on top of the weaker ones, which proves the ranking: selected
    // wins over hovered, hovered over link target, and that over resting.
    struct Case
    {
        const char* name;
        bool selected, hovered, target;
        QColor expected;
    } cases[] = {
        {"resting", false, false, false, Qt::white},
        {"link target", false, false, true, Qt::darkGreen},
        {"hovered", false, true, true, Qt::green},
        {"selected", true, true, true, settings.get_colors_selection()},
    };
    for (const bool output : {false, true})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << (output ? "output, " : "input, ") << c.name);
            // A new scene for each case keeps earlier items out of the picture. The log comes
            // first because the scene refers to it.
            EventLog log;
            RecordingScene scene(log);
            auto* item = output ? new PinGraphicItem(block->getOutputPin("out"))
                                : new PinGraphicItem(block->getInputPin("in"));
            scene.addItem(item);
            item->setSelected(c.selected);
            item->setHovered(c.hovered);
            item->setCompatible(c.target);
            // The centre of the 10 x 10 pin, well inside the border, shows the brush and not the
            // pen.
            EXPECT_EQ(probe(scene, 5, 5), c.expected);
        }
    }
}

TEST_F(PinGraphicItemTest, RestingBrushShowsBlockingAndSharing)
{
    FilterElement* block = enabled("b", "FilterPinList");
    // Set before any pin is looked up, since this creates the two inputs by name.
    block->setProperty("Inputs", "blocking,free");
    block->getInputPin("free")->setProperty("Blocking", "0");
    block->getInputPin("blocking")->setProperty("Blocking", "1");
    _engine.project()->createSharedPin("shared", block->getOutputPin("out"));
    const Settings& settings = Settings::instance();
    // The shared output appears twice, with and without a parent. The colour for sharing belongs
    // to the pin in a bag only; on its own the same pin stays white.
    struct Case
    {
        const char* name;
        PinElement* pin;
        bool inBag;
        QColor expected;
    } cases[] = {
        {"blocking input", block->getInputPin("blocking"), false, Qt::white},
        {"non-blocking input", block->getInputPin("free"), false,
         settings.get_colors_nonblockingPin()},
        {"shared output in a bag", block->getOutputPin("out"), true,
         settings.get_colors_sharedPin()},
        {"shared output alone", block->getOutputPin("out"), false, Qt::white},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EventLog log;
        RecordingScene scene(log);
        auto* item = new PinGraphicItem(c.pin);
        // An empty rectangle stands for the bag: having a parent item is enough. The pin enters
        // the scene through its parent, so it needs no addItem of its own.
        if (c.inBag)
            item->setParentItem(scene.addRect(QRectF()));
        else
            scene.addItem(item);
        EXPECT_EQ(probe(scene, 5, 5), c.expected);
    }
}

// A pin on its own and the same pin in its block's item, where the block
// item keeps the flow's colour for its border, follow each change of it.
TEST_F(PinGraphicItemTest, PenTakesTheFlowColour)
{
    FilterElement* block = enabled("b", "FilterPinList");
    EventLog log;
    RecordingScene scene(log);
    scene.addItem(new PinGraphicItem(block->getOutputPin("out")));
    auto* blockItem = new FilterGraphicItem(block);
    // Moved away so that the block's item doesn't cover the single pin at the origin, which is
    // probed there.
    blockItem->setPos(100, 100);
    scene.addItem(blockItem);
    PinGraphicItem* inBag = nullptr;
    // The pins are two levels down, as children of the bags, which are children of the block's
    // item.
    for (QGraphicsItem* item : blockItem->childItems())
        for (QGraphicsItem* child : item->childItems())
            if (auto* pin = dynamic_cast<PinGraphicItem*>(child))
                if (pin->getElement() == block->getOutputPin("out"))
                    inBag = pin;
    ASSERT_NE(inBag, nullptr);

    for (const char* colour : {"#3366cc", "#20a050"})
    {
        SCOPED_TRACE(colour);
        _engine.flow()->setProperty("Color", colour);
        // The flow keeps its colour from being too dark: read back what it kept.
        const QColor flowColour(QString::fromStdString(_engine.flow()->getPropertyValue("Color")));
        // Black is the colour of a default pen, so with a black flow a pin that ignored the flow's
        // colour would still pass.
        ASSERT_NE(flowColour, QColor(Qt::black));
        // (0, 5) lies on the left border and shows the pen; (5, 5) is inside and must keep the
        // white brush.
        EXPECT_EQ(probe(scene, 0, 5), flowColour);
        EXPECT_EQ(probe(scene, 5, 5), QColor(Qt::white));
        // The top edge: the left one touches the block's box.
        EXPECT_EQ(probe(scene, 5, 0, inBag->scenePos()), flowColour);
        EXPECT_EQ(probe(scene, 5, 5, inBag->scenePos()), QColor(Qt::white));
    }
}

TEST_F(PinGraphicItemTest, MovesAndSelectionAreReported)
{
    FilterElement* block = enabled("b", "FilterPinList");
    EventLog log;
    RecordingScene scene(log);
    auto* item = new PinGraphicItem(block->getInputPin("in"));
    scene.addItem(item);
    // Adding the item may report events too; only the move and the selection are of interest.
    log.clear();
    item->setPos(20, 0);
    item->setSelected(true);
    EXPECT_EQ(log, (EventLog{"scene: 1001 in", "scene: 1003"}));
}

TEST_F(PinGraphicItemTest, TooltipNamesThePinAndWhatItCarries)
{
    FilterElement* ints = enabled("ints", "FilterIntPins");
    FilterElement* doubles = enabled("doubles", "FilterPinList");
    // The text in brackets names the data type, and size and unit only where the pin has them. A
    // pin with nothing to tell gets no brackets at all.
    struct Case
    {
        PinElement* pin;
        QString carries;
    } cases[] = {
        {ints->getInputPin("in"), " (type int of size 4 in mV)"},
        {ints->getOutputPin("out"), " (type int)"},
        {doubles->getInputPin("in"), ""},
    };
    EventLog log;
    RecordingScene scene(log);
    for (const Case& c : cases)
    {
        auto* item = new PinGraphicItem(c.pin);
        scene.addItem(item);
        // The tooltip is filled in only when help is asked for, so it must be empty before the
        // event.
        EXPECT_TRUE(item->toolTip().isEmpty());
        QGraphicsSceneHelpEvent help(QEvent::GraphicsSceneHelp);
        // Sent straight to the item, so neither a view nor a mouse position is needed.
        scene.sendEvent(item, &help);
        EXPECT_EQ(item->toolTip(), ElementHelpers::whatIsIt(c.pin, 0, ".") + c.carries);
    }
}

// The parts of a widget that it repaints.
class PaintRecorder : public QObject
{
public:
    // Qt drops the filter when the recorder is destroyed, so each recorder sees only the paint
    // events of its own lifetime.
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }

    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Regions are collected because one change may be painted in several events. Returning
        // false lets the widget go on and paint itself.
        if (event->type() == QEvent::Paint)
            painted |= static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// A block draws the pins of its bags: a change of a pin's state must still
// repaint the pin where the view shows it, at once and in its new brush.
// Each state shows over the ones before it.
TEST_F(PinGraphicItemTest, AChangeOfAPinsStateRepaintsItInTheView)
{
    FilterElement* block = _engine.add(_engine.flow(), "b", "FilterPinList");
    InputPinElement* in = block->getInputPin("in");
    QGraphicsScene scene;
    auto* item = new FilterGraphicItem(block);
    scene.addItem(item);
    item->setPos(100, 100);
    Testing::SceneViewer viewer(scene);
    PinGraphicItem* pin = item->getInputBag()->getPinItems().first();
    ASSERT_EQ(pin->getElement(), in);
    const Settings& settings = Settings::instance();
    // The expected brush is a function, called only after the change. The blocking case flips
    // whatever value the pin has, so something does change and the colour depends on the result.
    const struct
    {
        const char* name;
        std::function<void()> change;
        std::function<QColor()> brush;
    } cases[] = {
        {"blocking input", [&] { in->setProperty("Blocking", in->isBlocking() ? "0" : "1"); },
         [&]
         { return in->isBlocking() ? QColor(Qt::white) : settings.get_colors_nonblockingPin(); }},
        {"link target", [&] { pin->setCompatible(true); }, [] { return QColor(Qt::darkGreen); }},
        {"hovered", [&] { pin->setHovered(true); }, [] { return QColor(Qt::green); }},
        {"selected", [&] { pin->setSelected(true); },
         [&] { return settings.get_colors_selection(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Finishes the painting left over from the set-up or the previous case, so that the
        // recorder sees only what this change causes.
        QCoreApplication::processEvents();
        PaintRecorder recorder(viewer.view().viewport());
        c.change();
        // A repaint is only scheduled by the change and happens when events are processed.
        QCoreApplication::processEvents();
        const QRect shown = viewer.view().mapFromScene(pin->sceneBoundingRect()).boundingRect();
        // Subtracting the painted region leaves the parts of the pin that were missed. It must be
        // empty: a partly repainted pin fails too.
        EXPECT_TRUE((QRegion(shown) - recorder.painted).isEmpty())
            << recorder.painted.rectCount() << " rectangles repainted";
        // grab() paints the viewport again, so it has to come after the recorded region has been
        // checked.
        const QImage image = viewer.view().viewport()->grab().toImage();
        EXPECT_EQ(image.pixelColor(shown.center()), c.brush());
    }
}

// The bag draws its pins, yet takes no click: on a pin the pin is found,
// between two pins nothing, as beside a block's box.
TEST_F(PinGraphicItemTest, APinIsFoundOnItselfAndNothingBetweenTwoPins)
{
    FilterElement* block = _engine.add(_engine.flow(), "b", "FilterPinList");
    block->setProperty("Inputs", "first,second");
    QGraphicsScene scene;
    auto* item = new FilterGraphicItem(block);
    scene.addItem(item);
    // A reference to the bag's own list, so the inputs must not change while it is in use.
    const QList<PinGraphicItem*>& pins = item->getInputBag()->getPinItems();
    ASSERT_EQ(pins.size(), 2);
    const QPointF first = pins[0]->sceneBoundingRect().center();
    const QPointF second = pins[1]->sceneBoundingRect().center();
    // The identity transform stands for an unscaled view.
    EXPECT_EQ(scene.itemAt(first, QTransform()), pins[0]);
    // Half way between the two centres is the gap between the pins.
    EXPECT_EQ(scene.itemAt((first + second) / 2, QTransform()), nullptr);
}

} // namespace
} // namespace Bench
