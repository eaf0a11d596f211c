// Turns the element events of the whole project into undo commands on the
// main window's undo stack. Editing code only brackets its work: macros
// group the commands of one user action under one text, batches tell the
// observers that a run of changes belongs together, and move and resize
// gestures record only the first change of each element. While locked (and
// while a command runs) events are ignored. GUI thread only; locks nothing.
#pragma once

#include "Bench/ElementObserver.h"
#include "Bench/ElementObserverHandler.h"

#include "Util/System/Singleton.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <string>

class QUndoCommand;
class QUndoStack;

namespace Bench
{

class BENCH_CORE_API UndoEngine;
class ElementBase;
class PanelElement;
class Project;

} // namespace Bench

// The one instance pointer lives in BenchCore.
extern template class Util::System::Singleton<Bench::UndoEngine>;

namespace Bench
{

class BENCH_CORE_API UndoEngine : public Util::System::Singleton<UndoEngine>, public ElementObserver
{
public:
    // Opens a macro on the undo engine, when there is one, and closes it when
    // the scope ends, also by an exception.
    class BENCH_CORE_API ScopedMacro
    {
    public:
        ScopedMacro(const QString& text, bool batch);
        ~ScopedMacro() noexcept(false);
        ScopedMacro(const ScopedMacro&) = delete;
        ScopedMacro& operator=(const ScopedMacro&) = delete;

    private:
        bool _opened = false;
    };

    // Locks the undo engine, when there is one, inside one batch; the lock
    // flag as it was and the batch's end come back when the scope ends, also
    // by an exception. Element events meanwhile leave no undo command.
    class BENCH_CORE_API ScopedLocker
    {
    public:
        ScopedLocker();
        ~ScopedLocker();
        ScopedLocker(const ScopedLocker&) = delete;
        ScopedLocker& operator=(const ScopedLocker&) = delete;

    private:
        UndoEngine* _engine; // the one at construction; null when none
        bool _wasLocked = false;
    };

    // The stack is not owned and must outlive the engine.
    UndoEngine(Project* project, QUndoStack& stack);
    ~UndoEngine() override;
    UndoEngine(const UndoEngine&) = delete;
    UndoEngine& operator=(const UndoEngine&) = delete;

    Project* getProject() const { return _project; }
    QUndoStack& getStack() const { return *_stack; }

    void setLocked(bool locked) { _locked = locked; }
    bool isLocked() const { return _locked; }

    // Empties the gesture sets and the stack, which is clean again; depths,
    // flags and lock stay.
    void reset();

    // Only the outermost pair sends the batch events through the project.
    void beginBatch();
    void endBatch();

    // Ends a running gesture first. Only the outermost macro carries its text;
    // with batch set it also opens a batch, recorded on the stack.
    void beginMacro(const QString& text, bool batch);
    void endMacro();
    int getPendingMacroCount() const { return _macroDepth; }

    // Nothing while a gesture runs or a macro is open. With openMacro the
    // gesture's moves become one "Move items" macro.
    void beginMove(bool openMacro);
    void endMove();
    void beginResize(PanelElement* panel);
    void endResize() { endMove(); }

protected:
    void elementEvent(const ElementEvent& event) override;

    void beginDestroy(ElementBase* element);
    void endDestroy(ElementBase* element);
    // One property command per value, last first, so undo sets them in order.
    void storeProperties(ElementBase* element, const QList<QPair<QString, std::string>>& values);

private:
    void push(QUndoCommand* command);
    void recordCreate(ElementBase* element);
    void recordChange(const ElementEvent& event);
    void recordDestroy(ElementBase* element);
    void openMacro(const QString& text);
    void rememberState(ElementBase* element);
    void recordExportLink(ElementBase* link, bool attach);
    void recordSharedPin(ElementBase* pin, bool share);

    // Elements the create and destroy commands handle.
    static bool isCreatable(const ElementBase* element);

    Project* _project;                   // not owned
    QUndoStack* _stack;                  // not owned
    QSet<ElementBase*> _movedElements;   // moves already recorded in this gesture
    QSet<ElementBase*> _resizedElements; // resizes already recorded in this gesture
    ElementBase* _destroyingElement;     // opened the current destroy macro; not owned
    bool _gestureMacroOpen;
    bool _gestureActive;
    bool _locked;
    int _macroDepth;
    int _batchDepth;
    // Whether the outermost macro opened a batch of its own: only that batch
    // is closed with the macro, never one the caller opened around it.
    bool _macroBatch;
    // What an element being destroyed had while it was still complete and
    // listed: at its Destroy event its property children are gone and it has
    // left its container's order.
    struct DestroyedState
    {
        QList<QPair<QString, std::string>> values;
        int index = -1;
        bool hasIndex = false;
    };
    QHash<const ElementBase*, DestroyedState> _destroyed;
    ElementObserverHandler _projectHandler;
};

} // namespace Bench
