// The Color panel's two views: a widget filled with the current colour, and
// a rectangle item of the panel's size painted with it.
#pragma once

#include "Bench/GraphicPanelView.h"
#include "Bench/WidgetPanelView.h"

#include <memory>

class QGraphicsRectItem;

namespace Bench
{

class ColorPanel;

class ColorWidgetPanelView : public WidgetPanelView
{
public:
    explicit ColorWidgetPanelView(ColorPanel* panel);
    ~ColorWidgetPanelView() override;

    QWidget* getWidget() const override { return _widget.get(); }

protected:
    void updateView() override;

private:
    ColorPanel* _panel;
    std::unique_ptr<QWidget> _widget;
};

class ColorGraphicPanelView : public GraphicPanelView
{
public:
    explicit ColorGraphicPanelView(ColorPanel* panel);
    ~ColorGraphicPanelView() override;

    QGraphicsItem* getGraphicItem() const override;

protected:
    void updateView() override;
    void resizeView() override;

private:
    ColorPanel* _panel;
    std::unique_ptr<QGraphicsRectItem> _item;
};

} // namespace Bench
