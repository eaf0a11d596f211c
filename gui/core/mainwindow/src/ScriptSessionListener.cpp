/*
 * Reports script errors and breakpoints to the user and keeps the undo engine locked while scripts
 * run. Session errors and breakpoints share one modal dialog, whereas an engine error, which comes
 * without a session, gets a plain message box. Start and finish calls must come in pairs, since a
 * counter decides when the lock is set and released.
 */
#include "Bench/ScriptSessionListener.h"
#include "Bench/DialogPresenter.h"
#include "Bench/ScriptErrorDialog.h"
#include "Bench/UndoEngine.h"

#include "Util/Scripting/ScriptError.h"
#include "Util/Scripting/ScriptSession.h"

#include <QWidget>

namespace Bench
{

namespace
{

// Blocks until the dialog is closed and returns true only for Continue. The title set here
// replaces the dialog's default one and so also heads the text it copies.
bool showScriptError(const QString& title, const Util::Scripting::ScriptError& error,
                     const Util::Scripting::ScriptSession& session, bool withContinue)
{
    ScriptErrorDialog dialog;
    dialog.setWindowTitle(title + QString::fromStdString(session.scopeName()));
    dialog.setMessage(QObject::tr("Runtime error occurred while executing script!\n") +
                      QString::fromStdString(error._message));
    dialog.setCallStack(QString::fromStdString(error._language), error._traces);
    dialog.setContinueButton(withContinue);
    return DialogPresenter::current().exec(dialog) == QDialog::Accepted;
}

void lockUndo(bool locked)
{
    // Without an undo engine there is nothing to lock, and the call does nothing.
    if (UndoEngine* engine = UndoEngine::instancePtr())
        engine->setLocked(locked);
}

} // namespace

ScriptSessionListener::ScriptSessionListener(QWidget* window) : _window(window) {}

void ScriptSessionListener::onScriptSessionError(const Util::Scripting::ScriptError& error,
                                                 const Util::Scripting::ScriptSession& session)
{
    // Continue is hidden, so the result carries no choice and is dropped.
    showScriptError(QObject::tr("Script execution error: "), error, session, false);
}

bool ScriptSessionListener::onScriptSessionBreakpoint(const Util::Scripting::ScriptError& error,
                                                      const Util::Scripting::ScriptSession& session)
{
    return showScriptError(QObject::tr("Script breakpoint: "), error, session, true);
}

void ScriptSessionListener::onScriptSessionStarted(const Util::Scripting::ScriptSession&)
{
    // Only the first of several overlapping sessions locks. Two starts and two finishes take the
    // counter through 1, 2, 1, 0: it locks at the first 1 and unlocks at 0.
    if (++_runningScripts == 1)
        lockUndo(true);
}

void ScriptSessionListener::onScriptSessionFinished(const Util::Scripting::ScriptSession&)
{
    // The test for a positive count keeps a finish without a start from taking the counter below
    // zero, which would make later starts miss the value 1.
    if (_runningScripts > 0 && --_runningScripts == 0)
        lockUndo(false);
}

void ScriptSessionListener::onScriptEngineError(const std::string& language,
                                                const std::string& message)
{
    QWidget* parent = _window && _window->isVisible() ? _window : nullptr;
    DialogPresenter::showPlainMessage(QMessageBox::Warning, parent,
                                      QObject::tr("Running ") + QString::fromStdString(language) +
                                          QObject::tr(" script"),
                                      QString::fromStdString(message));
}

} // namespace Bench
