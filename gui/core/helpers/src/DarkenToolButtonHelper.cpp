/*
 * Darkens tool button icons where the window background is dark. Buttons already in the tree
 * passed to init get a darkened icon set for good; for those polished later, an application-wide
 * event filter either attaches a listener that paints the button with a darkened copy, or, for a
 * tool bar, darkens the buttons inside it.
 */
#include "Bench/DarkenToolButtonHelper.h"

#include "Bench/Helpers.h"

#include <QAction>
#include <QActionEvent>
#include <QChildEvent>
#include <QCoreApplication>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolBar>
#include <QToolButton>

namespace Bench
{

namespace
{

qreal windowLightness(const QWidget* widget)
{
    // The Active group is named so that the answer does not change when the window loses focus.
    return widget->palette().color(QPalette::Active, QPalette::Window).lightnessF();
}

// Without looking at the palette: callers know the tree is dark.
void darkenTree(QWidget* widget)
{
    for (QObject* child : widget->children())
    {
        if (auto* button = qobject_cast<QToolButton*>(child))
            button->setIcon(Helpers::darkenIcon(button->icon()));
        else if (auto* childWidget = qobject_cast<QWidget*>(child))
            darkenTree(childWidget);
    }
}

// QToolButton keeps the filling of its style option protected.
struct ToolButtonOption : QToolButton
{
    // The member pointer is named through the derived class, which passes the protected access
    // check, yet its type belongs to QToolButton, so it can be called on a plain button.
    static void fill(const QToolButton* button, QStyleOptionToolButton* option)
    {
        (button->*(&ToolButtonOption::initStyleOption))(option);
    }
};

} // namespace

// Call once, with a tree known to be dark: each call adds another application filter and darkens
// the tree's icons again.
void DarkenToolButtonHelper::init(QWidget* root)
{
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new ToolButtonCreationListener(application));
    darkenTree(root);
}

void DarkenToolButtonHelper::attach(QToolButton* button)
{
    button->installEventFilter(new PaintEventListener(button));
}

bool DarkenToolButtonHelper::ToolButtonCreationListener::eventFilter(QObject* /*object*/,
                                                                     QEvent* event)
{
    // ChildPolished reaches the parent, with the child inside the event. The filter returns false
    // throughout, so the event goes on to its receiver.
    if (event->type() != QEvent::ChildPolished)
        return false;
    QObject* child = static_cast<QChildEvent*>(event)->child();
    if (auto* button = qobject_cast<QToolButton*>(child))
    {
        const auto* parent = qobject_cast<QWidget*>(button->parent());
        if (parent && windowLightness(parent) <= 0.5)
        {
            attach(button);
            return false;
        }
    }
    if (auto* toolBar = qobject_cast<QToolBar*>(child))
        darkenTree(toolBar);
    return false;
}

DarkenToolButtonHelper::PaintEventListener::PaintEventListener(QToolButton* button)
    : QObject(button)
{
    setIcon(button->icon());
}

void DarkenToolButtonHelper::PaintEventListener::setIcon(const QIcon& icon)
{
    // Works on a cached copy; the button's own icon stays as it was, so it is not darkened twice.
    const auto* button = qobject_cast<QWidget*>(parent());
    _icon = button && windowLightness(button) < 0.5 ? Helpers::darkenIcon(icon) : icon;
}

bool DarkenToolButtonHelper::PaintEventListener::eventFilter(QObject* object, QEvent* event)
{
    if (object != parent())
        return false;
    if (event->type() == QEvent::Paint)
    {
        auto* button = qobject_cast<QToolButton*>(object);
        if (!button)
            return false;
        // Draws the whole button in place of its own paintEvent, with only the icon exchanged.
        // Returning true keeps the original painting from covering it.
        QStylePainter painter(button);
        QStyleOptionToolButton option;
        ToolButtonOption::fill(button, &option);
        option.icon = _icon;
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
        return true;
    }
    // A changed action may bring a new icon, so the cached copy is made again.
    if (event->type() == QEvent::ActionChanged)
        setIcon(static_cast<QActionEvent*>(event)->action()->icon());
    return false;
}

} // namespace Bench
