// Link items between pin items of blocks of the pin test plug-in.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/ElementNames.h"
#include "Bench/FilterElement.h"
#include "Bench/LinkElement.h"
#include "Bench/LinkGraphicItem.h"
#include "Bench/PinGraphicItem.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/Settings.h"
#include "Bench/Testing/RecordingScene.h"

#include <QGraphicsSceneHelpEvent>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::PinTestProject;
using Testing::RecordingScene;

// Fixture with an output pin "out" and an input pin "in" of two enabled blocks, each shown by a
// pin item in one scene. Members are destroyed in reverse order, so the scene is declared after
// the project and the blocks its items refer to.
class LinkGraphicItemTest : public ::testing::Test
{
protected:
    LinkGraphicItemTest()
    {
        _source = _engine.block("source");
        _target = _engine.block("target");
        _source->enable();
        _target->enable();
        _out = new PinGraphicItem(_source->getOutputPin("out"));
        _in = new PinGraphicItem(_target->getInputPin("in"));
        _scene.addItem(_out);
        _scene.addItem(_in);
    }

    ~LinkGraphicItemTest() override
    {
        // The scene owns its items and deletes them here, while the pins and link elements they
        // point to still exist.
        _scene.clear();
        // Links go through the project before their blocks are deleted.
        _source->getOutputPin("out")->detachPins();
        // Settings is shared by the whole process, so a shape chosen in one test would otherwise
        // carry over into the next.
        Settings::instance().set_links_linkShape(_shape);
    }

    // A link item of a real link between the two pins, placed as the scene does.
    LinkGraphicItem* link(bool asynchronous = false)
    {
        // The link element and its item have separate lives: deleting the item leaves the link in
        // place until detachPins(), which is why tests that link in a loop do both.
        LinkElement* element =
            _source->getOutputPin("out")->attachTo(_target->getInputPin("in"), asynchronous);
        auto* item = new LinkGraphicItem(element);
        item->setStartPin(_out);
        item->setEndPin(_in);
        _scene.addItem(item);
        return item;
    }

    void place(const QPointF& out, const QPointF& in)
    {
        _out->setPos(out);
        _in->setPos(in);
    }

    PinTestProject _engine{"LinkGraphicItemTest"};
    std::unique_ptr<FilterElement> _source, _target;
    EventLog _log;
    RecordingScene _scene{_log};
    PinGraphicItem* _out;
    PinGraphicItem* _in;
    // Read before the constructor body, and thus before a test can change it, so the destructor
    // restores the value found at the start.
    Settings::LinkShape _shape = Settings::instance().get_links_linkShape();
};

// A point a quarter along the straight segment between the link points.
QPointF quarter(const PinGraphicItem* out, const PinGraphicItem* in)
{
    // The middle would not do as a probe, since a symmetric curve crosses the straight segment
    // there. With the pins at (0, 0) and (200, 100) the link points are (10, 5) and (200, 105),
    // which gives (57.5, 30).
    const QPointF s = out->mapToScene(out->getLinkPoint()), e = in->mapToScene(in->getLinkPoint());
    return s + (e - s) / 4;
}

TEST_F(LinkGraphicItemTest, ShapeSettingChoosesLineOrCurveAtTheNextUpdate)
{
    place(QPointF(0, 0), QPointF(200, 100));
    LinkGraphicItem* item = link();
    const QPointF probe = quarter(_out, _in);

    Settings::instance().set_links_linkShape(Settings::CurveLinkShape);
    // No pin moves here, so the path is recomputed by hand to pick up the setting.
    item->updatePath();
    EXPECT_FALSE(item->shape().contains(probe));
    Settings::instance().set_links_linkShape(Settings::LineLinkShape);
    EXPECT_FALSE(item->shape().contains(probe)); // not before the next update
    item->updatePath();
    EXPECT_TRUE(item->shape().contains(probe));
}

TEST_F(LinkGraphicItemTest, ControlOffsetsOfNearAndVerticalPins)
{
    Settings::instance().set_links_linkShape(Settings::CurveLinkShape);
    LinkGraphicItem* item = link();

    // Manhattan length below 40: no control offsets, so the curve is straight.
    place(QPointF(0, 0), QPointF(30, 10));
    // The link points are (10, 5) and (30, 15), a Manhattan length of 20 + 10 = 30. Moving the
    // pins has already updated the path, without a call to updatePath().
    EXPECT_TRUE(item->shape().contains(quarter(_out, _in)));

    // Almost vertical: offsets of 10 bulge the curve beyond both ends.
    place(QPointF(0, 0), QPointF(14, 200));
    const double right = _out->mapToScene(_out->getLinkPoint()).x();
    EXPECT_GT(item->boundingRect().right(), right + 2.5 + 1);
    EXPECT_LT(item->boundingRect().left(), _in->mapToScene(_in->getLinkPoint()).x() - 2.5 - 1);
}

QImage render(QGraphicsScene& scene)
{
    QImage image(300, 200, QImage::Format_ARGB32);
    // A new image is uninitialised; starting from transparent lets the tests read an alpha of 0 as
    // nothing drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Source and target rectangles are equal, so pixel (x, y) shows the scene point (x, y).
    scene.render(&painter, QRectF(0, 0, 300, 200), QRectF(0, 0, 300, 200));
    return image;
}

TEST_F(LinkGraphicItemTest, OverlappingPinsDrawNoLink)
{
    place(QPointF(100, 100), QPointF(105, 100));
    link();
    // With the pins hidden, any ink left comes from the link, which still follows their positions.
    _out->hide();
    _in->hide();
    auto inked = [this]
    {
        const QImage image = render(_scene);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) != 0;
        return count;
    };
    EXPECT_EQ(inked(), 0);
    _in->setPos(200, 150);
    EXPECT_GT(inked(), 0);
    // Moved back onto the other pin, it is known to overlap again.
    _in->setPos(100, 105);
    // The pins are now 5 apart vertically instead of horizontally, so the overlap has to be judged
    // from the new position.
    EXPECT_EQ(inked(), 0);
}

// The cases fix which state wins: a selected link beats an invalid one, which beats a selected
// pin. An inactive link is solid even when asynchronous, so dashes mark only an active
// asynchronous link.
TEST_F(LinkGraphicItemTest, PenShowsTheLinksStateAndSelection)
{
    const Settings& settings = Settings::instance();
    Settings::instance().set_links_linkShape(Settings::LineLinkShape);
    struct Case
    {
        const char* name;
        bool asynchronous, inactive, invalid, selected, startSelected;
        QColor colour;
        bool dashed;
    } cases[] = {
        {"synchronous", false, false, false, false, false, settings.get_colors_link(), false},
        {"asynchronous", true, false, false, false, false, settings.get_colors_link(), true},
        {"inactive", true, true, false, false, false, settings.get_colors_emptyLink(), false},
        {"pin selected", false, false, false, false, true, settings.get_colors_selectionSecondary(),
         false},
        {"invalid", false, false, true, false, true, settings.get_colors_invalidLink(), false},
        {"selected invalid", false, false, true, true, false, settings.get_colors_selection(),
         false},
    };
    // Horizontal along y = 5, from x = 10 to x = 200; the marker sits at x = 105.
    place(QPointF(0, 0), QPointF(200, 0));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Reverts the disable() of the inactive case, which would otherwise change the colour of
        // the links that follow.
        _target->enable();
        LinkGraphicItem* item = link(c.asynchronous);
        if (c.inactive)
            _target->disable();
        item->setValid(!c.invalid);
        item->setSelected(c.selected);
        _out->setSelected(c.startSelected);
        const QImage image = render(_scene);
        EXPECT_EQ(image.pixelColor(40, 5), c.colour);
        bool gap = false;
        // The range stays clear of the pin, which ends at x = 10, and of the marker at x = 105, so
        // a transparent pixel can only be a gap between dashes.
        for (int x = 20; x < 90; ++x)
            gap = gap || qAlpha(image.pixel(x, 5)) == 0;
        EXPECT_EQ(gap, c.dashed);
        // One stroke of the cross of an invalid link; the arrow stays on the line.
        EXPECT_EQ(qAlpha(image.pixel(109, 9)) != 0, c.invalid);
        _out->setSelected(false);
        // The item goes first because it refers to the link element; detaching then leaves the
        // pins unlinked for the next case.
        delete item;
        _source->getOutputPin("out")->detachPins();
    }
}

TEST_F(LinkGraphicItemTest, APinNextToASelectedPinShowsTheSecondaryColour)
{
    place(QPointF(0, 0), QPointF(200, 0));
    link();
    _out->setSelected(true);
    const QImage image = render(_scene);
    // The two probes lie inside the pin items. The second pin is not selected itself and gets its
    // colour through the link.
    EXPECT_EQ(image.pixelColor(5, 5), Settings::instance().get_colors_selection());
    EXPECT_EQ(image.pixelColor(205, 5), Settings::instance().get_colors_selectionSecondary());
}

// Pins come and go selected: the colour follows the selection that is left.
TEST_F(LinkGraphicItemTest, TheSecondaryColourLastsAsLongAsTheLinkedPinIsSelected)
{
    place(QPointF(0, 0), QPointF(200, 0));
    link();
    const QColor resting = render(_scene).pixelColor(205, 5);
    _out->setSelected(true);
    // An unlinked pin is added and deleted, first unselected, then selected, while _out stays
    // selected. Neither its arrival nor its removal may reset the colour of the pin linked to
    // _out.
    for (bool selected : {false, true})
    {
        auto* other = new PinGraphicItem(_source->getInputPin("in"));
        other->setPos(0, 100);
        _scene.addItem(other);
        other->setSelected(selected);
        delete other;
        EXPECT_EQ(render(_scene).pixelColor(205, 5),
                  Settings::instance().get_colors_selectionSecondary());
    }
    _out->setSelected(false);
    EXPECT_EQ(render(_scene).pixelColor(205, 5), resting);
}

TEST_F(LinkGraphicItemTest, PinsMatchTheStartPinsOfEveryLinkInASet)
{
    // Locals are destroyed in reverse order: first the link, then the pin item, then the block
    // that the pin item refers to.
    std::unique_ptr<FilterElement> ints = _engine.block("ints", "FilterIntPins");
    ints->enable();
    PinGraphicItem intIn(ints->getInputPin("in"));
    LinkGraphicItem building;
    building.setStartPin(_out);
    // An empty set holds no start pin that could clash, so it counts as a match.
    EXPECT_TRUE(_in->isCompatibleLink(QSet<LinkGraphicItem*>{}));
    EXPECT_TRUE(_in->isCompatibleLink(QSet<LinkGraphicItem*>{&building}));
    EXPECT_FALSE(intIn.isCompatibleLink(QSet<LinkGraphicItem*>{&building}));
}

TEST_F(LinkGraphicItemTest, ALinkForgetsADestroyedPin)
{
    place(QPointF(0, 0), QPointF(200, 100));
    LinkGraphicItem* item = link();
    EXPECT_EQ(_out->getLinks(), QList<LinkGraphicItem*>{item});
    // Deleting the item also takes it out of the scene. The fixture's destructor does not use _in,
    // so a test may do this.
    delete _in;
    EXPECT_EQ(item->getEndPin(), nullptr);
    EXPECT_EQ(item->getStartPin(), _out);
    // The move and the painting both run while the link has a start pin but a null end pin.
    _out->setPos(50, 50);
    render(_scene);
    delete item;
    EXPECT_TRUE(_out->getLinks().isEmpty());
}

// Inside a batch the path waits for the outermost batch to end, then follows
// both moved pins at once; a link deleted meanwhile is simply forgotten.
TEST_F(LinkGraphicItemTest, ABatchRecomputesEachMovedLinkOnceAtItsEnd)
{
    place(QPointF(0, 0), QPointF(200, 100));
    LinkGraphicItem* item = link();
    const QRectF before = item->boundingRect();
    {
        LinkGraphicItem::PathBatch outer;
        {
            LinkGraphicItem::PathBatch inner;
            place(QPointF(300, 300), QPointF(500, 400));
        }
        EXPECT_EQ(item->boundingRect(), before);
    }
    const QPointF start = _out->mapToScene(_out->getLinkPoint());
    const QPointF end = _in->mapToScene(_in->getLinkPoint());
    EXPECT_TRUE(item->boundingRect().contains(start));
    EXPECT_TRUE(item->boundingRect().contains(end));
    // The old path runs from (10, 5) to (200, 105), the new one from (310, 305) to (500, 405). Had
    // only one end followed its pin, the two rectangles would still overlap.
    EXPECT_FALSE(item->boundingRect().intersects(before));

    // A second item of the same link stays; the deleted one is forgotten.
    auto* kept = new LinkGraphicItem(item->getElement());
    kept->setStartPin(_out);
    kept->setEndPin(_in);
    _scene.addItem(kept);
    {
        LinkGraphicItem::PathBatch batch;
        place(QPointF(0, 0), QPointF(200, 100));
        // The move has already affected this item when it is deleted, so the end of the batch must
        // not reach it any more.
        delete item;
    }
    EXPECT_EQ(_out->getLinks(), QList<LinkGraphicItem*>{kept});
    // The pins are back at their first positions, so the surviving item has the rectangle measured
    // at the start.
    EXPECT_EQ(kept->boundingRect(), before);
    // Without a batch, a move updates the path at once.
    place(QPointF(300, 300), QPointF(500, 400));
    EXPECT_TRUE(kept->boundingRect().contains(_in->mapToScene(_in->getLinkPoint())));
}

TEST_F(LinkGraphicItemTest, ALinkUnderConstructionHasNoMarkerUntilItsSecondPin)
{
    place(QPointF(0, 0), QPointF(200, 100));
    auto* item = new LinkGraphicItem;
    _scene.addItem(item);
    item->setStartPin(_out);
    item->setEndPoint(QPointF(210, 105));
    const QRectF free = item->boundingRect();
    // The rectangle is just the span between the two ends grown by 2.5 on each side, from (7.5,
    // 2.5) to (212.5, 107.5), with nothing added for a marker.
    EXPECT_EQ(free, QRectF(QPointF(10, 5), QPointF(210, 105)).adjusted(-2.5, -2.5, 2.5, 2.5));
    item->setEndPin(_in);
    EXPECT_TRUE(_in->getLinks().isEmpty()); // only links with an element join the lists

    QGraphicsSceneHelpEvent help(QEvent::GraphicsSceneHelp);
    // The event goes straight to the item, without a view or a pointer; the item sets its tooltip
    // while handling it.
    _scene.sendEvent(item, &help);
    EXPECT_EQ(item->toolTip(), "building link");
}

TEST_F(LinkGraphicItemTest, TooltipTellsHowTheLinkRuns)
{
    place(QPointF(0, 0), QPointF(200, 100));
    struct Case
    {
        bool asynchronous;
        const char* suffix;
    } cases[] = {{false, " (synchronous)"}, {true, " (asynchronous)"}};
    for (const Case& c : cases)
    {
        LinkGraphicItem* item = link(c.asynchronous);
        QGraphicsSceneHelpEvent help(QEvent::GraphicsSceneHelp);
        _scene.sendEvent(item, &help);
        const QString type = ElementHelpers::typeToString(item->getElement());
        // The suffix is expected for an active link only; an inactive one has the same text in
        // both cases.
        if (item->tryGetLinkElement()->isActive())
            EXPECT_EQ(item->toolTip(), type + c.suffix);
        else
            EXPECT_EQ(item->toolTip(), type + "<span style=\"color:#c33\"> (inactive)</span>");
        delete item;
        _source->getOutputPin("out")->detachPins();
    }
}

} // namespace
} // namespace Bench
