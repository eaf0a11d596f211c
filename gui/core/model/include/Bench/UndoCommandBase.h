// The base of the undo engine's commands. A command is pushed after its
// change has already happened, so the stack's first redo does nothing; undo
// and redo run with the undo engine locked so that the changes they make are
// not recorded again. A command that fails once (its element is gone) stays
// on the stack and does nothing from then on. Commands hold descriptors,
// names and values, never element pointers. GUI thread only.
#pragma once

#include "Bench/ElementDescriptor.h"

#include <QUndoCommand>

namespace Bench
{

class BENCH_CORE_API UndoCommandBase : public QUndoCommand
{
public:
    UndoCommandBase() = default;

    void undo() override;
    void redo() override;

    bool isUndone() const { return _undone; }
    bool isFailed() const { return _failed; }

protected:
    virtual void doUndo() = 0;
    virtual void doRedo() = 0;

    // The text, unless a macro of the undo engine is open: then the macro's
    // text stands for all its commands.
    void setCommandText(const QString& text);

    // The element the descriptor names now, as a T; raises when it is gone
    // or of another kind.
    static ElementBase& resolveElement(const ElementDescriptor& descriptor);
    template <class T> static T& resolve(const ElementDescriptor& descriptor)
    {
        T* typed = dynamic_cast<T*>(&resolveElement(descriptor));
        if (!typed)
            throwWrongKind(descriptor);
        return *typed;
    }

private:
    [[noreturn]] static void throwWrongKind(const ElementDescriptor& descriptor);
    // Runs one direction with the engine locked; an exception marks the command failed.
    void run(void (UndoCommandBase::*direction)());

    bool _undone = false;
    bool _failed = false;
};

// A command whose undo and redo are one exchange of stored and current state.
class BENCH_CORE_API SwapCommandBase : public UndoCommandBase
{
protected:
    virtual void swap() = 0;

    void doUndo() override { swap(); }
    void doRedo() override { swap(); }
};

// Brackets a macro's commands as one batch for the element observers.
class BENCH_CORE_API BeginBatchCommand : public UndoCommandBase
{
public:
    BeginBatchCommand();

protected:
    void doUndo() override;
    void doRedo() override;
};

class BENCH_CORE_API EndBatchCommand : public UndoCommandBase
{
public:
    EndBatchCommand();

protected:
    void doUndo() override;
    void doRedo() override;
};

} // namespace Bench
