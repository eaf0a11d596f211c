// Starts programs detached from this process. The current starter is
// replaceable, so that tests see what would be started without starting it.
// GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace Bench
{

class BENCH_CORE_API ProcessStarter
{
public:
    ProcessStarter() = default;
    ProcessStarter(const ProcessStarter&) = delete;
    ProcessStarter& operator=(const ProcessStarter&) = delete;
    virtual ~ProcessStarter();

    // The program with its own argument list, never through a shell; false
    // when it could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments);

    static ProcessStarter& current();

    // Another instance of this program, told to leave the autosaves alone;
    // a warning box when it cannot be started.
    static bool startNewInstance(QWidget* parent);

private:
    friend class ScopedProcessStarter;
    static ProcessStarter*& installed();
};

// Puts a starter in place for its lifetime; the one before comes back after.
class BENCH_CORE_API ScopedProcessStarter
{
public:
    explicit ScopedProcessStarter(ProcessStarter& starter);
    ScopedProcessStarter(const ScopedProcessStarter&) = delete;
    ScopedProcessStarter& operator=(const ScopedProcessStarter&) = delete;
    ~ScopedProcessStarter();

private:
    ProcessStarter* _previous;
};

} // namespace Bench
