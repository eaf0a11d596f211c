/*
 * Turns SIGINT and SIGTERM into a Qt signal through a pipe: the handler writes the signal number
 * as one byte, and a socket notifier wakes the event loop, where the bytes are read and emitted.
 * One object at a time holds the signals, claimed through the atomic writer descriptor. The
 * destructor puts the previous handlers back before it gives up that claim.
 */
#include "Bench/QuitSignals.h"

#include <Poco/Exception.h>

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Bench
{

namespace
{

// The write end of the pipe of the object that holds the signals, -1 when none does.
std::atomic<int> quitSignalsWriter{-1};

void onQuitSignal(int signalNumber)
{
    // write may change errno, and the interrupted code may be just about to read it.
    const int savedErrno = errno;
    const int fd = quitSignalsWriter.load();
    if (fd >= 0)
    {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        // A full pipe already holds a wake-up: losing this byte loses nothing.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

void setQuitHandler(int signalNumber, struct sigaction& previous)
{
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(signalNumber, &action, &previous) != 0)
        throw Poco::SystemException("Cannot handle signal " + std::to_string(signalNumber),
                                    std::strerror(errno));
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    int ends[2];
    // Both ends are non-blocking: the handler must not stall on a full pipe, and the read loop in
    // onReadable must end when the pipe is empty.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        throw Poco::SystemException("Cannot make the pipe for quit signals", std::strerror(errno));
    _reader.reset(ends[0]);
    _writer.reset(ends[1]);
    int none = -1;
    // Succeeds only while the stored descriptor is -1, so a second object throws here before it
    // touches the handlers.
    if (!quitSignalsWriter.compare_exchange_strong(none, _writer.get()))
        throw Poco::IllegalStateException("The quit signals are already handled");
    try
    {
        setQuitHandler(SIGINT, _previousInterrupt);
        try
        {
            setQuitHandler(SIGTERM, _previousTerminate);
        }
        catch (...)
        {
            ::sigaction(SIGINT, &_previousInterrupt, nullptr);
            throw;
        }
    }
    catch (...)
    {
        quitSignalsWriter.store(-1);
        throw;
    }
    // A child, which the object's end takes with it.
    auto* notifier = new QSocketNotifier(_reader.get(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &QuitSignals::onReadable);
}

QuitSignals::~QuitSignals()
{
    ::sigaction(SIGTERM, &_previousTerminate, nullptr);
    ::sigaction(SIGINT, &_previousInterrupt, nullptr);
    quitSignalsWriter.store(-1);
}

void QuitSignals::onReadable()
{
    unsigned char bytes[16];
    ssize_t count = 0;
    while ((count = ::read(_reader.get(), bytes, sizeof(bytes))) > 0)
        for (ssize_t i = 0; i < count; ++i)
        {
            // Only the first signal is kept here; later ones are still emitted.
            if (_received == 0)
                _received = bytes[i];
            emit received(bytes[i]);
        }
}

} // namespace Bench
