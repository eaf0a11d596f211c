// Aligns or distributes a set of graphic items by their scene bounding
// rectangles. An item with a parent item is placed through its parent's
// coordinates, so it ends where a top-level item would. Lives for one click.
#pragma once

#include <QList>

class QGraphicsItem;

namespace Bench
{

class AlignHelper
{
public:
    // The values of the tool bar's "align" and "distribute" properties.
    enum AlignType : unsigned
    {
        Left = 0,
        HorizontalCenter = 1,
        Right = 2,
        Top = 3,
        VerticalCenter = 4,
        Bottom = 5
    };
    enum Direction : int
    {
        Vertically = 0,
        Horizontally = 1
    };

    // The items are not owned.
    explicit AlignHelper(const QList<QGraphicsItem*>& items);
    virtual ~AlignHelper();

    // Every item onto one edge or centre line of the items' common bounds;
    // another type does nothing.
    void align(unsigned type);
    // Equal gaps between neighbours, in their order along the direction; the
    // first and last keep the bounds. Another direction, or fewer than two
    // items, does nothing.
    void distribute(int direction);

private:
    QList<QGraphicsItem*> _items;
};

} // namespace Bench
