/*
 * Starts detached processes through a replaceable starter. Callers go through current(), which
 * returns the installed starter or else a default one that uses QProcess; ScopedProcessStarter
 * installs another for as long as it lives.
 */
#include "Bench/ProcessStarter.h"
#include "Bench/DialogPresenter.h"

#include <QCoreApplication>
#include <QProcess>

namespace Bench
{

ProcessStarter::~ProcessStarter() = default;

bool ProcessStarter::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

// Returned by reference, so that ScopedProcessStarter can write the pointer as well as read it.
ProcessStarter*& ProcessStarter::installed()
{
    static ProcessStarter* starter = nullptr;
    return starter;
}

ProcessStarter& ProcessStarter::current()
{
    static ProcessStarter detached;
    ProcessStarter* starter = installed();
    return starter ? *starter : detached;
}

// True means that the process was started, not that its window is up. On failure the user has
// already been told when this returns.
bool ProcessStarter::startNewInstance(QWidget* parent)
{
    if (current().startDetached(QCoreApplication::applicationFilePath(), {"--ignore-autosave"}))
        return true;
    DialogPresenter::warning(
        parent, QObject::tr("Cannot open a new instance"),
        QObject::tr("An error occurred when trying to open another Quillbench instance.Check that "
                    "no processes are interfering with Quillbench, if the problem persists your "
                    "installation may have been corrupted."));
    return false;
}

// The starter is not owned and has to outlive this scope. Nested scopes must end in reverse order.
ScopedProcessStarter::ScopedProcessStarter(ProcessStarter& starter)
    : _previous(ProcessStarter::installed())
{
    ProcessStarter::installed() = &starter;
}

ScopedProcessStarter::~ScopedProcessStarter()
{
    ProcessStarter::installed() = _previous;
}

} // namespace Bench
