// Group items on groups of a flow of the pin test plug-in: their look (the
// group glyph, the corner brackets, the hatch of a group that is not wholly
// enabled) and that only the body takes clicks.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/BlockGraphicItemPainter.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterGroupGraphicItem.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/PinBagGraphicItem.h"
#include "Bench/Testing/RecordingScene.h"
#include "Bench/Testing/SceneImage.h"
#include "Bench/Testing/SceneViewer.h"

#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::PinTestProject;
using Testing::RecordingScene;

// The tests share no state: googletest builds a fresh fixture for each one, with its own project,
// log and scene.
class FilterGroupGraphicItemTest : public ::testing::Test
{
protected:
    // addItem hands the item to the scene, which deletes it on destruction, so callers keep a
    // plain pointer. Entering the scene is also what makes the item read its group, so set up the
    // group before calling this.
    FilterGroupGraphicItem* show(FilterGroupElement* group)
    {
        auto* item = new FilterGroupGraphicItem(group);
        _scene.addItem(item);
        return item;
    }

    // The cast yields null if the item has some other painter. The callers dereference the result
    // unchecked, so such a change would crash these tests rather than fail them.
    static BlockGraphicItemPainter* painterOf(const FilterGroupGraphicItem* item)
    {
        return dynamic_cast<BlockGraphicItemPainter*>(item->getPainter());
    }

    // The order of these members matters. _scene is constructed from _log, and since members are
    // destroyed in reverse, the scene and the items it owns go while _engine still exists.
    PinTestProject _engine{"FilterGroupGraphicItemTest"};
    EventLog _log;
    RecordingScene _scene{_log};
};

TEST_F(FilterGroupGraphicItemTest, EnteringTheSceneBuildsTheItemFromTheGroup)
{
    FilterGroupElement* group = _engine.flow()->createGroup("Filters");
    _engine.add(group, "inner");
    group->createInputPin("a");
    group->createInputPin("b");
    group->createOutputPin("c");
    group->setPosition(QPoint(-30, 12));
    FilterGroupGraphicItem* item = show(group);

    EXPECT_EQ(item->type(), QGraphicsItem::UserType + 3);
    EXPECT_EQ(item->pos(), QPointF(-30, 12));
    EXPECT_EQ(item->getPainter()->getName(), "Filters");
    EXPECT_EQ(item->getPainter()->getSubtitle(), "");
    EXPECT_TRUE(painterOf(item)->isGroupStyle());
    EXPECT_EQ(item->getInputBag()->getPinItems().size(), 2);
    EXPECT_EQ(item->getOutputBag()->getPinItems().size(), 1);
    // The input side leaves room for the brackets.
    EXPECT_EQ(item->getInputBag()->getMargin(), 18);
    EXPECT_EQ(item->getOutputBag()->getMargin(), 15);
    const QSizeF body = item->getPainter()->size();
    // The item reaches 12 units beyond its body on each side, which is where the brackets are
    // drawn. A body of 100 by 61 gives a rectangle from (-12, -12) that is 124 wide and 85 high.
    EXPECT_EQ(item->boundingRect(), QRectF(-12, -12, body.width() + 24, body.height() + 24));
    // Two inputs at margin 18 with spacing 5; no type line under the name.
    const double nameHeight = painterOf(item)->nameGeometry().height();
    // The pins need 36 + 20 + 5 = 61 units, so the name decides the height only once it is more
    // than 41 high.
    EXPECT_EQ(body.height(), std::max(2 * 18 + 2 * 10 + 5.0, nameHeight + 20));
}

TEST_F(FilterGroupGraphicItemTest, GroupsShowTheGroupGlyphAndEmbeddableGroupsTheirOwn)
{
    FilterGroupGraphicItem* plain = show(_engine.flow()->createGroup("plain"));
    FilterGroupGraphicItem* embeddable = show(_engine.flow()->createEmbeddableGroup("embeddable"));

    EXPECT_EQ(plain->getPainter()->getIconGlyph(), QChar(0xF247));
    EXPECT_EQ(embeddable->getPainter()->getIconGlyph(), QChar(0xF0C3));
    for (FilterGroupGraphicItem* item : {plain, embeddable})
    {
        EXPECT_EQ(item->getPainter()->getIconFontFamily(), "FontAwesome");
        EXPECT_EQ(painterOf(item)->iconText(), QString(item->getPainter()->getIconGlyph()));
    }
}

TEST_F(FilterGroupGraphicItemTest, OnlyTheBodyTakesClicksNotTheMarginOrTheBrackets)
{
    FilterGroupGraphicItem* item = show(_engine.flow()->createGroup("g"));
    // A fixed scene rectangle keeps the view from shifting with the content, and it includes the
    // negative coordinates clicked below.
    _scene.setSceneRect(-100, -100, 400, 300);
    Testing::SceneViewer viewer(_scene);
    // The points below are relative to the body's top-left corner, so those past the right or
    // bottom edge need its size.
    const QSizeF body = item->getPainter()->size();
    struct Case
    {
        const char* where;
        QPointF at;
        bool selects;
    } cases[] = {
        {"top-left bracket", QPointF(-6, -6), false},
        {"bottom-right bracket", QPointF(body.width() + 5, body.height() + 5), false},
        {"margin above the body", QPointF(body.width() / 2, -3), false},
        {"body", QPointF(body.width() / 2, body.height() - 4), true},
    };
    for (const Case& c : cases)
    {
        // Without this, a selection left by one case could be taken for the result of the next.
        _scene.clearSelection();
        viewer.click(c.at);
        EXPECT_EQ(item->isSelected(), c.selects) << c.where;
    }
}

TEST_F(FilterGroupGraphicItemTest, AGroupWithADisabledBlockIsHatchedAndItsBracketsTakeTheFlowColour)
{
    FilterGroupElement* group = _engine.flow()->createGroup("g");
    FilterElement* inner = _engine.add(group, "inner");
    FilterGroupGraphicItem* item = show(group);
    BlockGraphicItemPainter* painter = painterOf(item);
    // The fill follows the running mode, which changes with the block.
    const auto hatched = [&]
    {
        const QColor fill = item->getPainter()->getFillColor();
        const QSizeF body = painter->size();
        // A 12 by 12 square inside the bottom-right corner, ending 6 units from the right edge and
        // 5 from the bottom. For a body of 100 by 61 it runs from (82, 44) to (94, 56).
        const QRectF patch(body.width() - 18, body.height() - 17, 12, 12);
        const Testing::SceneImage image(_scene, item->sceneBoundingRect());
        // Both halves are needed: the lighter stripe colour must occur in the patch, and the plain
        // fill must not. Finding the lighter colour alone would not show that the plain fill is
        // gone.
        return image.contains(fill.light(120), patch) && !image.contains(fill, patch, 0);
    };
    EXPECT_FALSE(hatched());

    // Disabling one inner block is enough to hatch the group. Enabling it again shows that the
    // hatch follows the current state and does not stick.
    inner->disable();
    EXPECT_FALSE(group->isDeeplyEnabled());
    EXPECT_TRUE(hatched());
    inner->enable();
    EXPECT_FALSE(hatched());

    const Testing::SceneImage image(_scene, item->sceneBoundingRect());
    const QColor flow(_engine.flow()->getPropertyValue("Color").c_str());
    EXPECT_EQ(image.at(QPointF(-6, -6)), flow);
    // This point lies 5 units right of the body and 6 above it, so it falls in the 12-unit margin
    // on the top-right bracket.
    EXPECT_EQ(image.at(QPointF(painter->size().width() + 5, -6)), flow);
}

} // namespace
} // namespace Bench
