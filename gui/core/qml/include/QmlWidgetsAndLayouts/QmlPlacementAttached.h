// Attached properties that name an element's object (Meta) or tell its
// container where to put it (Layout, Dock, Tab). Only Meta pushes anything;
// the others are read by the parent element when it inserts the child.
#pragma once

#include "Bench/Export.h"
#include "QmlWidgetsAndLayouts/QmlAttachedProperties.h"
#include "QmlWidgetsAndLayouts/QmlIcon.h"

#include <QDockWidget>
#include <QString>
#include <qqml.h>

class BENCH_CORE_API QmlMeta : public QmlAttachedProperties<QObject, QmlMeta>
{
    Q_OBJECT
    QB_QML_PROPERTY(QString, objName, QString())

public:
    using QmlAttachedProperties::QmlAttachedProperties;
    void apply() override;
};

class BENCH_CORE_API QmlLayout : public QmlAttachedProperties<QObject, QmlLayout>
{
    Q_OBJECT
    QB_QML_PROPERTY(int, row, 0)
    QB_QML_PROPERTY(int, col, 0)
    QB_QML_PROPERTY(int, rowSpan, 1)
    QB_QML_PROPERTY(int, colSpan, 1)
    QB_QML_PROPERTY(int, verticalStretch, 0)
    QB_QML_PROPERTY(int, horizontalStretch, 0)
    QB_QML_PROPERTY(int, alignment, 0)

public:
    enum Alignments
    {
        Top = Qt::AlignTop,
        Left = Qt::AlignLeft,
        Right = Qt::AlignRight,
        Bottom = Qt::AlignBottom,
        HCenter = Qt::AlignHCenter,
        VCenter = Qt::AlignVCenter
    };
    Q_ENUM(Alignments)

    using QmlAttachedProperties::QmlAttachedProperties;
};

class BENCH_CORE_API QmlDock : public QmlAttachedProperties<QDockWidget, QmlDock>
{
    Q_OBJECT
    QB_QML_PROPERTY(int, area, 0)

public:
    using QmlAttachedProperties::QmlAttachedProperties;
};

class BENCH_CORE_API QmlTab : public QmlAttachedProperties<QObject, QmlTab>
{
    Q_OBJECT
    QB_QML_PROPERTY(QString, title, QString())
    QB_QML_PROPERTY(QmlIcon*, icon, nullptr)

public:
    using QmlAttachedProperties::QmlAttachedProperties;
};

// The attached object of type T on element, created with its defaults when
// the document set none.
template <class T> T* qmlAttached(QObject* element)
{
    return qobject_cast<T*>(qmlAttachedPropertiesObject<T>(element, true));
}

QML_DECLARE_TYPEINFO(QmlMeta, QML_HAS_ATTACHED_PROPERTIES)
QML_DECLARE_TYPEINFO(QmlLayout, QML_HAS_ATTACHED_PROPERTIES)
QML_DECLARE_TYPEINFO(QmlDock, QML_HAS_ATTACHED_PROPERTIES)
QML_DECLARE_TYPEINFO(QmlTab, QML_HAS_ATTACHED_PROPERTIES)
