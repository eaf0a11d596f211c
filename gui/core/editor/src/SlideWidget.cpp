/*
 * Has the current style draw the widget's background and frame, so style sheet rules for them
 * show.
 */
#include "Bench/SlideWidget.h"

#include <QPainter>
#include <QStyleOption>

namespace Bench
{

void SlideWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

} // namespace Bench
