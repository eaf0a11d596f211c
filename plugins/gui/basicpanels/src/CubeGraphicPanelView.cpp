/*
 * Copies the cube panel's properties into a CubeItem, which does the drawing. The item's scale,
 * floor, grid, axis and wireframe setters ignore an unchanged value, but its pose setters do not.
 * updateView therefore keeps the last shown rotation and translation and passes on only a
 * different one.
 */
#include "Bench/CubeGraphicPanelView.h"

#include "Bench/CubeItem.h"
#include "Bench/CubePanel.h"

#include <algorithm>

namespace Bench
{

CubeGraphicPanelView::CubeGraphicPanelView(CubePanel* panel, QGraphicsItem* parent)
    : GraphicPanelView(panel), _panel(panel), _item(new CubeItem(parent))
{
    // Grid and shadow can project beyond the item; this cuts them off at its shape.
    _item->setFlag(QGraphicsItem::ItemClipsToShape);
}

CubeGraphicPanelView::~CubeGraphicPanelView()
{
    // The view owns the item even if it has a parent; its destructor detaches it.
    delete _item;
}

QGraphicsItem* CubeGraphicPanelView::getGraphicItem() const
{
    return _item;
}

void CubeGraphicPanelView::updateView()
{
    const double scale = _panel->_scale.get();
    // One property drives all three axes, so the sides stay equal.
    _item->setCubeScale(scale, scale, scale);
    _item->setFloorLevel(_panel->_floorLevel.get());
    _item->setFloorSize(_panel->_floorSize.get());
    _item->setShowGrid(_panel->_showGrid.get());
    _item->setShowAxis(_panel->_showAxis.get());
    _item->setWireframe(_panel->_wireframe.get());
    if (_panel->_autoColors.get())
        _item->setDefaultColors();
    else
        _item->setFaceColors(_panel->_colors.get());
    // The properties' validators keep both poses at their fixed shapes.
    const CvxMatrixXd rotation = _panel->_rotation.get();
    // Without this check each update would recompute the cube and its shadow.
    if (!Weft::Core::PropertyValueEquality<CvxMatrixXd>::equal(rotation, _shownRotation))
    {
        _shownRotation = rotation;
        _item->setRotation(Eigen::Matrix3d(rotation));
    }
    const CvxMatrixXd translation = _panel->_translation.get();
    if (!Weft::Core::PropertyValueEquality<CvxMatrixXd>::equal(translation, _shownTranslation))
    {
        _shownTranslation = translation;
        _item->setTranslation(Eigen::Vector3d(translation));
    }
    GraphicPanelView::updateView();
}

void CubeGraphicPanelView::resizeView()
{
    const QSize size = _panel->getSize();
    // The longer side makes the square: a 300 x 200 panel gives 300 x 300.
    const int side = std::max(size.width(), size.height());
    _item->setRect(QRectF(0, 0, side, side));
}

} // namespace Bench
