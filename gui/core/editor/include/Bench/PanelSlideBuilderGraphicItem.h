// A panel in the slide editor: the panel's view at its place on the slide,
// inert to the mouse, with a dotted frame, its name above it and eight resize
// handles that show on hover and while it is selected. A widget view that
// sets the Qt property TakesDoubleClick gets the double clicks made on it,
// and the keys while it holds the focus, so that it can edit in place;
// presses, moves and releases still select, drag and resize the panel.
#pragma once

#include "Bench/GraphicItemBase.h"
#include "Bench/ResizeableItem.h"
#include "Bench/ResizerGraphicItem.h"

#include <QColor>
#include <QList>
#include <QPainterPath>

#include <memory>

class QGraphicsProxyWidget;
class QGraphicsSimpleTextItem;

namespace Bench
{

class PanelElement;
class PanelView;
class PinBagGraphicItem;
struct PanelViewHost;

class BENCH_CORE_API PanelSlideBuilderGraphicItem : public GraphicItemBase, public ResizeableItem
{
public:
    // A translucent bar on an edge or an L on a corner, just outside the panel.
    class BENCH_CORE_API ResizerGraphic : public ResizerGraphicItem
    {
    public:
        ResizerGraphic(int position, PanelSlideBuilderGraphicItem* item);

        QRectF boundingRect() const override;
        QPainterPath shape() const override;
        void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                   QWidget* widget) override;

    protected:
        void applySize(const QSizeF& size) override;
        void applyPosition(const QPointF& position) override;
        QSizeF currentSize() const override;
        QPointF currentPosition() const override;
        void endResize() override;

    private:
        QPainterPath _path;
        PanelSlideBuilderGraphicItem* _pItem;
        QColor _color{255, 255, 255, 125};
    };

    static const char* const TakesDoubleClick;

    explicit PanelSlideBuilderGraphicItem(PanelElement* panel);
    ~PanelSlideBuilderGraphicItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override;
    PanelElement* getElement() const;

    void reset() override;
    void createView();
    void clearView();
    void updateGeometry(bool force);
    void resizeItem(const QSizeF& outerSize) override;
    virtual QRectF contentRect() const;

    QGraphicsItem* getContentItem() const;
    QGraphicsProxyWidget* getProxy() const;
    PanelView* getView() const;
    const QList<ResizerGraphicItem*>& getResizers() const { return _resizers; }
    QGraphicsSimpleTextItem* getNameLabel() const { return _pNameLabel; }
    PinBagGraphicItem* getInputBag() const { return _pInputBag; }
    PinBagGraphicItem* getOutputBag() const { return _pOutputBag; }

protected:
    bool sceneEventFilter(QGraphicsItem* watched, QEvent* event) override;
    // The second press of a double click made this item the mouse grabber;
    // a widget that takes double clicks gets it from here.
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void updateTooltip() override;
    void elementEvent(const ElementEvent& event) override;

private:
    void setDecorationsVisible(bool visible);
    bool widgetTakesDoubleClick() const;

    std::unique_ptr<PanelViewHost> _host;
    QList<ResizerGraphicItem*> _resizers;
    QGraphicsSimpleTextItem* _pNameLabel;
    PinBagGraphicItem* _pInputBag;
    PinBagGraphicItem* _pOutputBag;
    double _width = -1;
    double _height = -1;
    bool _bUpdating = false;
    bool _forwarding = false; // a double click being handed to the widget
};

} // namespace Bench
