#include "Bench/HtmlBoxWidgetPanelView.h"

#include "Bench/HtmlPanel.h"
#include "Bench/HtmlWidget.h"
#include "Bench/LinkOpener.h"

#include <QTextBrowser>
#include <QUrl>

namespace Bench
{

HtmlBoxWidgetPanelView::HtmlBoxWidgetPanelView(HtmlPanel* panel, QWidget* parent)
    : WidgetPanelView(panel), _panel(panel), _widget(new HtmlWidget(parent)),
      _browser(new QTextBrowser(_widget))
{
    _widget->setMinimumSize(1, 1);
    _browser->setMinimumSize(1, 1);
    _browser->setWindowFlags(_browser->windowFlags() | Qt::BypassGraphicsProxyWidget);
    _browser->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                      Qt::LinksAccessibleByKeyboard);
    // The text may come from anywhere: a link is not followed inside the box
    // nor handed to the desktop unless it is a web or mail link.
    _browser->setOpenLinks(false);
    _browser->setOpenExternalLinks(false);
    QObject::connect(_browser, &QTextBrowser::anchorClicked, _browser,
                     [](const QUrl& link) { LinkOpener::open(link.toString()); });
}

HtmlBoxWidgetPanelView::~HtmlBoxWidgetPanelView()
{
    delete _widget;
}

QWidget* HtmlBoxWidgetPanelView::getWidget() const
{
    return _widget;
}

void HtmlBoxWidgetPanelView::updateView()
{
    _browser->setText(QString::fromStdString(_panel->getText()));
    WidgetPanelView::updateView();
}

void HtmlBoxWidgetPanelView::resizeView()
{
    const QSize size = _panel->getSize();
    _widget->resize(size);
    _browser->resize(size);
}

} // namespace Bench
