#include "QmlWidgetsAndLayouts/QmlMenuElements.h"

#include "QmlWidgetsAndLayouts/QmlElementKinds.h"

#include <QApplication>
#include <QStyle>

namespace
{

// Action, ActionRef, Section or Separator.
bool isPlainAction(const QmlAbstractWrapperBase* child)
{
    return QmlAbstractWrapperBase::isKind(child, QmlAbstractWrapperBase::ActionType,
                                          QmlKind::Action, QmlKind::Separator);
}

bool isMenu(const QmlAbstractWrapperBase* child)
{
    return QmlAbstractWrapperBase::isKind(child, QmlAbstractWrapperBase::WidgetType, QmlKind::Menu);
}

QKeySequence shortcutOf(const QString& text)
{
    return QKeySequence::fromString(text, QKeySequence::PortableText);
}

} // namespace

QmlMenuBar::QmlMenuBar() : QmlWrapper(WidgetType, QmlKind::MenuBar) {}

void QmlMenuBar::createObject()
{
    setTyped(new QMenuBar(getParentWidget()), true);
}

void QmlMenuBar::addChild(QmlAbstractWrapperBase* child)
{
    auto* menu = qobject_cast<QMenu*>(child->getObject());
    if (isMenu(child) && menu && typed())
        typed()->addMenu(menu);
}

QmlMenu::QmlMenu() : QmlWrapper(WidgetType, QmlKind::Menu) {}

void QmlMenu::createObject()
{
    setTyped(new QMenu(getParentWidget()), true);
}

void QmlMenu::applyProperties()
{
    bind([this](QMenu* menu) { menu->setTitle(get_title()); }, &QmlMenu::titleChanged);
    if (QMenu* menu = typed())
    {
        connect(menu, &QMenu::aboutToShow, this, &QmlMenu::aboutToShow, Qt::UniqueConnection);
        connect(menu, &QMenu::aboutToHide, this, &QmlMenu::aboutToHide, Qt::UniqueConnection);
    }
}

void QmlMenu::addChild(QmlAbstractWrapperBase* child)
{
    QMenu* menu = typed();
    if (!menu)
        return;
    if (isPlainAction(child))
    {
        if (auto* action = qobject_cast<QAction*>(child->getObject()))
            menu->addAction(action);
    }
    else if (isMenu(child))
    {
        if (auto* subMenu = qobject_cast<QMenu*>(child->getObject()))
            menu->addMenu(subMenu);
    }
}

QmlMenuReference::QmlMenuReference() : QmlWrapper(WidgetType, QmlKind::Menu) {}

void QmlMenuReference::createObject()
{
    setTyped(get_menu() ? qobject_cast<QMenu*>(get_menu()->getObject()) : nullptr, false);
}

QmlAction::QmlAction() : QmlWrapper(ActionType, QmlKind::Action) {}

QmlAction::QmlAction(QAction* action) : QmlAction()
{
    if (!action)
        return;
    _enabled = action->isEnabled();
    _visible = action->isVisible();
    _checked = action->isChecked();
    _checkable = action->isCheckable();
    _autoRepeat = action->autoRepeat();
    _text = action->text();
    _toolTip = action->toolTip();
    _shortcut = action->shortcut().toString(QKeySequence::PortableText);
    setTyped(action, false);
    setObject(action);
}

void QmlAction::createObject()
{
    setTyped(new QAction(getParentObject()), true);
}

void QmlAction::applyProperties()
{
    bind([this](QAction* action) { action->setEnabled(get_enabled()); },
         &QmlAction::enabledChanged);
    bind([this](QAction* action) { action->setVisible(get_visible()); },
         &QmlAction::visibleChanged);
    // An action takes a check only once it is checkable.
    bind([this](QAction* action) { action->setCheckable(get_checkable()); },
         &QmlAction::checkableChanged);
    bind([this](QAction* action) { action->setChecked(get_checked()); },
         &QmlAction::checkedChanged);
    bind([this](QAction* action) { action->setText(get_text()); }, &QmlAction::textChanged);
    bind([this](QAction* action) { action->setToolTip(get_toolTip()); },
         &QmlAction::toolTipChanged);
    bind([this](QAction* action) { action->setShortcut(shortcutOf(get_shortcut())); },
         &QmlAction::shortcutChanged);
    bind([this](QAction* action) { action->setIcon(QmlIcon::toIcon(get_icon())); },
         &QmlAction::iconChanged);
    bind([this](QAction* action) { action->setAutoRepeat(get_autoRepeat()); },
         &QmlAction::autoRepeatChanged);
    if (QAction* action = typed())
    {
        connect(action, &QAction::triggered, this, &QmlAction::triggered, Qt::UniqueConnection);
        connect(action, &QAction::toggled, this, &QmlAction::set_checked, Qt::UniqueConnection);
    }
}

QmlActionReference::QmlActionReference() : QmlWrapper(ActionType, QmlKind::Action) {}

void QmlActionReference::createObject()
{
    setTyped(get_action() ? qobject_cast<QAction*>(get_action()->getObject()) : nullptr, false);
}

QmlActionGroup::QmlActionGroup() : QmlWrapper(ActionType, QmlKind::ActionGroup) {}

void QmlActionGroup::createObject()
{
    setTyped(new QActionGroup(getParentObject()), true);
}

void QmlActionGroup::applyProperties()
{
    bind([this](QActionGroup* group) { group->setEnabled(get_enabled()); },
         &QmlActionGroup::enabledChanged);
    bind([this](QActionGroup* group) { group->setVisible(get_visible()); },
         &QmlActionGroup::visibleChanged);
    bind([this](QActionGroup* group) { group->setExclusive(get_exclusive()); },
         &QmlActionGroup::exclusiveChanged);
}

void QmlActionGroup::addChild(QmlAbstractWrapperBase* child)
{
    auto* action = qobject_cast<QAction*>(child->getObject());
    if (isPlainAction(child) && action && typed())
        typed()->addAction(action);
}

QmlSection::QmlSection() : QmlWrapper(ActionType, QmlKind::Section) {}

void QmlSection::createObject()
{
    setTyped(new QAction(getParentObject()), true);
}

void QmlSection::applyProperties()
{
    if (QAction* action = typed())
        action->setSeparator(true);
    bind([this](QAction* action) { action->setText(get_text()); }, &QmlSection::textChanged);
}

QmlSeparator::QmlSeparator() : QmlWrapper(ActionType, QmlKind::Separator) {}

void QmlSeparator::createObject()
{
    setTyped(new QAction(getParentObject()), true);
}

void QmlSeparator::applyProperties()
{
    if (QAction* action = typed())
        action->setSeparator(true);
}

QmlToolBar::QmlToolBar() : QmlWrapper(WidgetType, QmlKind::ToolBar)
{
    _iconSize = QApplication::style()->pixelMetric(QStyle::PM_ToolBarIconSize);
}

void QmlToolBar::createObject()
{
    setTyped(new QToolBar(getParentWidget()), true);
}

void QmlToolBar::applyProperties()
{
    bind([this](QToolBar* bar) { bar->setMovable(get_movable()); }, &QmlToolBar::movableChanged);
    bind([this](QToolBar* bar) { bar->setFloatable(get_floatable()); },
         &QmlToolBar::floatableChanged);
    bind([this](QToolBar* bar) { bar->setIconSize(QSize(get_iconSize(), get_iconSize())); },
         &QmlToolBar::iconSizeChanged);
    bind([this](QToolBar* bar) { bar->setAllowedAreas(Qt::ToolBarAreas(get_allowedAreas())); },
         &QmlToolBar::allowedAreasChanged);
    bind([this](QToolBar* bar)
         { bar->setToolButtonStyle(Qt::ToolButtonStyle(get_toolButtonStyle())); },
         &QmlToolBar::toolButtonStyleChanged);
    bind([this](QToolBar* bar) { bar->setWindowTitle(get_title()); }, &QmlToolBar::titleChanged);
}

void QmlToolBar::addChild(QmlAbstractWrapperBase* child)
{
    QToolBar* bar = typed();
    if (!bar)
        return;
    if (isKind(child, ActionType, QmlKind::Action) || isKind(child, ActionType, QmlKind::Separator))
    {
        if (auto* action = qobject_cast<QAction*>(child->getObject()))
            bar->addAction(action);
    }
    else if (isKind(child, WidgetType))
    {
        if (auto* widget = qobject_cast<QWidget*>(child->getObject()))
            bar->addWidget(widget);
    }
}
