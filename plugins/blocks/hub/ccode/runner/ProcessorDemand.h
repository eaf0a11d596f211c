// What a runner's threads ask of the processor, as the kernel counts it and
// user code cannot write, for the runner's watchdog: the processor time of
// the whole runner, which keeps what threads that already ended used; and
// for each live thread the time it ran and waited, ready, for a processor,
// which a spinning thread goes on asking however little it gets on a loaded
// machine. The runner's id stays its own as long as the engine has not
// reaped it, which it does only after the watchdog.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <sys/types.h>

namespace Hub
{

class ProcessorDemand
{
public:
    explicit ProcessorDemand(pid_t runner);

    // False where the kernel gives neither figure.
    bool isMeasured() const { return _processClock || _perThread; }

    // The processor time the runner used since the last reading, in ns.
    // False when it cannot be read (the runner may have ended).
    bool readProcess(std::uint64_t& usedNs);

    // Since the last reading: what the live threads asked beyond coveredNs
    // each, the time the engine's requests were open meanwhile, which a
    // request may use on every thread; requestOpen tells whether one is open
    // now. A thread counts the time it ran; the time it waited, ready, too
    // only where it can be no thread that finishes a request or waits to be
    // scheduled to block again (on a busy machine, long after an answer): it
    // has not slept meanwhile (its voluntary switches did not grow), and it
    // was ready to run, with no request open, at each of the two readings
    // before, or it started while none was open. A thread that ended between
    // the listing and its reading is skipped. False when the threads cannot
    // be listed or read (the runner may have ended).
    bool readThreads(std::uint64_t coveredNs, bool requestOpen, std::uint64_t& beyondNs);

private:
    struct Thread
    {
        std::uint64_t ran = 0;
        std::uint64_t waited = 0;
        long long slept = 0; // voluntary switches
        // Readings in a row at which it was ready to run with no request
        // open, not sleeping in between.
        int ready = 0;
    };
    enum class Read
    {
        Done,
        Vanished,
        Failed,
    };
    Read readFile(const std::string& path, char* text, std::size_t size) const;
    // Its voluntary switches, and whether it is running or ready to run.
    Read readState(const std::string& thread, long long& switches, bool& runnable) const;

    std::string _tasks;
    bool _processClock = false;
    clockid_t _clock{};
    std::uint64_t _used = 0;
    bool _perThread = false;
    std::map<std::string, Thread> _threads;
};

} // namespace Hub
