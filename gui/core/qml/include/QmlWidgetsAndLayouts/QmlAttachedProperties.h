// Base of the attached-property objects (StyleSheet, Geometry, Layout, ...).
// An attached object belongs to the element it is attached to and, when that
// element is a wrapper, binds to the wrapped object as soon as it exists and
// pushes its values to it. On anything else it stays inert.
#pragma once

#include "Bench/Export.h"
#include "QmlWidgetsAndLayouts/QmlAbstractWrapperBase.h"

#include <QObject>
#include <QPointer>

class BENCH_CORE_API QmlAbstractAttachedProperties : public QObject
{
    Q_OBJECT

public:
    explicit QmlAbstractAttachedProperties(QObject* attachee);

protected:
    QmlAbstractWrapperBase* wrapper() const
    {
        return qobject_cast<QmlAbstractWrapperBase*>(parent());
    }
    QmlAppliers _appliers;
};

template <class Target, class Self>
class QmlAttachedProperties : public QmlAbstractAttachedProperties
{
public:
    explicit QmlAttachedProperties(QObject* attachee) : QmlAbstractAttachedProperties(attachee)
    {
        if (QmlAbstractWrapperBase* element = wrapper())
            connect(element, &QmlAbstractWrapperBase::objectChanged, this,
                    &QmlAttachedProperties::onObjectChanged, Qt::UniqueConnection);
    }

    // The factory the QML engine calls on the first use of the attached name.
    static Self* qmlAttachedProperties(QObject* attachee) { return new Self(attachee); }

    Target* target() const { return _target; }

    // Pushes every value to the target.
    virtual void apply() {}

protected:
    void onObjectChanged()
    {
        QmlAbstractWrapperBase* element = wrapper();
        _target = element ? qobject_cast<Target*>(element->getObject()) : nullptr;
        if (_target)
            apply();
    }

    // Pushes through apply(target) now and after each of the signals.
    template <class Apply, class... Signals> void bind(Apply apply, Signals... changes)
    {
        _appliers.bind(
            this,
            [this, apply]
            {
                if (Target* target = _target.data())
                    apply(target);
            },
            changes...);
    }

private:
    QPointer<Target> _target;
};
