/*
 * Draws a small tab close button from an icon, sized by the widget style's tab close indicator and
 * dimmed until the pointer is over it. It also reserves a user data slot.
 */
#include "Bench/CloseButton.h"

#include <QPainter>
#include <QStyle>

namespace Bench
{

CloseButton::CloseButton(const QIcon& icon, QWidget* parent) : QAbstractButton(parent), _icon(icon)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setToolTip(tr("Close Tab"));
    resize(sizeHint());
}

QSize CloseButton::sizeHint() const
{
    // The style has to be applied before its metrics are asked for, also when the constructor
    // calls this before the button is shown.
    ensurePolished();
    const int width = style()->pixelMetric(QStyle::PM_TabCloseIndicatorWidth, nullptr, this);
    const int height = style()->pixelMetric(QStyle::PM_TabCloseIndicatorHeight, nullptr, this);
    return QSize(width, height);
}

QSize CloseButton::minimumSizeHint() const
{
    return sizeHint();
}

void CloseButton::enterEvent(QEvent* event)
{
    // The icon depends on underMouse(), so entering and leaving need a repaint; a disabled button
    // looks the same either way.
    if (isEnabled())
        update();
    QAbstractButton::enterEvent(event);
}

void CloseButton::leaveEvent(QEvent* event)
{
    if (isEnabled())
        update();
    QAbstractButton::leaveEvent(event);
}

void CloseButton::paintEvent(QPaintEvent*)
{
    // An enabled button without the pointer over it also keeps this mode. Being pressed takes
    // precedence over hovering.
    QIcon::Mode mode = QIcon::Disabled;
    if (isDown())
        mode = QIcon::Selected;
    else if (isEnabled() && underMouse())
        mode = QIcon::Normal;
    QPainter painter(this);
    _icon.paint(&painter, QRect(QPoint(0, 0), sizeHint()), Qt::AlignCenter, mode, QIcon::On);
}

namespace
{
// Registered once during static initialisation, so each call of slot() returns the same number.
const uint closeButtonSlot = QObject::registerUserData();
}

uint CloseButtonUserData::slot()
{
    return closeButtonSlot;
}

} // namespace Bench
