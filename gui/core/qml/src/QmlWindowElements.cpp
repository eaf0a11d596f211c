#include "QmlWidgetsAndLayouts/QmlWindowElements.h"

#include "QmlWidgetsAndLayouts/QmlElementKinds.h"
#include "QmlWidgetsAndLayouts/QmlPlacementAttached.h"

#include <QApplication>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace
{

bool isDockArea(int area)
{
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea ||
           area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
}

} // namespace

QmlMainWindow::QmlMainWindow() : QmlWrapper(WidgetType, QmlKind::MainWindow) {}

void QmlMainWindow::createObject()
{
    if (get_reuseTopLevel())
        setTyped(get_reuseTopLevel(), false);
    else
        setTyped(new QMainWindow(getParentWidget()), true);
}

void QmlMainWindow::applyProperties()
{
    bind([this](QMainWindow* window) { window->setWindowTitle(get_title()); },
         &QmlMainWindow::titleChanged);
    bind([this](QMainWindow* window) { window->setWindowIcon(QmlIcon::toIcon(get_icon())); },
         &QmlMainWindow::iconChanged);
    bind(
        [this](QMainWindow* window)
        {
            window->setCorner(Qt::TopLeftCorner, Qt::DockWidgetArea(get_cornerTopLeft()));
            window->setCorner(Qt::TopRightCorner, Qt::DockWidgetArea(get_cornerTopRight()));
            window->setCorner(Qt::BottomLeftCorner, Qt::DockWidgetArea(get_cornerBottomLeft()));
            window->setCorner(Qt::BottomRightCorner, Qt::DockWidgetArea(get_cornerBottomRight()));
        },
        &QmlMainWindow::cornerTopLeftChanged, &QmlMainWindow::cornerTopRightChanged,
        &QmlMainWindow::cornerBottomLeftChanged, &QmlMainWindow::cornerBottomRightChanged);
}

void QmlMainWindow::addChild(QmlAbstractWrapperBase* child)
{
    QMainWindow* window = typed();
    if (!window)
        return;
    if (isKind(child, LayoutType))
    {
        auto* central = new QWidget(window);
        central->setLayout(static_cast<QLayout*>(child->getObject()));
        window->setCentralWidget(central);
        return;
    }
    auto* widget = qobject_cast<QWidget*>(child->getObject());
    if (!isKind(child, WidgetType) || !widget)
        return;
    switch (child->getWrapperSubType())
    {
    case QmlKind::ToolBar:
        if (auto* toolBar = qobject_cast<QToolBar*>(widget))
            window->addToolBar(toolBar);
        break;
    case QmlKind::MenuBar:
        if (auto* menuBar = qobject_cast<QMenuBar*>(widget))
            window->setMenuBar(menuBar);
        break;
    case QmlKind::DockWidget:
    {
        // Only the four dock areas are taken: a dock without Dock.area stays out.
        const int area = qmlAttached<QmlDock>(child)->get_area();
        auto* dock = qobject_cast<QDockWidget*>(widget);
        if (dock && isDockArea(area))
            window->addDockWidget(Qt::DockWidgetArea(area), dock);
        break;
    }
    default:
        window->setCentralWidget(widget);
    }
}

QmlDockWidget::QmlDockWidget() : QmlWrapper(WidgetType, QmlKind::DockWidget) {}

void QmlDockWidget::createObject()
{
    setTyped(new QDockWidget(getParentWidget()), true);
}

void QmlDockWidget::applyProperties()
{
    bind([this](QDockWidget* dock) { dock->setWindowTitle(get_title()); },
         &QmlDockWidget::titleChanged);
}

void QmlDockWidget::addChild(QmlAbstractWrapperBase* child)
{
    if (isKind(child, WidgetType) && typed())
        typed()->setWidget(qobject_cast<QWidget*>(child->getObject()));
}

QmlTabWidget::QmlTabWidget() : QmlWrapper(WidgetType, QmlKind::TabWidget) {}

void QmlTabWidget::createObject()
{
    setTyped(new QTabWidget(getParentWidget()), true);
}

void QmlTabWidget::applyProperties()
{
    bind([this](QTabWidget* tabs) { tabs->setMovable(get_movable()); },
         &QmlTabWidget::movableChanged);
    bind([this](QTabWidget* tabs)
         { tabs->setTabPosition(QTabWidget::TabPosition(get_tabPosition())); },
         &QmlTabWidget::tabPositionChanged);
}

void QmlTabWidget::addChild(QmlAbstractWrapperBase* child)
{
    if (!isKind(child, WidgetType) || !typed())
        return;
    const QmlTab* tab = qmlAttached<QmlTab>(child);
    typed()->addTab(qobject_cast<QWidget*>(child->getObject()), QmlIcon::toIcon(tab->get_icon()),
                    tab->get_title());
}

QmlStackedWidget::QmlStackedWidget() : QmlWrapper(WidgetType, QmlKind::StackedWidget) {}

void QmlStackedWidget::createObject()
{
    setTyped(new QStackedWidget(getParentWidget()), true);
}

void QmlStackedWidget::addChild(QmlAbstractWrapperBase* child)
{
    if (isKind(child, WidgetType) && typed())
        typed()->addWidget(qobject_cast<QWidget*>(child->getObject()));
}

QmlSplitter::QmlSplitter() : QmlWrapper(WidgetType, QmlKind::Splitter)
{
    _handleSize = QApplication::style()->pixelMetric(QStyle::PM_SplitterWidth);
}

void QmlSplitter::createObject()
{
    setTyped(new QSplitter(getParentWidget()), true);
}

void QmlSplitter::applyProperties()
{
    bind([this](QSplitter* splitter) { splitter->setHandleWidth(get_handleSize()); },
         &QmlSplitter::handleSizeChanged);
    bind([this](QSplitter* splitter)
         { splitter->setOrientation(Qt::Orientation(get_orientation())); },
         &QmlSplitter::orientationChanged);
    bind([this](QSplitter* splitter) { splitter->setChildrenCollapsible(get_collapsible()); },
         &QmlSplitter::collapsibleChanged);
}

void QmlSplitter::addChild(QmlAbstractWrapperBase* child)
{
    if (isKind(child, WidgetType) && typed())
        typed()->addWidget(qobject_cast<QWidget*>(child->getObject()));
}

QmlFrame::QmlFrame() : QmlWrapper(WidgetType, QmlKind::Frame) {}

void QmlFrame::createObject()
{
    setTyped(new QFrame(getParentWidget()), true);
}

void QmlFrame::addChild(QmlAbstractWrapperBase* child)
{
    if (isKind(child, LayoutType) && typed())
        typed()->setLayout(qobject_cast<QLayout*>(child->getObject()));
}

QmlGroupBox::QmlGroupBox() : QmlWrapper(WidgetType, QmlKind::GroupBox) {}

void QmlGroupBox::createObject()
{
    setTyped(new QGroupBox(getParentWidget()), true);
}

void QmlGroupBox::applyProperties()
{
    bind([this](QGroupBox* box) { box->setFlat(get_flat()); }, &QmlGroupBox::flatChanged);
    // A box takes a check only once it is checkable.
    bind([this](QGroupBox* box) { box->setCheckable(get_checkable()); },
         &QmlGroupBox::checkableChanged);
    bind([this](QGroupBox* box) { box->setChecked(get_checked()); }, &QmlGroupBox::checkedChanged);
    bind([this](QGroupBox* box) { box->setTitle(get_title()); }, &QmlGroupBox::titleChanged);
}

void QmlGroupBox::addChild(QmlAbstractWrapperBase* child)
{
    if (isKind(child, LayoutType) && typed())
        typed()->setLayout(qobject_cast<QLayout*>(child->getObject()));
}
