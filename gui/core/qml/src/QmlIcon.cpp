/*
 * Builds a QIcon from file paths given per mode and state; empty paths add nothing, and QIcon then
 * derives that look from the ones it has.
 */
#include "QmlWidgetsAndLayouts/QmlIcon.h"

QmlSubIcon::QmlSubIcon(QObject* parent) : QObject(parent) {}

QmlIcon::QmlIcon(QObject* parent)
    : QObject(parent), _on(new QmlSubIcon(this)), _off(new QmlSubIcon(this))
{
}

QIcon QmlIcon::toIcon() const
{
    QIcon icon;
    const auto add = [&icon](const QString& path, QIcon::Mode mode, QIcon::State state)
    {
        if (!path.isEmpty())
            icon.addFile(path, QSize(), mode, state);
    };
    // Only the normal look falls back to all: with all a.png and the on state's normal b.png, on
    // shows b.png and off shows a.png.
    const auto normal = [this](const QmlSubIcon* sub)
    { return sub->get_normal().isEmpty() ? get_all() : sub->get_normal(); };
    add(normal(_on), QIcon::Normal, QIcon::On);
    add(normal(_off), QIcon::Normal, QIcon::Off);
    add(_on->get_active(), QIcon::Active, QIcon::On);
    add(_off->get_active(), QIcon::Active, QIcon::Off);
    add(_on->get_selected(), QIcon::Selected, QIcon::On);
    add(_off->get_selected(), QIcon::Selected, QIcon::Off);
    add(_on->get_disabled(), QIcon::Disabled, QIcon::On);
    add(_off->get_disabled(), QIcon::Disabled, QIcon::Off);
    return icon;
}

QIcon QmlIcon::toIcon(const QmlIcon* icon)
{
    // Null gives an empty icon, so clearing an icon property removes the widget's icon.
    return icon ? icon->toIcon() : QIcon();
}
