// A panel in the flow editor: a box with a title bar, the panel's live view
// inside and its pins on the sides, resized by four corner handles that show
// while the pointer is over it.
#pragma once

#include "Bench/GraphicItemBase.h"
#include "Bench/GraphicItemObserver.h"
#include "Bench/ResizeableItem.h"
#include "Bench/ResizerGraphicItem.h"

#include <QList>
#include <QPainterPath>

#include <memory>

class QGraphicsProxyWidget;

namespace Bench
{

class PanelElement;
class PanelView;
class PinBagGraphicItem;
struct PanelViewHost;

class BENCH_CORE_API PanelGraphicItem : public GraphicItemBase,
                                        public ResizeableItem,
                                        public GraphicItemObserver
{
public:
    // A corner handle: a small triangle in the panel colour.
    class BENCH_CORE_API ResizerGraphic : public ResizerGraphicItem
    {
    public:
        ResizerGraphic(int position, PanelGraphicItem* item);

        QRectF boundingRect() const override;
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
        PanelGraphicItem* _pItem;
    };

    explicit PanelGraphicItem(PanelElement* panel);
    ~PanelGraphicItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override;
    PanelElement* getElement() const;

    void reset() override;
    void createView();
    void clearView();
    void updateGeometry(bool measureTitle);
    // Clamped to the title's width and the pins' height, written into the element.
    void resize(const QSizeF& contentSize);
    void resizeItem(const QSizeF& outerSize) override;
    void graphicItemEvent(GraphicItemNotifier* sender, QEvent* event) override;

    QGraphicsItem* getContentItem() const;
    QGraphicsProxyWidget* getProxy() const;
    PanelView* getView() const;
    const QList<ResizerGraphicItem*>& getResizers() const { return _resizers; }
    PinBagGraphicItem* getInputBag() const { return _pInputBag; }
    PinBagGraphicItem* getOutputBag() const { return _pOutputBag; }
    // The content area, below the title.
    const QSizeF& getSize() const { return _size; }
    double getTitleWidth() const { return _titleWidth; }
    double getTitleHeight() const { return _titleHeight; }
    static QFont titleFont();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void updateTooltip() override;
    void elementEvent(const ElementEvent& event) override;

private:
    double requiredPinHeight() const;
    void setResizersVisible(bool visible);

    std::unique_ptr<PanelViewHost> _host;
    QList<ResizerGraphicItem*> _resizers;
    PinBagGraphicItem* _pInputBag;
    PinBagGraphicItem* _pOutputBag;
    double _titleWidth = -1;
    double _titleHeight = -1;
    QSizeF _size{-1, -1};
    bool _bUpdating = false;
};

} // namespace Bench
