// The Console panel's widget view: hands the panel's values, pin texts and
// settings to its table widget on every update, writes renamed headers back
// into "HeaderNames" and resizes the panel when the widget asks, where the
// view may. GUI thread only.
#pragma once

#include "Bench/WidgetPanelView.h"

#include <QObject>

#include <memory>
#include <string>

namespace Bench
{

class ConsolePanel;
class ConsoleWidget;

class ConsoleWidgetView : public QObject, public WidgetPanelView
{
    Q_OBJECT

public:
    explicit ConsoleWidgetView(ConsolePanel* panel);
    ~ConsoleWidgetView() override;

    QWidget* getWidget() const override;
    ConsoleWidget* consoleWidget() const { return _widget.get(); }

public slots:
    void onHeaderNamesModified(std::string sNewHeaderNames);
    void newSizeRequested(int iWidth, int iHeight);

protected:
    void updateView() override;

private:
    ConsolePanel* _panel;
    std::unique_ptr<ConsoleWidget> _widget;
};

} // namespace Bench
