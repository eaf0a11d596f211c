// Menus, actions and tool bars: MenuBar, Menu, MenuRef, Action, ActionRef,
// ActionGroup, Section, Separator and ToolBar. A document declares its
// actions once and places them through references, so one QAction sits in
// every menu and tool bar that refers to it.
#pragma once

#include "Bench/Export.h"
#include "QmlWidgetsAndLayouts/QmlIcon.h"
#include "QmlWidgetsAndLayouts/QmlWrapper.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

class BENCH_CORE_API QmlMenuBar : public QmlWrapper<QMenuBar>
{
    Q_OBJECT

public:
    QmlMenuBar();
    void addChild(QmlAbstractWrapperBase* child) override;

protected:
    void createObject() override;
};

class BENCH_CORE_API QmlMenu : public QmlWrapper<QMenu>
{
    Q_OBJECT
    QB_QML_PROPERTY(QString, title, QString())

public:
    QmlMenu();
    void applyProperties() override;
    void addChild(QmlAbstractWrapperBase* child) override;

Q_SIGNALS:
    void aboutToShow();
    void aboutToHide();

protected:
    void createObject() override;
};

class BENCH_CORE_API QmlMenuReference : public QmlWrapper<QMenu>
{
    Q_OBJECT
    // Read once, when the object is created.
    QB_QML_PROPERTY(QmlMenu*, menu, nullptr)

public:
    QmlMenuReference();

protected:
    void createObject() override;
};

class BENCH_CORE_API QmlAction : public QmlWrapper<QAction>
{
    Q_OBJECT
    QB_QML_PROPERTY(bool, enabled, true)
    QB_QML_PROPERTY(bool, visible, true)
    QB_QML_PROPERTY(bool, checked, false)
    QB_QML_PROPERTY(bool, checkable, false)
    QB_QML_PROPERTY(bool, autoRepeat, false)
    QB_QML_PROPERTY(QString, text, QString())
    QB_QML_PROPERTY(QString, toolTip, QString())
    QB_QML_PROPERTY(QString, shortcut, QString())
    QB_QML_PROPERTY(QmlIcon*, icon, nullptr)

public:
    QmlAction();
    // Wraps an action made elsewhere, which stays its owner's: the element
    // takes the action's state and is never built.
    explicit QmlAction(QAction* action);
    void applyProperties() override;

Q_SIGNALS:
    void triggered();

protected:
    void createObject() override;
};

class BENCH_CORE_API QmlActionReference : public QmlWrapper<QAction>
{
    Q_OBJECT
    // Read once, when the object is created.
    QB_QML_PROPERTY(QmlAction*, action, nullptr)

public:
    QmlActionReference();

protected:
    void createObject() override;
};

class BENCH_CORE_API QmlActionGroup : public QmlWrapper<QActionGroup>
{
    Q_OBJECT
    QB_QML_PROPERTY(bool, enabled, true)
    QB_QML_PROPERTY(bool, visible, true)
    QB_QML_PROPERTY(bool, exclusive, false)

public:
    QmlActionGroup();
    void applyProperties() override;
    void addChild(QmlAbstractWrapperBase* child) override;

protected:
    void createObject() override;
};

// A separator carrying a text in menus; tool bars leave it out.
class BENCH_CORE_API QmlSection : public QmlWrapper<QAction>
{
    Q_OBJECT
    QB_QML_PROPERTY(QString, text, QString())

public:
    QmlSection();
    void applyProperties() override;

protected:
    void createObject() override;
};

class BENCH_CORE_API QmlSeparator : public QmlWrapper<QAction>
{
    Q_OBJECT

public:
    QmlSeparator();
    void applyProperties() override;

protected:
    void createObject() override;
};

class BENCH_CORE_API QmlToolBar : public QmlWrapper<QToolBar>
{
    Q_OBJECT
    QB_QML_PROPERTY(bool, movable, true)
    QB_QML_PROPERTY(bool, floatable, true)
    QB_QML_PROPERTY(int, iconSize, 0)
    QB_QML_PROPERTY(int, allowedAreas, Qt::AllToolBarAreas)
    QB_QML_PROPERTY(int, toolButtonStyle, Qt::ToolButtonFollowStyle)
    QB_QML_PROPERTY(QString, title, QString())

public:
    enum ToolBarArea
    {
        Top = Qt::TopToolBarArea,
        Left = Qt::LeftToolBarArea,
        Right = Qt::RightToolBarArea,
        Bottom = Qt::BottomToolBarArea,
        All = Qt::AllToolBarAreas
    };
    Q_ENUM(ToolBarArea)
    enum ToolButtonStyle
    {
        IconOnly = Qt::ToolButtonIconOnly,
        TextOnly = Qt::ToolButtonTextOnly,
        TextBesideIcon = Qt::ToolButtonTextBesideIcon,
        TextUnderIcon = Qt::ToolButtonTextUnderIcon,
        FollowStyle = Qt::ToolButtonFollowStyle
    };
    Q_ENUM(ToolButtonStyle)

    QmlToolBar();
    void applyProperties() override;
    void addChild(QmlAbstractWrapperBase* child) override;

protected:
    void createObject() override;
};
