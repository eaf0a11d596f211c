#include "RunnerProcess.h"

#include "Hub/CCodeProtocol.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>
#include <Poco/File.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Hub
{
namespace
{

// Generous: the runner only has to start, even on a loaded machine.
constexpr std::chrono::seconds kStartLimit{20};

// The process groups of the runners alive: killed when the application
// exits, whatever still holds an engine then.
class LiveGroups
{
public:
    static void add(int group)
    {
        static const bool registered = std::atexit(killAll) == 0;
        (void)registered;
        std::lock_guard<std::mutex> lock(mutex());
        groups().insert(group);
    }
    static void remove(int group)
    {
        std::lock_guard<std::mutex> lock(mutex());
        groups().erase(group);
    }
    // Never destroyed: the exit handler runs after static destructors may have.
    static std::mutex& mutex()
    {
        static auto* guard = new std::mutex;
        return *guard;
    }
    // In a forked child, which holds the lock.
    static void forget() { groups().clear(); }

private:
    static void killAll()
    {
        std::lock_guard<std::mutex> lock(mutex());
        for (const int group : groups())
            ::kill(-group, SIGKILL);
    }
    static std::set<int>& groups() // guarded by mutex()
    {
        static auto* alive = new std::set<int>;
        return *alive;
    }
};

// The locks runners are started and ended under, which a fork takes while
// no other thread holds them, so that a child this process forks finds them
// free, whichever thread held one. The child has none of the parent's
// threads nor runners: it makes a launcher of its own (Launcher::instance)
// and kills none of the parent's runners at its exit.
class ForkGuard
{
public:
    // Before the launcher's first use.
    static void install(std::mutex& launcher)
    {
        static const bool installed = [&]
        {
            _launcher.store(&launcher, std::memory_order_release);
            return ::pthread_atfork(&prepare, &parent, &child) == 0;
        }();
        (void)installed;
    }

private:
    static void prepare()
    {
        _launcher.load(std::memory_order_acquire)->lock();
        LiveGroups::mutex().lock();
    }
    static void parent()
    {
        LiveGroups::mutex().unlock();
        _launcher.load(std::memory_order_acquire)->unlock();
    }
    static void child()
    {
        LiveGroups::forget();
        parent();
    }

    // Set on the thread that starts the first runner, read on whichever
    // forks: the C library's own lock over its fork handlers orders the two,
    // which the atomic says where a race detector cannot see that lock.
    static inline std::atomic<std::mutex*> _launcher{nullptr};
};

// Runners are started from one thread that lives as long as the process: a
// runner dies with the thread that started it (its parent-death signal), and
// the threads that use an engine (flow workers) come and go.
class Launcher
{
public:
    static Launcher& instance()
    {
        // Never destroyed: the thread may still wait on it at exit. A child
        // this process forked has none of its threads: it makes its own.
        static std::mutex made; // guards launcher and owner
        static Launcher* launcher = nullptr;
        static pid_t owner = 0;
        ForkGuard::install(made);
        std::lock_guard<std::mutex> lock(made);
        if (!launcher || owner != ::getpid())
        {
            launcher = new Launcher;
            owner = ::getpid();
        }
        return *launcher;
    }

    Poco::ProcessHandle launch(std::function<Poco::ProcessHandle()> start)
    {
        std::packaged_task<Poco::ProcessHandle()> task(std::move(start));
        std::future<Poco::ProcessHandle> result = task.get_future();
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _tasks.push_back(std::move(task));
        }
        _wake.notify_one();
        return result.get();
    }

private:
    Launcher()
    {
        std::thread([this] { run(); }).detach();
    }

    void run()
    {
        for (;;)
        {
            std::packaged_task<Poco::ProcessHandle()> task;
            {
                std::unique_lock<std::mutex> lock(_mutex);
                _wake.wait(lock, [this] { return !_tasks.empty(); });
                task = std::move(_tasks.front());
                _tasks.pop_front();
            }
            task();
        }
    }

    std::mutex _mutex; // guards _tasks
    std::condition_variable _wake;
    std::deque<std::packaged_task<Poco::ProcessHandle()>> _tasks;
};

// Reading what a runner prints stops now and then to look at the deadline.
constexpr std::size_t kOutputReadRound = 1 << 20;

int remainingMs(RunnerProcess::Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - RunnerProcess::Clock::now() + std::chrono::microseconds(999));
    return left.count() > 0 ? static_cast<int>(std::min<long long>(left.count(), 1 << 30)) : 0;
}

void prepare(int fd)
{
    ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Writing to a runner that has gone raises SIGPIPE, which would end the whole
// application: it is blocked on this thread while writing, and a signal this
// write caused is taken back.
class PipeSignalBlock
{
public:
    PipeSignalBlock()
    {
        sigemptyset(&_pipe);
        sigaddset(&_pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        _wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &_pipe, &_previous);
    }
    ~PipeSignalBlock()
    {
        if (_raised && !_wasPending)
        {
            const timespec none{0, 0};
            sigtimedwait(&_pipe, nullptr, &none);
        }
        pthread_sigmask(SIG_SETMASK, &_previous, nullptr);
    }
    void raised() { _raised = true; }

private:
    sigset_t _pipe;
    sigset_t _previous;
    bool _wasPending = false;
    bool _raised = false;
};

// Many times what the watchdog sleeps between reads during a request.
constexpr int kWatchdogWaitMs = 200;

// What RunnerProcess knows of a watchdog that no longer watches, beside what
// it said (CCodeProtocol): it went without a word, or does not read.
constexpr int kWatchdogGone = -1;
constexpr int kWatchdogNotReading = -2;

} // namespace

class RunnerProcess::Watchdog
{
public:
    // Poco::Exception when it cannot be started.
    Watchdog(const std::string& path, int runner)
    {
        const Poco::Process::Args arguments = {"--watch", std::to_string(runner),
                                               std::to_string(::getpid())};
        // A read end of its pipe stays open here (launching closes the one
        // it gives the watchdog), so that a write never raises SIGPIPE, which
        // would have to be blocked around each.
        _spareEnd = ::fcntl(_toWatchdog.readHandle(), F_DUPFD_CLOEXEC, 3);
        if (_spareEnd < 0)
            throw Poco::SystemException("no descriptor for the watchdog's pipe");
        try
        {
            _process = std::make_unique<Poco::ProcessHandle>(Launcher::instance().launch(
                [&] {
                    return Poco::Process::launch(path, arguments, &_toWatchdog, &_fromWatchdog,
                                                 nullptr);
                }));
        }
        catch (...)
        {
            ::close(_spareEnd);
            throw;
        }
        _fromWatchdog.close(Poco::Pipe::CLOSE_WRITE);
        prepare(_toWatchdog.writeHandle());
        prepare(_fromWatchdog.readHandle());
    }

    // Killed rather than left to the pipe's end, so that it ends at once,
    // even when stopped, and kills nothing on its way out.
    ~Watchdog()
    {
        ::kill(_process->id(), SIGKILL);
        try
        {
            _process->wait();
        }
        catch (const Poco::Exception&)
        {
        }
        _toWatchdog.close();
        _fromWatchdog.close();
        ::close(_spareEnd);
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // True once it said it holds the runner; false when it ended without
    // (or had not said so by the deadline).
    bool waitUntilWatching(Clock::time_point deadline)
    {
        for (;;)
        {
            char said = 0;
            const ssize_t count = ::read(_fromWatchdog.readHandle(), &said, 1);
            if (count == 1)
                return said == CCodeProtocol::kWatching;
            if (count == 0)
            {
                // Its pipe closes as it exits: its status comes soon after.
                siginfo_t info{};
                ::waitid(P_PID, static_cast<id_t>(_process->id()), &info, WEXITED | WNOWAIT);
                return false;
            }
            if (errno != EAGAIN && errno != EINTR)
                return false;
            pollfd ready{_fromWatchdog.readHandle(), POLLIN, 0};
            const int left = remainingMs(deadline);
            if (left == 0)
                return false;
            ::poll(&ready, 1, left);
        }
    }

    // False when it does not read: it has gone or is stopped. A message is
    // smaller than what a pipe writes at once, and the watchdog reads often,
    // so a full pipe is waited for only briefly, once.
    bool tell(const CCodeProtocol::WatchNote& note)
    {
        char message[CCodeProtocol::kWatchMessageSize];
        CCodeProtocol::putWatchMessage(note, message);
        for (bool waited = false;;)
        {
            const ssize_t count = ::write(_toWatchdog.writeHandle(), message, sizeof message);
            if (count == static_cast<ssize_t>(sizeof message))
                return true;
            if (count < 0 && errno == EINTR)
                continue;
            if (count >= 0 || errno != EAGAIN || waited || getExitStatus() >= 0)
                return false;
            pollfd ready{_toWatchdog.writeHandle(), POLLOUT, 0};
            ::poll(&ready, 1, kWatchdogWaitMs);
            waited = true;
        }
    }

    // What it said since it said it watches: nothing (0) while it watches,
    // why it ends the runner, or kWatchdogGone once it has gone without
    // saying. One read that finds nothing.
    int getEnding() const
    {
        char why = 0;
        for (;;)
        {
            const ssize_t count = ::read(_fromWatchdog.readHandle(), &why, 1);
            if (count == 1)
                return static_cast<unsigned char>(why);
            if (count < 0 && errno == EINTR)
                continue;
            return count < 0 && errno == EAGAIN ? 0 : kWatchdogGone;
        }
    }

    // -1 while it runs. Left to be reaped, so that its id stays its own.
    int getExitStatus() const
    {
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(_process->id()), &info,
                     WEXITED | WNOHANG | WNOWAIT) != 0 ||
            info.si_pid == 0)
            return -1;
        return info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
    }

    int getProcessId() const { return _process->id(); }
    // Readable once it said why it ends the runner, or has gone.
    int getOutputHandle() const { return _fromWatchdog.readHandle(); }

private:
    Poco::Pipe _toWatchdog;
    Poco::Pipe _fromWatchdog;
    int _spareEnd = -1;
    std::unique_ptr<Poco::ProcessHandle> _process;
};

RunnerProcess::RunnerProcess(const std::string& path, RunnerOutput& printed) : _printed(printed)
{
    const Poco::File file(path);
    if (!file.exists() || !file.canExecute())
        throw Poco::SystemException("Cannot start the C code runner", path + " not found");
    const Poco::Process::Args arguments = {"--parent", std::to_string(::getpid())};
    try
    {
        _process = std::make_unique<Poco::ProcessHandle>(Launcher::instance().launch(
            [&] {
                return Poco::Process::launch(path, arguments, &_toRunner, &_fromRunner, &_output);
            }));
    }
    catch (const Poco::Exception& e)
    {
        throw Poco::SystemException("Cannot start the C code runner", e.displayText());
    }
    // The runner makes itself the leader of this group as it starts.
    LiveGroups::add(_process->id());
    const Clock::time_point started = Clock::now() + kStartLimit;
    try
    {
        _watchdog = std::make_unique<Watchdog>(path, _process->id());
    }
    catch (const Poco::Exception& e)
    {
        Weft::Core::Weft::logger().warning("Cannot start the C code runner's watchdog (" +
                                           e.displayText() + "): " + CCodeProtocol::kUnwatched);
    }
    _toRunner.close(Poco::Pipe::CLOSE_READ);
    _fromRunner.close(Poco::Pipe::CLOSE_WRITE);
    _output.close(Poco::Pipe::CLOSE_WRITE);
    prepare(_toRunner.writeHandle());
    prepare(_fromRunner.readHandle());
    prepare(_output.readHandle());
    _outputOpen = true;
    std::string first;
    try
    {
        first = receive(started);
    }
    catch (const Poco::Exception& e)
    {
        throw Poco::SystemException("Cannot start the C code runner", e.message());
    }
    // Known once, for every runner: whether anything ends it while this
    // process is stopped.
    if (_watchdog && !_watchdog->waitUntilWatching(started))
        dropWatchdog();
    _watching = _watchdog != nullptr;
    std::string refusal = "unexpected first message";
    try
    {
        CCodeProtocol::Reader reader(first);
        if (reader.getType() == CCodeProtocol::Message::Ready)
            return;
        // A runner that cannot confine user code says why and ends.
        if (reader.getType() == CCodeProtocol::Message::Crashed)
            refusal = reader.text();
    }
    catch (const Poco::DataFormatException&)
    {
    }
    end();
    throw Poco::SystemException("Cannot start the C code runner", refusal);
}

RunnerProcess::~RunnerProcess()
{
    end();
}

int RunnerProcess::getProcessId() const
{
    return _process ? _process->id() : 0;
}

void RunnerProcess::end()
{
    if (!_process)
        return;
    const int id = _process->id();
    // The group while its leader is unreaped, so that its id cannot have
    // been taken by another; the runner itself in case it had not made the
    // group yet.
    ::kill(-id, SIGKILL);
    ::kill(id, SIGKILL);
    _watchdog.reset();
    _watching = false;
    _watchdogEnding = 0;
    _inRequest = false;
    try
    {
        _process->wait();
    }
    catch (const Poco::Exception&)
    {
        // Already reaped: nothing is left to collect.
    }
    LiveGroups::remove(id);
    _process.reset();
    // What the runner printed last is still in the pipe.
    if (_outputOpen)
        readOutput();
    _printed.finish(Clock::now());
    _outputOpen = false;
    _toRunner.close();
    _fromRunner.close();
    _output.close();
    _buffer.clear();
}

bool RunnerProcess::waitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;)
    {
        const int left = remainingMs(deadline);
        if (left == 0)
            return false;
        // The watchdog is looked at while waiting, at no cost of its own.
        const int watchdog = isWatched() ? _watchdog->getOutputHandle() : -1;
        pollfd ready[3] = {{fd, events, 0},
                           {_outputOpen ? _output.readHandle() : -1, POLLIN, 0},
                           {watchdog, POLLIN, 0}};
        const int count = ::poll(ready, 3, left);
        if (count < 0 && errno != EINTR)
            return true; // the read or write that follows says what is wrong
        if (count >= 0)
            _watchdogLooked = true;
        if (count > 0 && ready[2].revents != 0)
            lookAtWatchdog();
        if (count > 0 && ready[1].revents != 0)
            readOutput();
        if (count > 0 && ready[0].revents != 0)
            return true;
    }
}

void RunnerProcess::readOutput()
{
    char chunk[65536];
    for (std::size_t done = 0; done < kOutputReadRound;)
    {
        const ssize_t count = ::read(_output.readHandle(), chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return;
        if (count == 0)
        {
            // Every writer has gone.
            _outputOpen = false;
            return;
        }
        _printed.take(chunk, static_cast<std::size_t>(count), Clock::now());
        done += static_cast<std::size_t>(count);
    }
}

void RunnerProcess::fail(const std::string& reason)
{
    // A runner its watchdog ended says so rather than that it ended.
    lookAtWatchdog();
    const std::string ending = describeWatchdogEnding();
    end();
    throw Poco::RuntimeException(ending.empty() ? reason : ending);
}

void RunnerProcess::timeOut()
{
    end();
    throw Poco::TimeoutException("The C code runner did not answer in time");
}

bool RunnerProcess::hasLeftOverThreads() const
{
    if (!_process)
        return false;
    // Between requests the runner's own code runs on its first thread alone.
    std::ifstream status("/proc/" + std::to_string(_process->id()) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0)
            return std::strtol(line.c_str() + 8, nullptr, 10) > 1;
    return false;
}

int RunnerProcess::getWatchdogProcessId() const
{
    return _watchdog ? _watchdog->getProcessId() : 0;
}

void RunnerProcess::tellWatchdog(CCodeProtocol::WatchMessage kind, std::uint32_t limitMs)
{
    if (isWatched() && !_watchdog->tell({kind, CCodeProtocol::monotonicNs(), limitMs}))
        _watchdogEnding = kWatchdogNotReading;
}

void RunnerProcess::lookAtWatchdog()
{
    if (isWatched())
        _watchdogEnding = _watchdog->getEnding();
}

void RunnerProcess::dropWatchdog()
{
    const int status = _watchdog->getExitStatus();
    const char* what = status == CCodeProtocol::kCannotWatch
                           ? "cannot watch the runner (the kernel gives no process descriptor)"
                       : status >= 0 ? "has ended"
                                     : "does not answer";
    Weft::Core::Weft::logger().warning(std::string("The C code runner's watchdog ") + what + ": " +
                                       CCodeProtocol::kUnwatched);
    _watchdog.reset();
}

std::string RunnerProcess::describeWatchdogEnding() const
{
    if (!_process || !_watching || _watchdogEnding == 0 ||
        _watchdogEnding == CCodeProtocol::kRunnerEnded)
        return std::string();
    const std::string runner = "The C code runner " + std::to_string(_process->id());
    switch (_watchdogEnding)
    {
    case CCodeProtocol::kEndedBetweenRequests:
        return runner + " was ended by its watchdog: it used the processor between requests (a "
                        "thread of user C's left running)";
    case CCodeProtocol::kEndedPastLimit:
        return runner +
               " was ended by its watchdog: it used the processor past its request's time limit";
    case CCodeProtocol::kCannotGoOn:
        return runner +
               " was ended by its watchdog, which could not read what it asks of the processor";
    case kWatchdogNotReading:
        return runner + " is ended: its watchdog does not read what it is told";
    default:
    {
        const int status = _watchdog->getExitStatus();
        return runner + " is ended: its watchdog " +
               (status > 128 ? "was killed (signal " + std::to_string(status - 128) + ")"
                             : std::string("has ended"));
    }
    }
}

bool RunnerProcess::endIfWatchdogGone()
{
    if (!_process)
        return false;
    lookAtWatchdog();
    if (_watchdogEnding == 0)
        return false;
    const std::string ending = describeWatchdogEnding();
    if (!ending.empty())
        Weft::Core::Weft::logger().warning(ending);
    end();
    return true;
}

void RunnerProcess::send(const std::string& frame, Clock::time_point deadline)
{
    if (!_process)
        throw Poco::RuntimeException("The C code runner has ended");
    // The runner's own deadline runs from each request it reads to its
    // answer: the watchdog's as well.
    if (CCodeProtocol::isRequest(CCodeProtocol::Reader(frame).getType()))
    {
        tellWatchdog(CCodeProtocol::WatchMessage::Request, CCodeProtocol::getTimeLimitMs(frame));
        _inRequest = true;
        _watchdogLooked = false;
    }
    const int fd = _toRunner.writeHandle();
    PipeSignalBlock block;
    std::size_t done = 0;
    while (done < frame.size())
    {
        const ssize_t count = ::write(fd, frame.data() + done, frame.size() - done);
        if (count > 0)
        {
            done += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno == EAGAIN)
        {
            if (!waitFor(fd, POLLOUT, deadline))
                timeOut();
            continue;
        }
        if (count < 0 && errno == EPIPE)
            block.raised();
        fail("The C code runner ended unexpectedly");
    }
}

std::string RunnerProcess::receive(Clock::time_point deadline)
{
    if (!_process)
        throw Poco::RuntimeException("The C code runner has ended");
    const int fd = _fromRunner.readHandle();
    std::string frame;
    char chunk[65536];
    for (;;)
    {
        try
        {
            if (CCodeProtocol::takeFrame(_buffer, frame))
            {
                const bool answered = _inRequest && CCodeProtocol::endsRequest(
                                                        CCodeProtocol::Reader(frame).getType());
                if (answered)
                {
                    _inRequest = false;
                    tellWatchdog(CCodeProtocol::WatchMessage::Answered, 0);
                }
                // What the runner printed before it answered is in the pipe
                // by now: logged before the answer is acted on.
                if (_outputOpen)
                    readOutput();
                // Each request looks at the watchdog once, most while they
                // wait: a runner whose watchdog has gone is not used again.
                if (answered && !_watchdogLooked)
                    lookAtWatchdog();
                if (answered && _watchdogEnding != 0)
                    endIfWatchdogGone();
                return frame;
            }
        }
        catch (const Poco::DataFormatException& e)
        {
            fail(e.message());
        }
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count > 0)
        {
            _buffer.append(chunk, static_cast<std::size_t>(count));
            continue;
        }
        // Past the deadline, a runner that has gone ended itself for it.
        if (count == 0 && Clock::now() >= deadline)
            timeOut();
        if (count == 0)
            fail("The C code runner ended unexpectedly");
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            fail("The C code runner ended unexpectedly");
        if (!waitFor(fd, POLLIN, deadline))
            timeOut();
    }
}

} // namespace Hub
