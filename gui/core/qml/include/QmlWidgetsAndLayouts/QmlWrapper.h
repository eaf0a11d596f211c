// An element wrapping one toolkit object of class T. It owns the object it
// created, not one it only refers to, and never deletes an object that its
// toolkit parent already deleted.
#pragma once

#include "QmlWidgetsAndLayouts/QmlAbstractWrapperBase.h"

template <class T> class QmlWrapper : public QmlAbstractWrapperBase
{
public:
    using QmlAbstractWrapperBase::QmlAbstractWrapperBase;
    ~QmlWrapper() override
    {
        if (_owned)
            delete _typed.data();
    }

    T* object() override
    {
        if (!_typed)
            createObject();
        return _typed;
    }

    T* typed() const { return _typed; }

    // Pushes through apply(object) now and after each of the signals, while
    // the object lives. Public for the helpers that elements share.
    template <class Apply, class... Signals> void bind(Apply apply, Signals... changes)
    {
        _appliers.bind(
            this,
            [this, apply]
            {
                if (T* target = _typed.data())
                    apply(target);
            },
            changes...);
    }

protected:
    virtual void createObject() = 0;

    // Stores the object; owned tells whether this element deletes it.
    void setTyped(T* object, bool owned)
    {
        _typed = object;
        _owned = owned && object;
    }

private:
    QPointer<T> _typed;
    bool _owned = false;
};
