// While a drag moves a large share of a scene's items, the scene keeps no
// item index and its views repaint one bounding rectangle: taking every moved
// item out of the index and back in, and adding each one's old and new area to
// the views' regions, cost more than the step's whole paint. Look-ups at a
// point stay exact meanwhile, only linear; the index is rebuilt when the drag
// ends. GUI thread only.
#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QList>
#include <QPair>
#include <QPointer>

namespace Bench
{

class BENCH_CORE_API BulkMove
{
public:
    explicit BulkMove(QGraphicsScene& scene);
    // Gives the views their update modes back; the scene keeps its index
    // method, since it goes with its items.
    ~BulkMove();

    BulkMove(const BulkMove&) = delete;
    BulkMove& operator=(const BulkMove&) = delete;

    // At each move of a drag (buttons held): the first one of a press starts
    // the bulk move when the mouse grabber is selected and movable and the
    // movable selection holds at least a quarter of total. A move without the
    // left button means the release never came, and ends it.
    void followDrag(Qt::MouseButtons buttons, int total);
    // A press or a release of the left button: ends it.
    void endDrag();

private:
    void begin(int moved, int total);
    void end();
    void restoreViews();

    QGraphicsScene& _scene;
    bool _bActive = false;
    bool _bChecked = false; // for the current press
    QGraphicsScene::ItemIndexMethod _index = QGraphicsScene::BspTreeIndex;
    QList<QPair<QPointer<QGraphicsView>, QGraphicsView::ViewportUpdateMode>> _views;
};

} // namespace Bench
