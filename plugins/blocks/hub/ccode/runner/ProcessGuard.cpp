#include "ProcessGuard.h"

#include "RunnerUser.h"
#include "SystemCallFilter.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Hub
{
namespace ProcessGuard
{
namespace
{

Poco::SystemException failure(const char* what)
{
    return Poco::SystemException(std::string(what) + ": " + std::strerror(errno));
}

// The kernel's ruleset attributes as of Landlock's sixth version; an older
// kernel takes them as long as the fields it does not know are zero.
struct LandlockRuleset
{
    std::uint64_t handledFiles;
    std::uint64_t handledNetwork;
    std::uint64_t scoped;
};

struct __attribute__((packed)) LandlockPathRule
{
    std::uint64_t allowed;
    std::int32_t parent;
};

constexpr unsigned kLandlockVersion = 1u << 0;
constexpr int kLandlockPathBeneath = 1;
constexpr std::uint64_t kLandlockExecute = 1ull << 0;
constexpr std::uint64_t kLandlockRefer = 1ull << 13;
constexpr std::uint64_t kLandlockScopeAbstractUnixSocket = 1ull << 0;
constexpr std::uint64_t kLandlockScopeSignal = 1ull << 1;

// Tracing is what the system call filter refuses, but the memory of another
// process of the user also opens through /proc, which a filter cannot tell
// apart from other files: a Landlock domain keeps its processes from tracing,
// and so from opening the memory of, any process outside it (from its sixth
// version, from signalling one too, by a file's owner signal as well, and
// from connecting to an abstract Unix socket made outside it, where the
// user's desktop services listen, the display server's first). Running a
// program is handled with no rule, so refused; moving a file to another
// folder, which a domain refuses unless a rule allows it, is allowed
// everywhere.
std::string enterLandlockDomain()
{
    const long version = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, kLandlockVersion);
    if (version < 1)
        return "the kernel offers no Landlock, so user code may open the memory of the "
               "user's other processes through /proc and reach the user's desktop services "
               "through abstract Unix sockets";
    const bool scopes = version >= 6;
    LandlockRuleset ruleset{kLandlockExecute | (version >= 2 ? kLandlockRefer : 0), 0,
                            scopes ? kLandlockScopeAbstractUnixSocket | kLandlockScopeSignal : 0};
    const int rules =
        static_cast<int>(::syscall(SYS_landlock_create_ruleset, &ruleset, sizeof ruleset, 0));
    if (rules < 0)
        throw failure("cannot create the Landlock ruleset");
    bool ready = true;
    if (version >= 2)
    {
        const int root = ::open("/", O_PATH | O_CLOEXEC);
        const LandlockPathRule rule{kLandlockRefer, root};
        ready = root >= 0 &&
                ::syscall(SYS_landlock_add_rule, rules, kLandlockPathBeneath, &rule, 0) == 0;
        const int saved = errno;
        if (root >= 0)
            ::close(root);
        errno = saved;
    }
    const bool entered = ready && ::syscall(SYS_landlock_restrict_self, rules, 0) == 0;
    const int saved = errno;
    ::close(rules);
    errno = saved;
    if (!entered)
        throw failure("cannot enter the Landlock domain");
    if (!scopes)
        return "the kernel's Landlock is older than its sixth version, so user code may reach "
               "the user's desktop services through abstract Unix sockets";
    return std::string();
}

// The tasks (threads) of a user, as the kernel counts them against
// RLIMIT_NPROC; false when /proc cannot be read.
bool countTasks(uid_t user, rlim_t& tasks)
{
    DIR* folder = ::opendir("/proc");
    if (!folder)
        return false;
    tasks = 0;
    while (const dirent* entry = ::readdir(folder))
    {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        const std::string path = std::string("/proc/") + entry->d_name + "/status";
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue; // gone meanwhile
        char text[4096];
        const ssize_t size = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (size <= 0)
            continue;
        text[size] = '\0';
        const char* owner = std::strstr(text, "\nUid:");
        const char* threads = std::strstr(text, "\nThreads:");
        if (owner && threads && std::strtoul(owner + 5, nullptr, 10) == user)
            tasks += std::strtoul(threads + 9, nullptr, 10);
    }
    ::closedir(folder);
    return true;
}

// The kernel counts every task of the user against RLIMIT_NPROC, so the
// runner's allowance is the user's tasks now plus the threads it may start
// (/proc shows a user's own processes even where it hides others'). Where
// /proc cannot be read the runner keeps the limit it had: a thread bomb
// still ends with its call's time limit.
std::string limitThreads()
{
    rlim_t tasks = 0;
    if (!countTasks(::getuid(), tasks))
        return "cannot count the user's tasks, so user code may start threads without bound";
    rlimit limit{};
    if (::getrlimit(RLIMIT_NPROC, &limit) != 0)
        throw failure("cannot read the task limit");
    const rlim_t allowed = std::min<rlim_t>(tasks + kThreadLimit, limit.rlim_cur);
    limit.rlim_cur = allowed;
    limit.rlim_max = allowed;
    if (::setrlimit(RLIMIT_NPROC, &limit) != 0)
        throw failure("cannot limit the runner's threads");
    return std::string();
}

void note(std::string& notes, const std::string& more)
{
    if (!more.empty())
        notes += (notes.empty() ? "" : "; ") + more;
}

} // namespace

Confinement install(int deadlineTimer)
{
    if (::setsid() < 0)
        throw failure("cannot start a process group");
    const RunnerUser::Outcome user = RunnerUser::leaveRoot();
    Confinement confinement{user.leftRoot, user.note};
    note(confinement.notes, limitThreads());
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        throw failure("cannot forbid new privileges");
    note(confinement.notes, enterLandlockDomain());
    // The filter knows the runner by its process id, which leads its group now.
    SystemCallFilter::install(::getpid(), deadlineTimer);
    return confinement;
}

} // namespace ProcessGuard
} // namespace Hub
