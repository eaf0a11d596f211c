#include "Bench/CustomComboBoxWidget.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>

namespace Bench
{

namespace
{

QGraphicsProxyWidget* proxyOf(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (QGraphicsProxyWidget* proxy = widget->graphicsProxyWidget())
            return proxy;
    return nullptr;
}

} // namespace

// Without this the popup of a proxied box opens where the box would be on
// the desktop, not where the slide shows it.
void CustomComboBoxWidget::showPopup()
{
    QComboBox::showPopup();
    QGraphicsProxyWidget* proxy = proxyOf(this);
    if (!proxy || !proxy->scene())
        return;
    const QList<QGraphicsView*> views = proxy->scene()->views();
    if (views.isEmpty())
        return;
    QGraphicsView* view = views.first();
    for (QGraphicsView* candidate : views)
        if (candidate == QApplication::focusWidget())
            view = candidate;
    const QRectF bounds = proxy->boundingRect();
    const auto toScreen = [proxy, view](const QPointF& point)
    { return view->viewport()->mapToGlobal(view->mapFromScene(proxy->mapToScene(point))); };
    const QPoint left = toScreen(QPointF(0, bounds.height()));
    const QPoint right = toScreen(QPointF(bounds.width(), bounds.height()));
    QWidget* popup = this->view()->parentWidget();
    popup->move(left);
    popup->setFixedWidth(right.x() - left.x());
    popup->installEventFilter(this);
}

bool CustomComboBoxWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && view() && watched == view()->parentWidget())
        return true;
    return QComboBox::eventFilter(watched, event);
}

} // namespace Bench
