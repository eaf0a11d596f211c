// The Html panel's view: a read-only text browser as large as the panel,
// showing Text. Its links go through the link rule of the other panels
// (web and mail links only). GUI thread only.
#pragma once

#include "Bench/WidgetPanelView.h"

class QTextBrowser;

namespace Bench
{

class HtmlPanel;
class HtmlWidget;

class HtmlBoxWidgetPanelView : public WidgetPanelView
{
public:
    HtmlBoxWidgetPanelView(HtmlPanel* panel, QWidget* parent);
    ~HtmlBoxWidgetPanelView() override;

    QWidget* getWidget() const override;
    QWidget* getWidget() { return static_cast<const HtmlBoxWidgetPanelView*>(this)->getWidget(); }

protected:
    void updateView() override;
    void resizeView() override;

private:
    HtmlPanel* _panel;   // not owned
    HtmlWidget* _widget; // owned
    QTextBrowser* _browser;
};

} // namespace Bench
