// The state of the main window that its QML description binds to: the
// property convention the window and its state objects share, and the three
// state objects (what the selection allows, what it holds, which view is
// edited). The selection code keeps them up to date. GUI thread only.
#pragma once

#include "Bench/Export.h"
#include "QmlWidgetsAndLayouts/QmlProperty.h"

#include <QObject>

// A property that QML only reads: get_<name>, update_<name> and the signal
// <name>Changed(value). The updater stores and signals only a real change
// and tells whether there was one.
#define BENCH_READ_PROPERTY(Type, name, init)                                                      \
    Q_PROPERTY(Type name READ get_##name NOTIFY name##Changed)                                     \
public:                                                                                            \
    Type get_##name() const                                                                        \
    {                                                                                              \
        return _##name;                                                                            \
    }                                                                                              \
    bool update_##name(Type const& value)                                                          \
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

// A property that QML may also write: set_<name> is a public slot, as for
// the QML elements.
#define BENCH_WRITE_PROPERTY(Type, name, init) QB_QML_PROPERTY(Type, name, init)

namespace Bench
{

// What the edit commands may do with the current selection.
class BENCH_CORE_API SelectionFlags : public QObject
{
    Q_OBJECT
    BENCH_READ_PROPERTY(bool, deletable, false)
    BENCH_READ_PROPERTY(bool, inputPinAdjustable, false)
    BENCH_READ_PROPERTY(bool, outputPinAdjustable, false)
    BENCH_READ_PROPERTY(bool, renamable, false)
    BENCH_READ_PROPERTY(bool, copyable, false)
    BENCH_READ_PROPERTY(bool, groupable, false)
    BENCH_READ_PROPERTY(bool, ungroupable, false)
    BENCH_READ_PROPERTY(bool, editable, false)
    BENCH_READ_PROPERTY(bool, sharable, false)
    BENCH_READ_PROPERTY(bool, exportable, false)

public:
    explicit SelectionFlags(QObject* parent) : QObject(parent) {}
};

// How many elements of each kind the selection holds.
class BENCH_CORE_API SelectedItems : public QObject
{
    Q_OBJECT
    BENCH_READ_PROPERTY(int, count, 0)
    BENCH_READ_PROPERTY(int, blocks, 0)
    BENCH_READ_PROPERTY(int, panels, 0)
    BENCH_READ_PROPERTY(int, groups, 0)
    BENCH_READ_PROPERTY(int, embeddableGroups, 0)
    BENCH_READ_PROPERTY(int, links, 0)
    BENCH_READ_PROPERTY(int, datapins, 0)
    BENCH_READ_PROPERTY(int, sharedpins, 0)
    BENCH_READ_PROPERTY(int, exportedpins, 0)

public:
    explicit SelectedItems(QObject* parent) : QObject(parent) {}
};

// Which kind of scene the central view edits.
class BENCH_CORE_API EditingView : public QObject
{
    Q_OBJECT

public:
    enum Mode
    {
        ProjectView = 0,
        GroupView = 1,
        SlideView = 2
    };
    Q_ENUM(Mode)

private:
    BENCH_READ_PROPERTY(int, mode, ProjectView)
    BENCH_READ_PROPERTY(bool, zoomable, true)
    BENCH_READ_PROPERTY(bool, closable, false)

public:
    explicit EditingView(QObject* parent) : QObject(parent) {}
};

} // namespace Bench
