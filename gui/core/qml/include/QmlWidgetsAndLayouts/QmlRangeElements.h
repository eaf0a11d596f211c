// Elements over a bounded integer: ProgressBar, Slider and SpinBox. The
// range is applied before the value, so a document's value inside its own
// range is kept; a value the widget has to clamp is fed back clamped.
#pragma once

#include "Bench/Export.h"
#include "QmlWidgetsAndLayouts/QmlWrapper.h"

#include <QProgressBar>
#include <QSlider>
#include <QSpinBox>

class BENCH_CORE_API QmlProgressBar : public QmlWrapper<QProgressBar>
{
    Q_OBJECT
    QB_QML_PROPERTY(int, value, 0)
    QB_QML_PROPERTY(int, minimum, 0)
    QB_QML_PROPERTY(int, maximum, 100)
    QB_QML_PROPERTY(int, orientation, Qt::Horizontal)

public:
    QmlProgressBar();
    void applyProperties() override;

protected:
    void createObject() override;
};

class BENCH_CORE_API QmlSlider : public QmlWrapper<QSlider>
{
    Q_OBJECT
    QB_QML_PROPERTY(int, value, 0)
    QB_QML_PROPERTY(int, minimum, 0)
    QB_QML_PROPERTY(int, maximum, 100)
    // Read once, when the slider is created.
    QB_QML_PROPERTY(int, orientation, Qt::Horizontal)

public:
    QmlSlider();
    void applyProperties() override;

protected:
    void createObject() override;
};

class BENCH_CORE_API QmlSpinBox : public QmlWrapper<QSpinBox>
{
    Q_OBJECT
    QB_QML_PROPERTY(int, value, 0)
    QB_QML_PROPERTY(int, minimum, 0)
    QB_QML_PROPERTY(int, maximum, 100)
    QB_QML_PROPERTY(int, step, 1)
    QB_QML_PROPERTY(QString, prefix, QString())
    QB_QML_PROPERTY(QString, suffix, QString())

public:
    QmlSpinBox();
    void applyProperties() override;

protected:
    void createObject() override;
};
