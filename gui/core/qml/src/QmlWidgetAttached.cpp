#include "QmlWidgetsAndLayouts/QmlWidgetAttached.h"

#include <QCursor>
#include <QFile>
#include <QtDebug>

void QmlGeometry::apply()
{
    bind(
        [this](QWidget* widget)
        { widget->move(get_x() > 0 ? get_x() : widget->x(), get_y() > 0 ? get_y() : widget->y()); },
        &QmlGeometry::xChanged, &QmlGeometry::yChanged);
    bind(
        [this](QWidget* widget)
        {
            widget->resize(get_width() > 0 ? get_width() : widget->width(),
                           get_height() > 0 ? get_height() : widget->height());
        },
        &QmlGeometry::widthChanged, &QmlGeometry::heightChanged);
}

void QmlSizeHints::apply()
{
    bind([this](QWidget* widget) { widget->setMinimumWidth(get_minimumWidth()); },
         &QmlSizeHints::minimumWidthChanged);
    bind([this](QWidget* widget) { widget->setMinimumHeight(get_minimumHeight()); },
         &QmlSizeHints::minimumHeightChanged);
    bind([this](QWidget* widget) { widget->setMaximumWidth(get_maximumWidth()); },
         &QmlSizeHints::maximumWidthChanged);
    bind([this](QWidget* widget) { widget->setMaximumHeight(get_maximumHeight()); },
         &QmlSizeHints::maximumHeightChanged);
}

void QmlToolTip::apply()
{
    bind([this](QWidget* widget) { widget->setToolTip(get_text()); }, &QmlToolTip::textChanged);
    bind([this](QWidget* widget) { widget->setToolTipDuration(get_duration()); },
         &QmlToolTip::durationChanged);
}

void QmlCursor::apply()
{
    bind([this](QWidget* widget) { widget->setCursor(QCursor(Qt::CursorShape(get_shape()))); },
         &QmlCursor::shapeChanged);
}

void QmlStyleSheet::apply()
{
    bind([this](QWidget* widget) { widget->setStyleSheet(get_css()); }, &QmlStyleSheet::cssChanged);
}

QString QmlStyleSheet::loadTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        qWarning().noquote() << "Couldn't load file" << path + "!" << file.errorString();
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

void QmlFlags::apply()
{
    bind([this](QWidget* widget) { widget->setVisible(get_visible()); }, &QmlFlags::visibleChanged);
    bind([this](QWidget* widget) { widget->setEnabled(get_enabled()); }, &QmlFlags::enabledChanged);
    bind([this](QWidget* widget) { widget->setAcceptDrops(get_acceptDrops()); },
         &QmlFlags::acceptDropsChanged);
    bind([this](QWidget* widget)
         { widget->setAttribute(Qt::WA_MouseTracking, get_mouseTracking()); },
         &QmlFlags::mouseTrackingChanged);
    bind([this](QWidget* widget) { widget->setUpdatesEnabled(get_updatesEnabled()); },
         &QmlFlags::updatesEnabledChanged);
}
