// Button elements: PushButton (which may carry a menu), CheckBox and
// RadioButton. The user's clicks are fed back into the element's properties.
#pragma once

#include "Bench/Export.h"
#include "QmlWidgetsAndLayouts/QmlIcon.h"
#include "QmlWidgetsAndLayouts/QmlWrapper.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

class BENCH_CORE_API QmlPushButton : public QmlWrapper<QPushButton>
{
    Q_OBJECT
    QB_QML_PROPERTY(bool, flat, false)
    QB_QML_PROPERTY(bool, checked, false)
    QB_QML_PROPERTY(bool, checkable, false)
    QB_QML_PROPERTY(int, iconSize, 0)
    QB_QML_PROPERTY(QString, text, QString())
    QB_QML_PROPERTY(QString, shortcut, QString())
    QB_QML_PROPERTY(QmlIcon*, icon, nullptr)

public:
    QmlPushButton();
    void applyProperties() override;
    // Takes a Menu or MenuRef as the button's menu.
    void addChild(QmlAbstractWrapperBase* child) override;

Q_SIGNALS:
    void clicked();

protected:
    void createObject() override;
};

class BENCH_CORE_API QmlCheckBox : public QmlWrapper<QCheckBox>
{
    Q_OBJECT
    QB_QML_PROPERTY(bool, value, false)
    QB_QML_PROPERTY(QString, text, QString())

public:
    QmlCheckBox();
    void applyProperties() override;

protected:
    void createObject() override;
};

class BENCH_CORE_API QmlRadioButton : public QmlWrapper<QRadioButton>
{
    Q_OBJECT
    QB_QML_PROPERTY(bool, value, false)
    QB_QML_PROPERTY(QString, text, QString())

public:
    QmlRadioButton();
    void applyProperties() override;

protected:
    void createObject() override;
};
