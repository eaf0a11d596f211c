// Attached properties that set common attributes of an element's widget:
// Geometry, SizeHints, ToolTip, Cursor, StyleSheet and Flags.
#pragma once

#include "Bench/Export.h"
#include "QmlWidgetsAndLayouts/QmlAttachedProperties.h"

#include <QString>
#include <QWidget>
#include <qqml.h>

// The default of -1 means unset, for each of the four on its own: with only x 10 and width 200
// given, y and height stay the widget's own.
class BENCH_CORE_API QmlGeometry : public QmlAttachedProperties<QWidget, QmlGeometry>
{
    Q_OBJECT
    QB_QML_PROPERTY(int, x, -1)
    QB_QML_PROPERTY(int, y, -1)
    QB_QML_PROPERTY(int, width, -1)
    QB_QML_PROPERTY(int, height, -1)

public:
    using QmlAttachedProperties::QmlAttachedProperties;
    // A coordinate or extent of 0 or less keeps the widget's own.
    void apply() override;
};

// The defaults are the limits of an unconstrained QWidget, 0 and QWIDGETSIZE_MAX (16777215), so
// naming one limit leaves the other three open.
class BENCH_CORE_API QmlSizeHints : public QmlAttachedProperties<QWidget, QmlSizeHints>
{
    Q_OBJECT
    QB_QML_PROPERTY(int, minimumWidth, 0)
    QB_QML_PROPERTY(int, minimumHeight, 0)
    QB_QML_PROPERTY(int, maximumWidth, QWIDGETSIZE_MAX)
    QB_QML_PROPERTY(int, maximumHeight, QWIDGETSIZE_MAX)

public:
    using QmlAttachedProperties::QmlAttachedProperties;
    void apply() override;
};

// A duration of -1 is QWidget's own default, with which Qt derives the display time from the
// length of the text; positive values are milliseconds.
class BENCH_CORE_API QmlToolTip : public QmlAttachedProperties<QWidget, QmlToolTip>
{
    Q_OBJECT
    QB_QML_PROPERTY(QString, text, QString())
    QB_QML_PROPERTY(int, duration, -1)

public:
    using QmlAttachedProperties::QmlAttachedProperties;
    void apply() override;
};

class BENCH_CORE_API QmlCursor : public QmlAttachedProperties<QWidget, QmlCursor>
{
    Q_OBJECT
    QB_QML_PROPERTY(int, shape, 0)

public:
    // Same numbers as Qt::CursorShape, so a name fits the int property shape, whose default 0 is
    // Arrow. BitmapCursor and CustomCursor, which need an image, have no name here.
    enum CursorShape
    {
        Arrow = Qt::ArrowCursor,
        UpArrow = Qt::UpArrowCursor,
        Cross = Qt::CrossCursor,
        Wait = Qt::WaitCursor,
        IBeam = Qt::IBeamCursor,
        SizeVer = Qt::SizeVerCursor,
        SizeHor = Qt::SizeHorCursor,
        SizeBDiag = Qt::SizeBDiagCursor,
        SizeFDiag = Qt::SizeFDiagCursor,
        SizeAll = Qt::SizeAllCursor,
        Blank = Qt::BlankCursor,
        SplitV = Qt::SplitVCursor,
        SplitH = Qt::SplitHCursor,
        PointingHand = Qt::PointingHandCursor,
        Forbidden = Qt::ForbiddenCursor,
        WhatsThis = Qt::WhatsThisCursor,
        Busy = Qt::BusyCursor,
        OpenHand = Qt::OpenHandCursor,
        ClosedHand = Qt::ClosedHandCursor,
        DragCopy = Qt::DragCopyCursor,
        DragMove = Qt::DragMoveCursor,
        DragLink = Qt::DragLinkCursor
    };
    Q_ENUM(CursorShape)

    using QmlAttachedProperties::QmlAttachedProperties;
    void apply() override;
};

// css takes the style sheet text itself, not a path; loadTextFile() turns a file into such text.
// Qt also applies a widget's style sheet to its child widgets.
class BENCH_CORE_API QmlStyleSheet : public QmlAttachedProperties<QWidget, QmlStyleSheet>
{
    Q_OBJECT
    QB_QML_PROPERTY(QString, css, QString())

public:
    using QmlAttachedProperties::QmlAttachedProperties;
    void apply() override;

    // The whole file as UTF-8 text (resource paths work); on failure a
    // warning and an empty text.
    Q_INVOKABLE static QString loadTextFile(const QString& path);
};

// Each default except visible equals the state of a new QWidget, which starts hidden. A child set
// visible under a hidden parent appears only when the parent is shown.
class BENCH_CORE_API QmlFlags : public QmlAttachedProperties<QWidget, QmlFlags>
{
    Q_OBJECT
    QB_QML_PROPERTY(bool, visible, true)
    QB_QML_PROPERTY(bool, enabled, true)
    QB_QML_PROPERTY(bool, acceptDrops, false)
    QB_QML_PROPERTY(bool, mouseTracking, false)
    QB_QML_PROPERTY(bool, updatesEnabled, true)

public:
    using QmlAttachedProperties::QmlAttachedProperties;
    void apply() override;
};

// Marks the type for the QML engine as one with attached properties. The compiler has to see this
// before the type is registered, at global scope and after the full class.
QML_DECLARE_TYPEINFO(QmlGeometry, QML_HAS_ATTACHED_PROPERTIES)
QML_DECLARE_TYPEINFO(QmlSizeHints, QML_HAS_ATTACHED_PROPERTIES)
QML_DECLARE_TYPEINFO(QmlToolTip, QML_HAS_ATTACHED_PROPERTIES)
QML_DECLARE_TYPEINFO(QmlCursor, QML_HAS_ATTACHED_PROPERTIES)
QML_DECLARE_TYPEINFO(QmlStyleSheet, QML_HAS_ATTACHED_PROPERTIES)
QML_DECLARE_TYPEINFO(QmlFlags, QML_HAS_ATTACHED_PROPERTIES)
