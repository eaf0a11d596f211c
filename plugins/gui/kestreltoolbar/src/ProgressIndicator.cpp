#include "ProgressIndicator.h"

#include <QPainter>

ProgressIndicator::ProgressIndicator(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

QSize ProgressIndicator::sizeHint() const
{
    return QSize(20, 20);
}

int ProgressIndicator::heightForWidth(int width) const
{
    return width;
}

void ProgressIndicator::startAnimation()
{
    _angle = 0;
    if (_timerId == -1)
        _timerId = startTimer(_delay, Qt::CoarseTimer);
}

void ProgressIndicator::stopAnimation()
{
    if (_timerId != -1)
        killTimer(_timerId);
    _timerId = -1;
    update();
}

void ProgressIndicator::setAnimationDelay(int delay)
{
    if (_timerId != -1)
    {
        killTimer(_timerId);
        _delay = delay;
        _timerId = startTimer(_delay, Qt::CoarseTimer);
        return;
    }
    _delay = delay;
}

void ProgressIndicator::setDisplayedWhenStopped(bool state)
{
    _displayedWhenStopped = state;
    update();
}

void ProgressIndicator::setColor(const QColor& color)
{
    _color = color;
    update();
}

void ProgressIndicator::timerEvent(QTimerEvent*)
{
    _angle = (_angle + 30) % 360;
    update();
}

void ProgressIndicator::paintEvent(QPaintEvent*)
{
    if (!_displayedWhenStopped && !isAnimated())
        return;
    const int size = qMin(width(), height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const double outer = (size - 1) * 0.5;
    const double inner = outer * 0.42;
    const int innerRadius = static_cast<int>(inner);
    const int length = static_cast<int>(outer) - innerRadius;
    // Thin spokes look right on larger indicators only.
    const int spokeWidth = static_cast<int>(length * (size > 32 ? 0.23 : 0.35));
    const int corner = spokeWidth / 2;
    const QRect area = rect();
    const QPoint centre((area.left() + area.right()) / 2, (area.top() + area.bottom()) / 2);

    for (int i = 0; i < 12; ++i)
    {
        QColor color = _color;
        color.setAlphaF(1.0 - i / 12.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.save();
        painter.translate(centre);
        painter.rotate(_angle - 30 * i);
        painter.drawRoundedRect(static_cast<int>(-spokeWidth * 0.5), -(innerRadius + length),
                                spokeWidth, length, corner, corner, Qt::AbsoluteSize);
        painter.restore();
    }
}
