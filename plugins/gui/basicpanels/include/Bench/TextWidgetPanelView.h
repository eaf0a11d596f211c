// A widget view that shows a panel's current text in a label of class W
// (TextWidget for the Text panel, LabelWidget for the Label panel). Qt
// decides between plain and rich text.
#pragma once

#include "Bench/WidgetPanelView.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace Bench
{

template <class W> class TextWidgetPanelView : public WidgetPanelView
{
public:
    TextWidgetPanelView(PanelBase* panel, std::function<std::string()> currentText)
        : WidgetPanelView(panel), _currentText(std::move(currentText)),
          _label(std::make_unique<W>())
    {
    }

    QWidget* getWidget() const override { return _label.get(); }
    W* label() const { return _label.get(); }

protected:
    void updateView() override
    {
        _label->setText(QString::fromStdString(_currentText()));
        WidgetPanelView::updateView();
    }

private:
    std::function<std::string()> _currentText;
    std::unique_ptr<W> _label;
};

} // namespace Bench
