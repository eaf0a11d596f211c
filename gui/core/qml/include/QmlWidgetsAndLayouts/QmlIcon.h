// An icon described in QML by image paths: one path for every look, or
// per mode for the on and off states.
#pragma once

#include "Bench/Export.h"
#include "QmlWidgetsAndLayouts/QmlProperty.h"

#include <QIcon>
#include <QObject>
#include <QString>

class BENCH_CORE_API QmlSubIcon : public QObject
{
    Q_OBJECT
    QB_QML_PROPERTY(QString, normal, QString())
    QB_QML_PROPERTY(QString, active, QString())
    QB_QML_PROPERTY(QString, selected, QString())
    QB_QML_PROPERTY(QString, disabled, QString())

public:
    explicit QmlSubIcon(QObject* parent = nullptr);
};

class BENCH_CORE_API QmlIcon : public QObject
{
    Q_OBJECT
    QB_QML_PROPERTY(QString, all, QString())
    Q_PROPERTY(QmlSubIcon* on READ getOn CONSTANT)
    Q_PROPERTY(QmlSubIcon* off READ getOff CONSTANT)

public:
    explicit QmlIcon(QObject* parent = nullptr);

    QmlSubIcon* getOn() const { return _on; }
    QmlSubIcon* getOff() const { return _off; }

    QIcon toIcon() const;
    // toIcon of icon, or an empty icon.
    static QIcon toIcon(const QmlIcon* icon);

private:
    QmlSubIcon* _on;  // child of this icon
    QmlSubIcon* _off; // child of this icon
};
