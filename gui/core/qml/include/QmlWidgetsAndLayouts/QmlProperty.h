// The property convention of the QML elements: a read accessor get_<name>, a
// change signal <name>Changed and a setter slot set_<name> that stores the
// value and reports (and signals) only a real change. Appliers push a value
// to the wrapped object and follow later changes through one connection per
// change signal, however often they are applied.
#pragma once

#include <QMetaMethod>
#include <QObject>
#include <QSet>

#include <utility>

// Declares the property name of type Type with its initial value init.
#define QB_QML_PROPERTY(Type, name, init)                                                          \
    Q_PROPERTY(Type name READ get_##name WRITE set_##name NOTIFY name##Changed)                    \
public:                                                                                            \
    Type get_##name() const                                                                        \
    {                                                                                              \
        return _##name;                                                                            \
    }                                                                                              \
public Q_SLOTS:                                                                                    \
    bool set_##name(Type const& value)                                                             \
    {                                                                                              \
        if (_##name == value)                                                                      \
            return false;                                                                          \
        _##name = value;                                                                           \
        emit name##Changed(_##name);                                                               \
        return true;                                                                               \
    }                                                                                              \
Q_SIGNALS:                                                                                         \
    void name##Changed(Type name);                                                                 \
                                                                                                   \
private:                                                                                           \
    Type _##name = init;

// The change signals an owner has already connected to their appliers.
class QmlAppliers
{
public:
    // Connects signal of owner to apply unless that signal is connected
    // already; the connection ends with owner.
    template <class Signal, class Apply>
    void connectOnce(QObject* owner, Signal signal, Apply apply)
    {
        using Sender = typename QtPrivate::FunctionPointer<Signal>::Object;
        const int index = QMetaMethod::fromSignal(signal).methodIndex();
        if (_connected.contains(index))
            return;
        _connected.insert(index);
        QObject::connect(static_cast<Sender*>(owner), signal, owner, std::move(apply));
    }

    // connectOnce for every signal, then one push.
    template <class Apply, class... Signals>
    void bind(QObject* owner, Apply apply, Signals... changes)
    {
        (connectOnce(owner, changes, apply), ...);
        apply();
    }

private:
    QSet<int> _connected;
};
