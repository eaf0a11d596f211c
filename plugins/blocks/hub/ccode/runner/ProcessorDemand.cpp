/*
 * Measures a process from outside by differences: the constructor takes a first reading as the
 * baseline, and later calls report what was added since the last successful one. readProcess works
 * on a single CPU clock, readThreads on the schedstat and status files of each task, compared with
 * the figures kept in _threads. The two keep separate baselines, so neither needs the other to be
 * called first. Both update members without locking, so one thread at a time may use an object.
 */
#include "ProcessorDemand.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace Hub
{

ProcessorDemand::ProcessorDemand(pid_t runner)
    : _tasks("/proc/" + std::to_string(runner) + "/task/")
{
    timespec used{};
    _processClock =
        ::clock_getcpuclockid(runner, &_clock) == 0 && ::clock_gettime(_clock, &used) == 0;
    _used = std::uint64_t(used.tv_sec) * 1000000000 + std::uint64_t(used.tv_nsec);
    char text[128];
    // The main thread's id equals the process id, so its schedstat shows whether the kernel offers
    // per-thread figures.
    _perThread =
        readFile(_tasks + std::to_string(runner) + "/schedstat", text, sizeof text) == Read::Done;
    // What the runner asked before it was watched counts against nothing.
    std::uint64_t beyond = 0;
    // With everything covered, beyond stays 0: the call only fills _threads, leaving every ready
    // count at 0.
    if (_perThread && !readThreads(std::numeric_limits<std::uint64_t>::max(), true, beyond))
        _perThread = false;
}

bool ProcessorDemand::readProcess(std::uint64_t& usedNs)
{
    usedNs = 0;
    // A missing clock gives true with 0, so that false keeps meaning a reading that failed.
    if (!_processClock)
        return true;
    timespec now{};
    if (::clock_gettime(_clock, &now) != 0)
        return false;
    const std::uint64_t used = std::uint64_t(now.tv_sec) * 1000000000 + std::uint64_t(now.tv_nsec);
    usedNs = used > _used ? used - _used : 0;
    _used = std::max(_used, used);
    return true;
}

bool ProcessorDemand::readThreads(std::uint64_t coveredNs, bool requestOpen,
                                  std::uint64_t& beyondNs)
{
    beyondNs = 0;
    if (!_perThread)
        return true;
    DIR* folder = ::opendir(_tasks.c_str());
    if (!folder)
        return false;
    std::map<std::string, Thread> threads;
    bool read = true;
    for (;;)
    {
        // readdir returns null at the end and on an error alike; only errno, cleared first, tells
        // them apart.
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (!entry)
        {
            read = errno == 0;
            break;
        }
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        const std::string thread = _tasks + entry->d_name;
        char text[128];
        Thread now;
        bool runnable = false;
        const Read figures = readFile(thread + "/schedstat", text, sizeof text);
        // readState has a buffer of its own, so text still holds the schedstat figures parsed
        // below.
        const Read state = figures == Read::Done ? readState(thread, now.slept, runnable) : figures;
        if (state == Read::Vanished)
            continue;
        if (state == Read::Failed)
        {
            read = false;
            break;
        }
        char* end = nullptr;
        now.ran = std::strtoull(text, &end, 10);
        now.waited = std::strtoull(end, nullptr, 10);
        // An id the kernel gave a new thread meanwhile counts from nothing,
        // as does a thread that started since the last reading.
        const auto found = _threads.find(entry->d_name);
        const bool known = found != _threads.end() && now.ran >= found->second.ran &&
                           now.waited >= found->second.waited;
        const Thread before = known ? found->second : Thread{};
        const bool slept = now.slept > before.slept;
        // Take a known thread that ran 20 ms and waited 80 ms, with 30 ms covered: with ready at 2
        // and no sleep, 100 ms count and 70 ms go beyond; with ready at 1 only the 20 ms count,
        // and nothing does.
        const bool waitCounts = !slept && (known ? before.ready >= 2 : coveredNs == 0);
        const std::uint64_t ran = now.ran - before.ran;
        const std::uint64_t counted = ran + (waitCounts ? now.waited - before.waited : 0);
        beyondNs += counted > coveredNs ? counted - coveredNs : 0;
        // During a request it may be at work for it: it keeps its count.
        now.ready = slept || !runnable ? 0 : before.ready + (requestOpen ? 0 : 1);
        threads.emplace(entry->d_name, now);
    }
    ::closedir(folder);
    // After a failure the old figures stay, so the next full reading spans both intervals; the
    // swap also drops threads that ended.
    if (read)
        _threads = std::move(threads);
    return read;
}

ProcessorDemand::Read ProcessorDemand::readFile(const std::string& path, char* text,
                                                std::size_t size) const
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ESRCH ? Read::Vanished : Read::Failed;
    const ssize_t count = ::read(fd, text, size - 1);
    // Saved first, as close may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (count < 0)
        return error == ESRCH ? Read::Vanished : Read::Failed;
    if (count == 0)
        return Read::Vanished;
    text[count] = '\0';
    return Read::Done;
}

ProcessorDemand::Read ProcessorDemand::readState(const std::string& thread, long long& switches,
                                                 bool& runnable) const
{
    // Well beyond what the kernel writes there, even with many processors.
    char text[16384];
    const Read status = readFile(thread + "/status", text, sizeof text);
    if (status != Read::Done)
        return status;
    // Not the end of "nonvoluntary_ctxt_switches:".
    const char* line = std::strstr(text, "\nvoluntary_ctxt_switches:");
    const char* state = std::strstr(text, "\nState:");
    if (!line || !state)
        return Read::Failed;
    switches = std::strtoll(line + std::strlen("\nvoluntary_ctxt_switches:"), nullptr, 10);
    state += std::strlen("\nState:");
    while (*state == ' ' || *state == '\t')
        ++state;
    // The kernel shows R both for a running thread and for one queued for a processor.
    runnable = *state == 'R';
    return Read::Done;
}

} // namespace Hub
