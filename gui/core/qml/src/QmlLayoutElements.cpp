#include "QmlWidgetsAndLayouts/QmlLayoutElements.h"

#include "QmlWidgetsAndLayouts/QmlElementKinds.h"
#include "QmlWidgetsAndLayouts/QmlPlacementAttached.h"

#include <QApplication>
#include <QStyle>

namespace
{

int styleMetric(QStyle::PixelMetric metric)
{
    return QApplication::style()->pixelMetric(metric);
}

} // namespace

QmlBoxLayout::QmlBoxLayout() : QmlWrapper(LayoutType, QmlKind::BoxLayout)
{
    _paddingTop = styleMetric(QStyle::PM_LayoutTopMargin);
    _paddingLeft = styleMetric(QStyle::PM_LayoutLeftMargin);
    _paddingRight = styleMetric(QStyle::PM_LayoutRightMargin);
    _paddingBottom = styleMetric(QStyle::PM_LayoutBottomMargin);
}

void QmlBoxLayout::createObject()
{
    setTyped(new QBoxLayout(QBoxLayout::Direction(get_direction())), true);
}

void QmlBoxLayout::applyProperties()
{
    bind([this](QBoxLayout* box) { box->setDirection(QBoxLayout::Direction(get_direction())); },
         &QmlBoxLayout::directionChanged);
    bind([this](QBoxLayout* box) { box->setSpacing(get_spacing()); },
         &QmlBoxLayout::spacingChanged);
    bind(
        [this](QBoxLayout* box)
        {
            box->setContentsMargins(get_paddingLeft(), get_paddingTop(), get_paddingRight(),
                                    get_paddingBottom());
        },
        &QmlBoxLayout::paddingTopChanged, &QmlBoxLayout::paddingLeftChanged,
        &QmlBoxLayout::paddingRightChanged, &QmlBoxLayout::paddingBottomChanged);
}

void QmlBoxLayout::addChild(QmlAbstractWrapperBase* child)
{
    QBoxLayout* box = typed();
    if (!box)
        return;
    if (isKind(child, LayoutType))
    {
        box->addLayout(qobject_cast<QLayout*>(child->getObject()));
        return;
    }
    auto* widget = qobject_cast<QWidget*>(child->getObject());
    if (!isKind(child, WidgetType) || !widget)
        return;
    const QmlLayout* place = qmlAttached<QmlLayout>(child);
    const bool horizontal =
        get_direction() == QBoxLayout::LeftToRight || get_direction() == QBoxLayout::RightToLeft;
    box->addWidget(widget,
                   horizontal ? place->get_horizontalStretch() : place->get_verticalStretch(),
                   Qt::Alignment(place->get_alignment()));
}

QmlGridLayout::QmlGridLayout() : QmlWrapper(LayoutType, QmlKind::GridLayout)
{
    _paddingTop = styleMetric(QStyle::PM_LayoutTopMargin);
    _paddingLeft = styleMetric(QStyle::PM_LayoutLeftMargin);
    _paddingRight = styleMetric(QStyle::PM_LayoutRightMargin);
    _paddingBottom = styleMetric(QStyle::PM_LayoutBottomMargin);
}

void QmlGridLayout::createObject()
{
    setTyped(new QGridLayout(), true);
}

void QmlGridLayout::applyProperties()
{
    bind(
        [this](QGridLayout* grid)
        {
            grid->setContentsMargins(get_paddingLeft(), get_paddingTop(), get_paddingRight(),
                                     get_paddingBottom());
        },
        &QmlGridLayout::paddingTopChanged, &QmlGridLayout::paddingLeftChanged,
        &QmlGridLayout::paddingRightChanged, &QmlGridLayout::paddingBottomChanged);
    bind([this](QGridLayout* grid) { grid->setHorizontalSpacing(get_horizontalSpacing()); },
         &QmlGridLayout::horizontalSpacingChanged);
    bind([this](QGridLayout* grid) { grid->setVerticalSpacing(get_verticalSpacing()); },
         &QmlGridLayout::verticalSpacingChanged);
}

void QmlGridLayout::addChild(QmlAbstractWrapperBase* child)
{
    QGridLayout* grid = typed();
    if (!grid || !(isKind(child, LayoutType) || isKind(child, WidgetType)))
        return;
    const QmlLayout* place = qmlAttached<QmlLayout>(child);
    const Qt::Alignment alignment(place->get_alignment());
    if (auto* layout = qobject_cast<QLayout*>(child->getObject()))
        grid->addLayout(layout, place->get_row(), place->get_col(), place->get_rowSpan(),
                        place->get_colSpan(), alignment);
    else if (auto* widget = qobject_cast<QWidget*>(child->getObject()))
        grid->addWidget(widget, place->get_row(), place->get_col(), place->get_rowSpan(),
                        place->get_colSpan(), alignment);
}
