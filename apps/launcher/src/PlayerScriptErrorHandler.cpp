/*
 * Turns script failures into a log entry and a warning box. The constructor registers the object
 * as the script engine's listener. A session error is first appended to error.log in the project's
 * folder and then handed to show(), while an engine error goes to show() without being logged.
 * show() opens the box at once or, while ProjectTrust reports changed code, keeps the text in
 * _held until releaseHeldFailures() takes the list.
 */
#include "Bench/PlayerScriptErrorHandler.h"

#include "Bench/DialogPresenter.h"
#include "Bench/Project.h"
#include "Bench/ProjectTrust.h"

#include "Util/Scripting/ScriptEngine.h"
#include "Util/Scripting/ScriptError.h"
#include "Util/Scripting/ScriptSession.h"
#include "Util/System/CodeTrust.h"

#include <Poco/DateTime.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/Exception.h>
#include <Poco/Path.h>

#include <QMessageBox>

#include <fstream>
#include <sstream>
#include <utility>

namespace Bench
{
namespace
{

// A trace comes out as "[0] main.lua:run:12"; an empty file name or a line number of 0 or less
// drops that part with its colon, leaving "[0] run". Poco::DateTime() is the current time in UTC,
// so the logged date is not local time.
std::string logEntry(const Util::Scripting::ScriptError& error,
                     const Util::Scripting::ScriptSession& session)
{
    std::ostringstream entry;
    entry << "---\n"
          << "scope: " << session.scopeName() << "\n"
          << "message: " << error._message << "\n"
          << "language:" << error._language << "\n"
          << "date: " << Poco::DateTimeFormatter::format(Poco::DateTime(), "%Y/%m/%d %H:%M:%S")
          << "\n";
    for (std::size_t i = 0; i < error._traces.size(); ++i)
    {
        const Util::Scripting::ScriptTrace& trace = error._traces[i];
        entry << "[" << i << "] ";
        if (!trace._file.empty())
            entry << trace._file << ":";
        entry << trace._function;
        if (trace._line > 0)
            entry << ":" << trace._line;
        entry << "\n";
    }
    return entry.str();
}

void appendToLog(const QString& path, const std::string& entry)
{
    std::ofstream log(path.toStdString(), std::ios::out | std::ios::app | std::ios::binary);
    if (!log)
        throw Poco::OpenFileException(path.toStdString());
    log << entry;
    // Forces the buffered bytes out while a failure can still be tested; one met later by the
    // stream's destructor would go unnoticed.
    log.flush();
    if (!log)
        throw Poco::WriteFileException(path.toStdString());
}

void showRuntimeError(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, "Runtime error", text, QMessageBox::Ok);
    DialogPresenter::current().exec(box);
}

} // namespace

PlayerScriptErrorHandler::PlayerScriptErrorHandler()
{
    Util::Scripting::ScriptEngine::setListener(this);
}

PlayerScriptErrorHandler::~PlayerScriptErrorHandler()
{
    // The engine was given a plain pointer to this object, so it has to be withdrawn before the
    // object is gone.
    Util::Scripting::ScriptEngine::setListener(nullptr);
}

QString PlayerScriptErrorHandler::logFilePath()
{
    Poco::Path path(Project::instance().getDirPath().toStdString());
    // Marks the last component as a folder, so that "/work/demo" gives "/work/demo/error.log";
    // otherwise setFileName would replace "demo" and give "/work/error.log".
    path.makeDirectory();
    path.setFileName("error.log");
    return QString::fromStdString(path.toString());
}

void PlayerScriptErrorHandler::show(const QString& text)
{
    if (!ProjectTrust::changedCode().isEmpty())
        _held.append(text);
    else
        showRuntimeError(text);
}

void PlayerScriptErrorHandler::releaseHeldFailures()
{
    // Taken first: a box's own event loop may release again.
    const QStringList held = std::exchange(_held, {});
    // The texts taken above are dropped on this path, since _held is already empty.
    if (Util::System::CodeTrust::isTrusted())
        return;
    for (const QString& text : held)
        showRuntimeError(text);
}

void PlayerScriptErrorHandler::onScriptSessionError(const Util::Scripting::ScriptError& error,
                                                    const Util::Scripting::ScriptSession& session)
{
    QString text =
        "An error has occurred during script execution:\n" + QString::fromStdString(error._message);
    try
    {
        const QString path = logFilePath();
        // Logged at once, even if the box is held back. The path joins the text only after the
        // write succeeded, so the box names no file that could not be written.
        appendToLog(path, logEntry(error, session));
        text += "\n\nIf you need support, contact Quillbench team and attach this file:\n" + path;
    }
    catch (...)
    {
        // Without a log the box still tells what failed.
    }
    show(text);
}

bool PlayerScriptErrorHandler::onScriptSessionBreakpoint(const Util::Scripting::ScriptError&,
                                                         const Util::Scripting::ScriptSession&)
{
    return true;
}

void PlayerScriptErrorHandler::onScriptSessionStarted(const Util::Scripting::ScriptSession&) {}

void PlayerScriptErrorHandler::onScriptSessionFinished(const Util::Scripting::ScriptSession&) {}

void PlayerScriptErrorHandler::onScriptEngineError(const std::string&, const std::string& message)
{
    show(QString::fromStdString(message));
}

} // namespace Bench
