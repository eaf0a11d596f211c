// The alignment helper on a scene of its own, with rectangles drawn without
// a pen so that their bounds are their rectangles. Three items whose bounds
// start at 10, 50 and 200 on both axes, 20, 30 and 40 wide and high, handed
// over out of their order along the axes; each rectangle starts away from
// its item's origin, so an origin taken for the edge shows. Every case runs
// twice: once with all items at the top level, once with the middle one
// inside a parent item, where it must land just the same.
#include "Bench/AlignHelper.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace Bench
{
namespace
{

using Edges = std::array<qreal, 3>; // of the items at 10, 50 and 200, in that order

struct Case
{
    const char* name;
    std::function<void(AlignHelper&)> act;
    Edges lefts;
    Edges tops;
};

const Edges start{10, 50, 200};

const Case cases[] = {
    {"left", [](AlignHelper& h) { h.align(AlignHelper::Left); }, {10, 10, 10}, start},
    // The bounds span 10 to 240, centre 125.
    {"horizontal centre",
     [](AlignHelper& h) { h.align(AlignHelper::HorizontalCenter); },
     {115, 110, 105},
     start},
    // Every right edge at 240.
    {"right", [](AlignHelper& h) { h.align(AlignHelper::Right); }, {220, 210, 200}, start},
    {"top", [](AlignHelper& h) { h.align(AlignHelper::Top); }, start, {10, 10, 10}},
    {"vertical centre",
     [](AlignHelper& h) { h.align(AlignHelper::VerticalCenter); },
     start,
     {115, 110, 105}},
    {"bottom", [](AlignHelper& h) { h.align(AlignHelper::Bottom); }, start, {220, 210, 200}},
    {"another type", [](AlignHelper& h) { h.align(6); }, start, start},
    // A gap of (230 - 90) / 2 = 70 between neighbours.
    {"distribute horizontally",
     [](AlignHelper& h) { h.distribute(AlignHelper::Horizontally); },
     {10, 100, 200},
     start},
    {"distribute vertically",
     [](AlignHelper& h) { h.distribute(AlignHelper::Vertically); },
     start,
     {10, 100, 200}},
    {"another direction", [](AlignHelper& h) { h.distribute(2); }, start, start},
};

class AlignHelperTest : public ::testing::TestWithParam<bool>
{
protected:
    AlignHelperTest()
    {
        const qreal sizes[] = {20, 30, 40};
        for (int i = 0; i < 3; ++i)
        {
            auto* item = new QGraphicsRectItem(QRectF(-5, 7, sizes[i], sizes[i]));
            item->setPen(Qt::NoPen);
            items[i] = item;
        }
        if (GetParam())
        {
            auto* parent = new QGraphicsRectItem(QRectF(0, 0, 300, 300));
            parent->setPos(30, 40);
            scene.addItem(parent);
            items[1]->setParentItem(parent);
        }
        for (QGraphicsRectItem* item : items)
        {
            if (!item->parentItem())
                scene.addItem(item);
        }
    }

    // Bounds back at 10, 50 and 200 on both axes.
    void reset()
    {
        for (int i = 0; i < 3; ++i)
        {
            const QPointF scene(start[i] + 5, start[i] - 7);
            QGraphicsItem* parent = items[i]->parentItem();
            items[i]->setPos(parent ? parent->mapFromScene(scene) : scene);
        }
    }

    Edges edges(bool lefts) const
    {
        Edges found;
        for (int i = 0; i < 3; ++i)
        {
            const QRectF bounds = items[i]->sceneBoundingRect();
            found[i] = lefts ? bounds.left() : bounds.top();
        }
        return found;
    }

    QGraphicsScene scene;
    std::array<QGraphicsRectItem*, 3> items{}; // owned by the scene
};

TEST_P(AlignHelperTest, ItemsLandOnTheirEdgesWhereverTheyHang)
{
    for (const Case& c : cases)
    {
        reset();
        ASSERT_EQ(edges(true), start);
        AlignHelper helper({items[2], items[0], items[1]});
        c.act(helper);
        EXPECT_EQ(edges(true), c.lefts) << c.name;
        EXPECT_EQ(edges(false), c.tops) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, AlignHelperTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "MiddleItemInAParent" : "TopLevel"; });

TEST(AlignHelperAlone, OneItemOrNoneIsLeftWhereItIs)
{
    QGraphicsScene scene;
    auto* item = new QGraphicsRectItem(QRectF(0, 0, 20, 20));
    item->setPen(Qt::NoPen);
    item->setPos(30, 40);
    scene.addItem(item);
    AlignHelper({item}).distribute(AlignHelper::Horizontally);
    AlignHelper({item}).align(AlignHelper::Right);
    EXPECT_EQ(item->pos(), QPointF(30, 40));
    AlignHelper({}).distribute(AlignHelper::Vertically);
}

} // namespace
} // namespace Bench
