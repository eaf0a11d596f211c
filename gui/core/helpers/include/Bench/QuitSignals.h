// Turns SIGINT and SIGTERM into a Qt signal of the GUI thread, so that a
// program ended from a terminal ends the way its own quit does. The handler
// only writes the signal's number to a pipe; a notifier reads it in the
// thread that made the object. One object at a time; the handlers it
// replaced come back when it goes.
#pragma once

#include "Bench/Export.h"

#include "Util/System/FileDescriptor.h"

#include <QObject>

#include <csignal>

namespace Bench
{

class BENCH_CORE_API QuitSignals : public QObject
{
    Q_OBJECT

public:
    // Poco::SystemException when the pipe or a handler cannot be set up, or
    // Poco::IllegalStateException while another object holds the signals.
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    // The first signal that arrived, 0 before any.
    int getReceived() const { return _received; }

signals:
    void received(int signalNumber);

private:
    void onReadable();

    Util::System::FileDescriptor _reader;
    Util::System::FileDescriptor _writer;
    struct sigaction _previousInterrupt = {};
    struct sigaction _previousTerminate = {};
    int _received = 0;
};

} // namespace Bench
