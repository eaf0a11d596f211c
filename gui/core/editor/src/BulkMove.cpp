/*
 * Makes dragging many scene items cheaper by switching off the scene's item index and using
 * simpler repaint regions in its views for the length of the drag. followDrag decides once per
 * drag whether that pays off and calls begin, while endDrag calls end, which restores what begin
 * saved. The destructor also restores the views.
 */
#include "Bench/BulkMove.h"

#include <QGraphicsItem>

namespace Bench
{

BulkMove::BulkMove(QGraphicsScene& scene) : _scene(scene) {}

BulkMove::~BulkMove()
{
    restoreViews();
}

// Meant to be called repeatedly with the current buttons: the first call with the left button down
// makes the decision, and one without it ends the drag.
void BulkMove::followDrag(Qt::MouseButtons buttons, int total)
{
    if (!(buttons & Qt::LeftButton))
    {
        endDrag();
        return;
    }
    if (_bChecked)
        return;
    // Set before the tests, so a drag that fails them is not examined again at each move.
    _bChecked = true;
    QGraphicsItem* grabber = _scene.mouseGrabberItem();
    if (!grabber || !(grabber->flags() & QGraphicsItem::ItemIsMovable) || !grabber->isSelected())
        return;
    int moved = 0;
    for (QGraphicsItem* item : _scene.selectedItems())
        if (item->flags() & QGraphicsItem::ItemIsMovable)
            ++moved;
    begin(moved, total);
}

void BulkMove::endDrag()
{
    _bChecked = false;
    end();
}

// Starts only if at least a quarter of the items move: 25 of 100 qualifies (100 < 100 is false),
// 24 does not (96 < 100). The active check keeps a second call from saving the temporary modes as
// the original ones.
void BulkMove::begin(int moved, int total)
{
    if (_bActive || moved <= 0 || moved * 4 < total)
        return;
    _bActive = true;
    _index = _scene.itemIndexMethod();
    _scene.setItemIndexMethod(QGraphicsScene::NoIndex);
    for (QGraphicsView* view : _scene.views())
    {
        _views.append({view, view->viewportUpdateMode()});
        // Full and no updates already cost one rectangle or none.
        if (view->viewportUpdateMode() == QGraphicsView::MinimalViewportUpdate ||
            view->viewportUpdateMode() == QGraphicsView::SmartViewportUpdate)
            view->setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    }
}

void BulkMove::end()
{
    if (!_bActive)
        return;
    _bActive = false;
    _scene.setItemIndexMethod(_index);
    restoreViews();
}

void BulkMove::restoreViews()
{
    for (const auto& entry : _views)
    {
        // A view that changed its mode meanwhile keeps the newer one.
        if (entry.first &&
            entry.first->viewportUpdateMode() == QGraphicsView::BoundingRectViewportUpdate)
            entry.first->setViewportUpdateMode(entry.second);
    }
    _views.clear();
}

} // namespace Bench
