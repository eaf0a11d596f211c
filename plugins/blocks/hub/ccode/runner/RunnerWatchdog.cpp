#include "RunnerWatchdog.h"

#include "Hub/CCodeProtocol.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <numeric>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace Hub
{
namespace RunnerWatchdog
{
namespace
{

// While a request runs, what the engine sends is read at least this often,
// so that its pipe (64 KiB) never fills: the fastest calls send some 20
// bytes each 20 microseconds.
constexpr std::uint64_t kReadPeriodMs = 20;
// How often the runner's processor time is read, and how many readings make
// the second its budget holds for.
constexpr std::uint64_t kSamplePeriodMs = 100;
constexpr std::size_t kSamplesInBudget = 1000 / kSamplePeriodMs;

// What the runner's threads asked of the processor since the last reading,
// in milliseconds: the time they ran and the time they waited, ready, for a
// processor, which a spinning thread goes on asking however little it gets
// on a loaded machine. Read from what the kernel says of each thread
// (/proc/<runner>/task/<thread>/schedstat); where it keeps no such figures,
// the processor time the whole runner used (/proc/<runner>/stat). Its id is
// the runner's as long as the engine has not reaped it, which it does only
// after this watchdog.
class ProcessorDemand
{
public:
    explicit ProcessorDemand(pid_t runner)
        : _folder("/proc/" + std::to_string(runner)),
          _ticksPerSecond(std::max(1L, ::sysconf(_SC_CLK_TCK)))
    {
        _perThread = readThreads(_threads);
        if (!_perThread && !readUsed(_used))
            _folder.clear();
    }

    bool isMeasured() const { return !_folder.empty(); }

    // False once the runner has gone.
    bool read(std::uint64_t& ms)
    {
        if (!_perThread)
        {
            std::uint64_t used = 0;
            if (!readUsed(used))
                return false;
            ms = used - std::min(used, _used);
            _used = used;
            return true;
        }
        std::map<std::string, std::uint64_t> threads;
        if (!readThreads(threads) || threads.empty())
            return false;
        std::uint64_t asked = 0;
        for (const auto& [thread, ns] : threads)
        {
            const auto before = _threads.find(thread);
            const std::uint64_t earlier = before == _threads.end() ? 0 : before->second;
            asked += ns - std::min(ns, earlier);
        }
        _threads = std::move(threads);
        ms = asked / 1000000;
        return true;
    }

private:
    // Each thread's running and waiting time, in nanoseconds.
    bool readThreads(std::map<std::string, std::uint64_t>& threads) const
    {
        DIR* folder = ::opendir((_folder + "/task").c_str());
        if (!folder)
            return false;
        bool read = true;
        while (const dirent* entry = ::readdir(folder))
        {
            if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
                continue;
            char text[128];
            const int fd = ::open((_folder + "/task/" + entry->d_name + "/schedstat").c_str(),
                                  O_RDONLY | O_CLOEXEC);
            const ssize_t size = fd < 0 ? -1 : ::read(fd, text, sizeof text - 1);
            if (fd >= 0)
                ::close(fd);
            if (size <= 0)
            {
                // A thread that ended meanwhile; without the file at all,
                // the kernel keeps no such figures.
                read = read && fd >= 0;
                continue;
            }
            text[size] = '\0';
            char* end = nullptr;
            const unsigned long long ran = std::strtoull(text, &end, 10);
            const unsigned long long waited = std::strtoull(end, nullptr, 10);
            threads[entry->d_name] = ran + waited;
        }
        ::closedir(folder);
        return read;
    }

    // The processor time of all the runner's threads together, in ms.
    bool readUsed(std::uint64_t& ms) const
    {
        char text[1024];
        const int fd = ::open((_folder + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t size = fd < 0 ? -1 : ::read(fd, text, sizeof text - 1);
        if (fd >= 0)
            ::close(fd);
        if (size <= 0)
            return false;
        text[size] = '\0';
        // After the name, which may hold anything, its state is the third
        // field and the user and system times the 14th and 15th.
        const char* field = std::strrchr(text, ')');
        for (int index = 2; field && index < 14; ++index)
            field = std::strchr(field + 1, ' ');
        if (!field)
            return false;
        char* end = nullptr;
        const unsigned long long user = std::strtoull(field + 1, &end, 10);
        const unsigned long long system = std::strtoull(end, nullptr, 10);
        ms = (user + system) * 1000 / static_cast<unsigned long long>(_ticksPerSecond);
        return true;
    }

    std::string _folder;
    long _ticksPerSecond;
    bool _perThread = false;
    std::map<std::string, std::uint64_t> _threads;
    std::uint64_t _used = 0;
};

} // namespace

int watch(pid_t runner, pid_t parent)
{
    // Not stopped with the application's job, nor ended with it by a signal
    // from its terminal.
    ::setsid();
    // A process descriptor, so that no signal reaches a process that took
    // the runner's id. The engine reaps the runner only once it reaped this
    // watchdog, so while the engine (this process's parent) lives, the id is
    // still the runner's.
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, runner, 0));
    if (::getppid() != parent)
        return 0; // the runner dies with the application by itself
    // The engine logs why it is not watched.
    if (process < 0 || ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK) != 0)
        return CCodeProtocol::kCannotWatch;
    if (::write(1, &CCodeProtocol::kWatching, 1) != 1)
        return 0; // the engine has gone
    ::close(1);
    const auto end = [process]
    {
        ::syscall(SYS_pidfd_send_signal, process, SIGKILL, nullptr, 0);
        return 0;
    };

    ProcessorDemand demand(runner);
    const bool measured = demand.isMeasured();
    std::string buffer;
    bool armed = false;
    std::uint64_t due = 0;
    // The runner may use the processor until a reading after which it had
    // neither a request within its limit nor a message of the engine's; its
    // start is work the engine waits for.
    bool entitled = true;
    bool heard = false;
    // What each reading that counted against the budget found asked.
    std::deque<std::uint64_t> spent;
    std::uint64_t nextSample = CCodeProtocol::monotonicMs() + kSamplePeriodMs;
    // What came since the last look, the last message counting; false at
    // the pipe's end.
    const auto readMessages = [&]
    {
        char chunk[4096];
        for (;;)
        {
            const ssize_t size = ::read(0, chunk, sizeof chunk);
            if (size > 0)
                buffer.append(chunk, static_cast<std::size_t>(size));
            else if (size == 0 || (errno != EINTR && errno != EAGAIN))
                return false;
            else if (errno == EAGAIN)
                break;
        }
        CCodeProtocol::WatchMessage kind{};
        std::uint64_t limitEnd = 0;
        while (CCodeProtocol::takeWatchMessage(buffer, kind, limitEnd))
        {
            armed = kind == CCodeProtocol::WatchMessage::Request;
            due = limitEnd + CCodeProtocol::kWatchOverrunMs;
            entitled = true;
            heard = true;
        }
        return true;
    };
    for (;;)
    {
        // Idle, a request wakes it; armed, it reads now and then, so that
        // the messages of calls that end in time do not wake it each.
        std::uint64_t now = CCodeProtocol::monotonicMs();
        std::uint64_t wake = nextSample;
        if (armed)
            wake = std::min(wake, now + kReadPeriodMs);
        if (armed && due > now)
            wake = std::min(wake, due);
        pollfd ready[2] = {{0, static_cast<short>(armed ? 0 : POLLIN), 0}, {process, POLLIN, 0}};
        const int count = ::poll(ready, 2, static_cast<int>(wake > now ? wake - now : 0));
        if (count < 0 && errno != EINTR)
            return end();
        if (ready[1].revents != 0)
            return 0; // the runner has ended
        if (!readMessages())
            return end();
        now = CCodeProtocol::monotonicMs();
        const bool withinLimit = armed && now < due;
        entitled = entitled || withinLimit || !heard;
        if (!measured)
        {
            // Without its processor time, a request past its limit is all
            // the watchdog can tell.
            if (armed && now >= due)
                return end();
            continue;
        }
        if (now < nextSample)
            continue;
        std::uint64_t asked = 0;
        if (!demand.read(asked))
            return 0; // the runner has ended
        spent.push_back(entitled ? 0 : asked);
        if (spent.size() > kSamplesInBudget)
            spent.pop_front();
        entitled = withinLimit || !heard;
        nextSample = now + kSamplePeriodMs;
        const std::uint64_t budget =
            armed ? CCodeProtocol::kOverdueBudgetMs : CCodeProtocol::kIdleBudgetMs;
        if (std::accumulate(spent.begin(), spent.end(), std::uint64_t(0)) > budget)
            return end();
    }
}

} // namespace RunnerWatchdog
} // namespace Hub
