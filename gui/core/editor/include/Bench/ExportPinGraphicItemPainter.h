// The look of an exported pin: an arrow pointing right with the pin's name
// next to it. Subtitle, icon and the disabled state have no visible effect.
#pragma once

#include "Bench/GraphicItemPainter.h"
#include "Bench/TextLabel.h"

namespace Bench
{

class BENCH_CORE_API ExportPinGraphicItemPainter : public GraphicItemPainter
{
public:
    enum LabelPlacement
    {
        NoLabel = 0,
        LabelBelow = 1,
        LabelLeft = 2,
        LabelRight = 3
    };

    ExportPinGraphicItemPainter();
    ~ExportPinGraphicItemPainter() override;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void computeGeometry(QSizeF& size, QRectF& bounds) override;

    void setLabelPlacement(int placement);
    int getLabelPlacement() const { return _labelPlacement; }
    QRectF nameGeometry();

protected:
    void onNameChanged() override;

private:
    TextLabel _nameLabel;
    int _labelPlacement = LabelBelow;
};

} // namespace Bench
