// Elements of a window's frame and its page containers: MainWindow,
// DockWidget, TabWidget, StackedWidget, Splitter, Frame and GroupBox.
#pragma once

#include "Bench/Export.h"
#include "QmlWidgetsAndLayouts/QmlIcon.h"
#include "QmlWidgetsAndLayouts/QmlWrapper.h"

#include <QDockWidget>
#include <QFrame>
#include <QGroupBox>
#include <QMainWindow>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>

// The corner defaults give all four corners to the left and right docks, so side docks run the
// full height; a plain QMainWindow gives them to the top and bottom docks.
class BENCH_CORE_API QmlMainWindow : public QmlWrapper<QMainWindow>
{
    Q_OBJECT
    QB_QML_PROPERTY(int, cornerTopLeft, Qt::LeftDockWidgetArea)
    QB_QML_PROPERTY(int, cornerTopRight, Qt::RightDockWidgetArea)
    QB_QML_PROPERTY(int, cornerBottomLeft, Qt::LeftDockWidgetArea)
    QB_QML_PROPERTY(int, cornerBottomRight, Qt::RightDockWidgetArea)
    QB_QML_PROPERTY(QString, title, QString())
    QB_QML_PROPERTY(QmlIcon*, icon, nullptr)
    // Read once, when the object is created.
    QB_QML_PROPERTY(QMainWindow*, reuseTopLevel, nullptr)

public:
    // Qt's dock area bits: Left 1, Right 2, Top 4, Bottom 8. QmlDock's area starts at 0, which is
    // none of them.
    enum Area
    {
        Top = Qt::TopDockWidgetArea,
        Left = Qt::LeftDockWidgetArea,
        Right = Qt::RightDockWidgetArea,
        Bottom = Qt::BottomDockWidgetArea
    };
    Q_ENUM(Area)

    QmlMainWindow();
    void applyProperties() override;
    void addChild(QmlAbstractWrapperBase* child) override;

protected:
    // Runs when object() is first called, so reuseTopLevel has to be set before build().
    void createObject() override;
};

class BENCH_CORE_API QmlDockWidget : public QmlWrapper<QDockWidget>
{
    Q_OBJECT
    QB_QML_PROPERTY(QString, title, QString())

public:
    // Same numbers as QmlMainWindow::Area under Qt's longer names, so either fits the int area of
    // QmlDock.
    enum DockWidgetArea
    {
        LeftDockWidgetArea = Qt::LeftDockWidgetArea,
        RightDockWidgetArea = Qt::RightDockWidgetArea,
        TopDockWidgetArea = Qt::TopDockWidgetArea,
        BottomDockWidgetArea = Qt::BottomDockWidgetArea
    };
    Q_ENUM(DockWidgetArea)

    QmlDockWidget();
    void applyProperties() override;
    void addChild(QmlAbstractWrapperBase* child) override;

protected:
    void createObject() override;
};

// movable and tabPosition concern the tab bar as a whole; the title and icon of a page come from
// the Tab properties attached to the child.
class BENCH_CORE_API QmlTabWidget : public QmlWrapper<QTabWidget>
{
    Q_OBJECT
    QB_QML_PROPERTY(bool, movable, false)
    QB_QML_PROPERTY(int, tabPosition, QTabWidget::North)

public:
    enum TabPosition
    {
        North = QTabWidget::North,
        South = QTabWidget::South,
        West = QTabWidget::West,
        East = QTabWidget::East
    };
    Q_ENUM(TabPosition)

    QmlTabWidget();
    void applyProperties() override;
    void addChild(QmlAbstractWrapperBase* child) override;

protected:
    void createObject() override;
};

// Has no property to push and so no applyProperties() of its own. Pages arrive in the order of the
// sub-objects, because build() passes them to addChild() one after another.
class BENCH_CORE_API QmlStackedWidget : public QmlWrapper<QStackedWidget>
{
    Q_OBJECT

public:
    QmlStackedWidget();
    void addChild(QmlAbstractWrapperBase* child) override;

protected:
    void createObject() override;
};

class BENCH_CORE_API QmlSplitter : public QmlWrapper<QSplitter>
{
    Q_OBJECT
    QB_QML_PROPERTY(int, handleSize, 0)
    QB_QML_PROPERTY(int, orientation, Qt::Horizontal)
    QB_QML_PROPERTY(bool, collapsible, true)

public:
    // Tells how the children are lined up, not how the handle lies: Horizontal places them side by
    // side, Vertical one above the other.
    enum Orientation
    {
        Vertical = Qt::Vertical,
        Horizontal = Qt::Horizontal
    };
    Q_ENUM(Orientation)

    QmlSplitter();
    void applyProperties() override;
    void addChild(QmlAbstractWrapperBase* child) override;

protected:
    void createObject() override;
};

class BENCH_CORE_API QmlFrame : public QmlWrapper<QFrame>
{
    Q_OBJECT

public:
    QmlFrame();
    void addChild(QmlAbstractWrapperBase* child) override;

protected:
    void createObject() override;
};

// QGroupBox ignores setChecked() while it is not checkable, and setCheckable(true) checks it. With
// checkable true and checked false, checkable therefore has to go in first for the box to end
// unchecked.
class BENCH_CORE_API QmlGroupBox : public QmlWrapper<QGroupBox>
{
    Q_OBJECT
    QB_QML_PROPERTY(bool, flat, false)
    QB_QML_PROPERTY(bool, checked, false)
    QB_QML_PROPERTY(bool, checkable, false)
    QB_QML_PROPERTY(QString, title, QString())

public:
    QmlGroupBox();
    void applyProperties() override;
    void addChild(QmlAbstractWrapperBase* child) override;

protected:
    void createObject() override;
};
