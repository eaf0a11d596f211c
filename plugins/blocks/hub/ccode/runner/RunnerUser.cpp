#include "RunnerUser.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Hub
{
namespace RunnerUser
{
namespace
{

// Ids inside the namespace, as uid_map and gid_map list them.
struct IdRange
{
    std::uint64_t first;
    std::uint64_t count;
};

std::vector<IdRange> readIdMap(const char* path)
{
    std::vector<IdRange> ranges;
    std::ifstream map(path);
    std::uint64_t inside = 0, outside = 0, count = 0;
    while (map >> inside >> outside >> count)
        ranges.push_back({inside, count});
    return ranges;
}

// The ids both maps hold: a group of the same number goes with the user.
std::vector<IdRange> intersect(const std::vector<IdRange>& users,
                               const std::vector<IdRange>& groups)
{
    std::vector<IdRange> both;
    for (const IdRange& user : users)
        for (const IdRange& group : groups)
        {
            const std::uint64_t first = std::max(user.first, group.first);
            const std::uint64_t end = std::min(user.first + user.count, group.first + group.count);
            if (first < end)
                both.push_back({first, end - first});
        }
    return both;
}

std::uint64_t draw()
{
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value))
    {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        value = std::uint64_t(now.tv_nsec) * 0x9E3779B97F4A7C15ull ^ std::uint64_t(::getpid());
    }
    return value;
}

std::uint64_t countIds(const std::vector<IdRange>& ranges)
{
    std::uint64_t total = 0;
    for (const IdRange& range : ranges)
        total += range.count;
    return total;
}

// The ids are drawn from the upper half of those mapped, above the system's
// users and the first ordinary ones, which systems number from low ids
// (whoever holds an id there has tasks, and the claim then finds it taken);
// a namespace that maps fewer than four ids leaves none to draw from.
bool hasIdsToDraw(const std::vector<IdRange>& ranges)
{
    return countIds(ranges) >= 4;
}

// An id of that upper half, false for one never taken: root, the overflow id
// that stands for ids a namespace does not map, and -1.
bool pickId(const std::vector<IdRange>& ranges, std::uint64_t random, std::uint32_t& id)
{
    const std::uint64_t total = countIds(ranges);
    const std::uint64_t lower = total / 2;
    std::uint64_t offset = lower + random % (total - lower);
    for (const IdRange& range : ranges)
    {
        if (offset >= range.count)
        {
            offset -= range.count;
            continue;
        }
        const std::uint64_t chosen = range.first + offset;
        if (chosen == 0 || chosen == 65534 || chosen >= 0xFFFFFFFFull)
            return false;
        id = static_cast<std::uint32_t>(chosen);
        return true;
    }
    return false;
}

enum class Claim
{
    Pending,
    Free,
    Busy,
    Refused, // the process may not change to the id: errno in _error
};

// A thread that takes the id by itself (its own credentials only, through
// the system calls rather than the C library, which would change every
// thread's) and tells whether any other task holds it: with a task limit of
// two, a thread of the id's can start another only if it is the id's only
// task. The kernel counts the tasks of a user in each user namespace apart,
// so this sees those of the runner's own namespace only. It keeps holding
// the id until the runner holds it too, so that no other runner can find the
// id free meanwhile. Poco::SystemException when the thread cannot start.
class IdClaim
{
public:
    explicit IdClaim(std::uint32_t id) : _id(id), _thread(start(this)) {}
    ~IdClaim()
    {
        release();
        _thread.join();
    }
    IdClaim(const IdClaim&) = delete;
    IdClaim& operator=(const IdClaim&) = delete;

    Claim wait()
    {
        std::unique_lock<std::mutex> lock(_mutex);
        _changed.wait(lock, [this] { return _claim != Claim::Pending; });
        return _claim;
    }
    int getError() const { return _error; }

    void release()
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _released = true;
        }
        _changed.notify_all();
    }

private:
    static std::thread start(IdClaim* claim)
    {
        try
        {
            return std::thread([claim] { claim->run(); });
        }
        catch (const std::system_error& e)
        {
            throw Poco::SystemException(
                std::string("cannot start the thread that claims a user id: ") +
                e.code().message());
        }
    }

    void run()
    {
        Claim claim = Claim::Busy;
        int error = 0;
        if (::syscall(SYS_setresgid, _id, _id, _id) != 0 ||
            ::syscall(SYS_setresuid, _id, _id, _id) != 0)
        {
            claim = Claim::Refused;
            error = errno;
        }
        else
        {
            rlimit previous{};
            ::getrlimit(RLIMIT_NPROC, &previous);
            rlimit two = previous;
            two.rlim_cur = std::min<rlim_t>(2, previous.rlim_max);
            ::setrlimit(RLIMIT_NPROC, &two);
            pthread_t other;
            const int started = ::pthread_create(
                &other, nullptr, [](void*) -> void* { return nullptr; }, nullptr);
            if (started == 0)
                ::pthread_join(other, nullptr);
            ::setrlimit(RLIMIT_NPROC, &previous);
            claim = started == 0 ? Claim::Free : Claim::Busy;
        }
        std::unique_lock<std::mutex> lock(_mutex);
        _claim = claim;
        _error = error;
        _changed.notify_all();
        _changed.wait(lock, [this] { return _released; });
    }

    const std::uint32_t _id;
    std::mutex _mutex; // guards _claim, _error and _released
    std::condition_variable _changed;
    Claim _claim = Claim::Pending;
    int _error = 0;
    bool _released = false;
    std::thread _thread;
};

constexpr int kDraws = 8;

Outcome stayRoot(const std::string& why)
{
    return {false, "user C runs as root (" + why +
                       "), so the kernel does not bound its threads and it may read every file "
                       "root may read"};
}

std::string reason(const char* what, int error)
{
    return std::string(what) + ": " + std::strerror(error);
}

} // namespace

Outcome leaveRoot()
{
    if (::getuid() != 0 && ::geteuid() != 0)
        return {false, std::string()};
    const std::vector<IdRange> ids =
        intersect(readIdMap("/proc/self/uid_map"), readIdMap("/proc/self/gid_map"));
    if (!hasIdsToDraw(ids))
        return stayRoot("its user namespace maps no other user id");
    // The claim starts a second task of the id's, which a lower hard limit
    // forbids: every id would look taken.
    rlimit tasks{};
    if (::getrlimit(RLIMIT_NPROC, &tasks) == 0 && tasks.rlim_max < 2)
        return stayRoot("its hard task limit (RLIMIT_NPROC) is " + std::to_string(tasks.rlim_max) +
                        ", below the two tasks that telling a free user id takes");
    const pid_t parent = ::getppid();
    for (int attempt = 0; attempt < kDraws; ++attempt)
    {
        std::uint32_t id = 0;
        if (!pickId(ids, draw(), id))
            continue;
        IdClaim claim(id);
        const Claim found = claim.wait();
        if (found == Claim::Busy)
            continue;
        if (found == Claim::Refused)
            return stayRoot(reason("it may not change its user", claim.getError()));
        // Only this thread and the claim's run now: each changes its own
        // credentials, which leaves the process's the same.
        if (::syscall(SYS_setgroups, 0, nullptr) != 0)
            return stayRoot(reason("it may not drop root's groups", errno));
        if (::syscall(SYS_setresgid, id, id, id) != 0)
            return stayRoot(reason("it may not change its group", errno));
        if (::syscall(SYS_setresuid, id, id, id) != 0)
        {
            const int error = errno;
            ::syscall(SYS_setresgid, 0, 0, 0);
            return stayRoot(reason("it may not change its user", error));
        }
        break;
    }
    if (::getuid() == 0)
        return stayRoot("every user id it drew is taken");
    // Leaving every id of root's dropped every capability.
    if (::syscall(SYS_setresuid, 0, 0, 0) == 0)
        throw Poco::SystemException("the runner could become root again");
    // Changing credentials cleared the parent-death signal; a parent gone
    // meanwhile ends the runner.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
        throw Poco::SystemException(reason("cannot set the parent-death signal", errno));
    if (::getppid() != parent)
        throw Poco::SystemException("the application ended");
    return {true, std::string()};
}

} // namespace RunnerUser
} // namespace Hub
