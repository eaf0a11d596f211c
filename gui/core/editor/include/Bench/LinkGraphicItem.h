// The item of one link of a flow, or of a link the user is still building:
// a line or curve from the output side to the input side with an arrow (or a
// cross when the link is not valid) at its middle. It follows its pin items
// through their reports.
#pragma once

#include "Bench/CachedTool.h"
#include "Bench/GraphicItemBase.h"
#include "Bench/GraphicItemObserver.h"

#include <QBrush>
#include <QPainterPath>
#include <QPair>
#include <QPen>
#include <QPolygonF>

namespace Bench
{

class ExportLinkElement;
class LinkElement;
class PinGraphicItem;

class BENCH_CORE_API LinkGraphicItem : public GraphicItemBase, public GraphicItemObserver
{
public:
    // While one exists, a moved pin only marks its links; when the outermost
    // one ends, each marked link recomputes its path once, however many of
    // its pins moved. Moving a selection costs one path per link, not one per
    // moved end. GUI thread only.
    class BENCH_CORE_API PathBatch
    {
    public:
        PathBatch();
        ~PathBatch();
        PathBatch(const PathBatch&) = delete;
        PathBatch& operator=(const PathBatch&) = delete;
    };

    // A link under construction, without element.
    LinkGraphicItem();
    // The item of a LinkElement or an ExportLinkElement.
    explicit LinkGraphicItem(ElementBase* link);
    ~LinkGraphicItem() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override;

    PinGraphicItem* getStartPin() const { return _pStartPin; }
    PinGraphicItem* getEndPin() const { return _pEndPin; }
    void setStartPin(PinGraphicItem* pin);
    void setEndPin(PinGraphicItem* pin);
    void setEndPoint(const QPointF& point);
    bool isValid() const { return _bValid; }
    void setValid(bool valid);

    PinGraphicItem* getOutputPin() const;
    PinGraphicItem* getInputPin() const;
    PinGraphicItem* getRealInputPin() const;
    PinGraphicItem* getExportPin() const;
    LinkElement* tryGetLinkElement() const;
    ExportLinkElement* tryGetExportLinkElement() const;

    void updatePath();
    void reset() override;

    void graphicItemEvent(GraphicItemNotifier* sender, QEvent* event) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void updateTooltip() override;
    void elementEvent(const ElementEvent& event) override;

private:
    // Active, and synchronous, as the element tells; both true without one.
    void linkState(bool& active, bool& synchronous) const;
    // A link element tells each change of its state: the paint takes it from here.
    void keepLinkState();
    void releasePin(PinGraphicItem* pin);
    void updatePinsOverlap();

    PinGraphicItem* _pStartPin = nullptr;
    PinGraphicItem* _pEndPin = nullptr;
    QPointF _endPoint;
    QPolygonF _marker;
    QPainterPath _path;
    // Of the path and marker, with the pen's margin; asked for by every
    // repaint and move of the scene, so kept rather than recomputed.
    QRectF _bounds{-2.5, -2.5, 5, 5};
    // Whether both end pins are set and their link areas overlap, when such a
    // link is not drawn. Found again wherever the path may change, as the
    // pins report their moves, rather than at every repaint.
    bool _bPinsOverlap = false;
    bool _bValid = true;
    bool _bActive = true;
    bool _bSynchronous = true;
    // The line's pen, and the arrow's or cross's, by colour and synchronism.
    struct Look
    {
        QPen line;
        QPen marker;
        QBrush fill;
    };
    CachedTool<QPair<QColor, bool>, Look> _look;
};

} // namespace Bench
