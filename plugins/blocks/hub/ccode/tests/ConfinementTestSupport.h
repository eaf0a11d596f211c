// What the tests of user C's confinement share: checks that run in a child
// of the test program, as the user running the tests or, when that is root,
// as an ordinary user of their own; and what they ask of the processes the
// engine reports.
#pragma once

#include "CCodeTestSupport.h"

#include "Util/System/CodeTrust.h"
#include "Util/System/ScopeExit.h"

#include <Poco/Exception.h>
#include <Poco/File.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Hub
{
namespace Test
{

using namespace std::chrono_literals;

// Bounds for what must happen: generous, since a correct run takes a small
// part of them.
constexpr auto kMustHappen = 20s;

using Problems = std::vector<std::string>;
using Check = std::function<Problems(const std::string& runner)>;

enum class Identity
{
    Itself,
    Unprivileged,
};

inline void PrintTo(Identity identity, std::ostream* out)
{
    *out << (identity == Identity::Itself ? "as itself" : "as an ordinary user");
}

inline bool isRoot()
{
    return ::geteuid() == 0;
}

// A project kept where only its user may look, in a folder with a blank:
// root's runner leaves root but still compiles what it includes and reads
// its files, a data file only its user may read among them.
inline Problems privateFolderProblems(const std::string& runner)
{
    Problems problems;
    char top[] = "/tmp/qb-ccode-private-XXXXXX";
    if (!::mkdtemp(top))
        throw std::runtime_error("no folder");
    const std::string folder = std::string(top) + "/my project";
    if (::mkdir(folder.c_str(), 0700) != 0)
        throw std::runtime_error("no project folder");
    std::ofstream(folder + "/answer.h") << "#define ANSWER 40\n";
    std::ofstream(folder + "/extra.c") << "int extra_value() { return 2; }\n";
    std::ofstream(folder + "/data.txt") << "7\n";
    ::chmod((folder + "/data.txt").c_str(), 0600);
    const std::string previousProject = Util::System::CodeTrust::getFolder();
    Util::System::CodeTrust::trust(folder);
    const Util::System::ScopeExit restore([&] { Util::System::CodeTrust::trust(previousProject); });
    try
    {
        CScriptEngine engine(runner);
        engine.addIncludePath(folder);
        engine.addFile(folder + "/extra.c");
        engine.defineSymbol("DATA", "\"" + folder + "/data.txt\"");
        engine.compile(R"(#include <stdio.h>
#include "answer.h"
int extra_value();
char get(const float* input, float* output, char* valid) {
    int read = -1;
    FILE* data = fopen(DATA, "r");
    if (data) { fscanf(data, "%d", &read); fclose(data); }
    output[0] = ANSWER + extra_value(); output[1] = read; *valid = 1; return 0;
}
)",
                       "");
        const float input[1] = {0};
        float output[2] = {0, 0};
        char valid = 0;
        CCodeFuncCaller caller(input, 1, output, 2, &valid);
        engine.call("get", caller, 5000);
        if (output[0] != 42 || output[1] != 7)
            problems.push_back("the private project gave " + std::to_string(output[0]) + " and " +
                               std::to_string(output[1]) + " instead of 42 and 7");
    }
    catch (const Poco::Exception& e)
    {
        problems.push_back("the private project: " + e.displayText());
    }
    // The project's folder as the working folder: its quoted includes.
    char previous[PATH_MAX];
    if (::getcwd(previous, sizeof previous) && ::chdir(folder.c_str()) == 0)
    {
        try
        {
            CScriptEngine engine(runner);
            engine.compile("#include \"answer.h\"\n"
                           "char get(const float* input, float* output, char* valid) {\n"
                           "    output[0] = ANSWER; *valid = 1; return 0;\n}\n",
                           "");
            const float input[1] = {0};
            float output[1] = {0};
            char valid = 0;
            CCodeFuncCaller caller(input, 1, output, 1, &valid);
            engine.call("get", caller, 5000);
            if (output[0] != 40)
                problems.push_back("the private working folder gave " + std::to_string(output[0]));
        }
        catch (const Poco::Exception& e)
        {
            problems.push_back("the private working folder: " + e.displayText());
        }
#ifdef CCODE_MARKER_LIBRARY
        // A library of the project's that its C loads, whose constructor
        // marks a file of a folder open to all.
        char open[] = "/tmp/qb-ccode-marked-XXXXXX";
        if (::mkdtemp(open) && ::chmod(open, 01777) == 0)
        {
            const std::string marker = std::string(open) + "/loaded";
            ::setenv("QB_TRUST_MARKER", marker.c_str(), 1);
            Poco::File(CCODE_MARKER_LIBRARY).copyTo(folder + "/libmark.so");
            try
            {
                CScriptEngine engine(runner);
                engine.compile("#pragma comment(option, \"-L\\\"" + folder +
                                   "\\\"\")\n#pragma comment(lib, \"mark\")\nvoid f(void) {}\n",
                               "");
                if (!Poco::File(marker).exists())
                    problems.push_back("the private project's library did not run");
            }
            catch (const Poco::Exception& e)
            {
                problems.push_back("the private project's library: " + e.displayText());
            }
            ::unsetenv("QB_TRUST_MARKER");
            Poco::File(open).remove(true);
        }
#endif
        if (::chdir(previous) != 0)
            problems.push_back("cannot go back to the test's folder");
    }
    Poco::File(top).remove(true);
    return problems;
}

// What the kernel says of a process after its name (its state, its parent,
// ...); empty once it has gone.
inline std::istringstream statusAfterName(int process)
{
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
        return std::istringstream();
    return std::istringstream(line.substr(line.rfind(')') + 1));
}

// False once the process has ended (or waits, a zombie, to be reaped).
inline bool isRunning(int process)
{
    std::string state;
    statusAfterName(process) >> state;
    return !state.empty() && state != "Z" && state != "X";
}

// A child of this process, running or waiting to be reaped.
inline bool isChild(int process)
{
    std::string state;
    int parent = 0;
    statusAfterName(process) >> state >> parent;
    return parent == ::getpid();
}

inline std::string describe(const Problems& problems)
{
    std::string text;
    for (const std::string& problem : problems)
        text += problem + "\n";
    return text;
}

[[noreturn]] inline void exitWith(const Problems& problems)
{
    std::fputs(describe(problems).c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(problems.empty() ? 0 : 1);
}

// Whether no task holds a user id, found as a runner that root starts finds
// it: a thread that takes the id by itself (its own credentials only, through
// the system calls rather than the C library) can start another under a task
// limit of two only where it is the id's only task. The thread holds the id
// until the claim is destroyed, so that no runner takes it meanwhile.
class UserClaim
{
public:
    explicit UserClaim(uid_t id) : _id(id), _thread([this] { run(); }) {}
    ~UserClaim()
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _released = true;
        }
        _changed.notify_all();
        _thread.join();
    }
    UserClaim(const UserClaim&) = delete;
    UserClaim& operator=(const UserClaim&) = delete;

    bool isFree()
    {
        std::unique_lock<std::mutex> lock(_mutex);
        _changed.wait(lock, [this] { return _found; });
        return _free;
    }

private:
    void run()
    {
        bool free = false;
        if (::syscall(SYS_setresgid, _id, _id, _id) == 0 &&
            ::syscall(SYS_setresuid, _id, _id, _id) == 0)
        {
            rlimit previous{};
            ::getrlimit(RLIMIT_NPROC, &previous);
            rlimit two = previous;
            two.rlim_cur = std::min<rlim_t>(2, previous.rlim_max);
            ::setrlimit(RLIMIT_NPROC, &two);
            free = true;
            try
            {
                std::thread([] {}).join();
            }
            catch (const std::system_error&)
            {
                free = false;
            }
            ::setrlimit(RLIMIT_NPROC, &previous);
        }
        std::unique_lock<std::mutex> lock(_mutex);
        _free = free;
        _found = true;
        _changed.notify_all();
        _changed.wait(lock, [this] { return _released; });
    }

    const uid_t _id;
    std::mutex _mutex; // guards _free, _found and _released
    std::condition_variable _changed;
    bool _free = false;
    bool _found = false;
    bool _released = false;
    std::thread _thread;
};

// A user of its own for a check, taken as a runner that root starts takes
// one: drawn at random from the upper half of the ids this user namespace
// maps to users and groups alike, and kept where no task holds it. The
// claim holds it until the caller does.
inline uid_t takeOwnUser(std::unique_ptr<UserClaim>& claim)
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    for (const char* map : {"/proc/self/uid_map", "/proc/self/gid_map"})
    {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> read;
        std::ifstream in(map);
        for (std::uint64_t inside = 0, outside = 0, count = 0; in >> inside >> outside >> count;)
            read.emplace_back(inside, inside + count);
        if (ranges.empty())
        {
            ranges = read;
            continue;
        }
        std::vector<std::pair<std::uint64_t, std::uint64_t>> both;
        for (const auto& user : ranges)
            for (const auto& group : read)
                if (std::max(user.first, group.first) < std::min(user.second, group.second))
                    both.emplace_back(std::max(user.first, group.first),
                                      std::min(user.second, group.second));
        ranges = both;
    }
    std::uint64_t total = 0;
    for (const auto& range : ranges)
        total += range.second - range.first;
    std::random_device random;
    for (int draw = 0; draw < 64 && total >= 4; ++draw)
    {
        std::uint64_t offset =
            total / 2 + (std::uint64_t(random()) << 32 | random()) % (total - total / 2);
        std::uint64_t id = 0;
        for (const auto& range : ranges)
        {
            if (offset < range.second - range.first)
            {
                id = range.first + offset;
                break;
            }
            offset -= range.second - range.first;
        }
        if (id == 0 || id == 65534 || id >= 0xFFFFFFFFull)
            continue;
        claim = std::make_unique<UserClaim>(static_cast<uid_t>(id));
        if (claim->isFree())
            return static_cast<uid_t>(id);
    }
    claim.reset();
    return 0;
}

// This thread alone leaves root for user: the C library's calls would change
// every thread's credentials, and end the process where a thread's change
// fails, as the claim's, no longer root, does. The claim's thread holds the
// same already.
inline bool becomeHere(uid_t user, gid_t group)
{
    return ::syscall(SYS_setgroups, 0, nullptr) == 0 &&
           ::syscall(SYS_setresgid, group, group, group) == 0 &&
           ::syscall(SYS_setresuid, user, user, user) == 0 && ::getuid() == user;
}

// In a child of its own (the test program started again): the runner copied
// where the user can start it (not under TMPDIR, which may be a folder only
// root enters), then the user changed. The kernel counts a user's tasks
// against the runner's thread limit wherever they run, so each child is a
// user of its own, whom no other test or runner shares. The change of user
// leaves the child undumpable, which would shield it from the user's
// processes by itself: an ordinary user's application is dumpable.
[[noreturn]] inline void runAsOrdinaryUser(const Check& check)
{
    std::unique_ptr<UserClaim> claim;
    const uid_t user = takeOwnUser(claim);
    const gid_t group = user;
    char folder[] = "/tmp/qb-ccode-XXXXXX";
    const std::string copy = std::string(::mkdtemp(folder)) + "/weft-ccode-runner";
    Poco::File(CScriptEngine::getDefaultRunnerPath()).copyTo(copy);
    if (user == 0 || ::chmod(folder, 0755) != 0 || ::chmod(copy.c_str(), 0755) != 0 ||
        ::chown(folder, user, group) != 0 || ::chown(copy.c_str(), user, group) != 0 ||
        !becomeHere(user, group) || ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0) != 0)
    {
        std::fprintf(stderr, "cannot become user %u: %s\n", static_cast<unsigned>(user),
                     std::strerror(errno));
        std::_Exit(2);
    }
    // This process holds the id now.
    claim.reset();
    Problems problems;
    try
    {
        problems = check(copy);
    }
    catch (const std::exception& e)
    {
        problems.push_back(std::string("exception: ") + e.what());
    }
    ::unlink(copy.c_str());
    ::rmdir(folder);
    exitWith(problems);
}

[[noreturn]] inline void runApart(const Check& check)
{
    Problems problems;
    try
    {
        problems = check(CScriptEngine::getDefaultRunnerPath());
    }
    catch (const std::exception& e)
    {
        problems.push_back(std::string("exception: ") + e.what());
    }
    exitWith(problems);
}

class UserCodeConfinementTest : public ::testing::TestWithParam<Identity>
{
protected:
    // Apart: in a child of its own whatever the user, for a check that forks.
    void expectNone(const Check& check, bool apart = false)
    {
        const bool itself = GetParam() == Identity::Itself || !isRoot();
        if (itself && !apart)
        {
            EXPECT_EQ("", describe(check(CScriptEngine::getDefaultRunnerPath())));
            return;
        }
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (itself)
            EXPECT_EXIT(runApart(check), ::testing::ExitedWithCode(0), "");
        else
            EXPECT_EXIT(runAsOrdinaryUser(check), ::testing::ExitedWithCode(0), "");
    }
};

// A system call filter on this process (a child of the test's), which its
// runners inherit.
inline bool installFilter(std::vector<sock_filter> program)
{
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// The system call number fails with ENOSYS in this process (its calling
// thread and what it starts from now on) and its runners, as where the
// kernel has none.
inline bool refuseSystemCall(unsigned number)
{
    return installFilter({
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, number, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    });
}

// pidfd_open() fails with ENOSYS in this process and its runners.
inline bool refuseProcessDescriptors()
{
    return refuseSystemCall(SYS_pidfd_open);
}

// A pipe that carries numbers between the test and its children.
class Channel
{
public:
    Channel()
    {
        if (::pipe2(_ends, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipe");
    }
    ~Channel()
    {
        for (const int end : _ends)
            if (end >= 0)
                ::close(end);
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    void put(std::int64_t value)
    {
        if (::write(_ends[1], &value, sizeof value) != sizeof value)
            std::_Exit(3);
    }
    // -1 when nothing came in time.
    std::int64_t take()
    {
        pollfd ready{_ends[0], POLLIN, 0};
        std::int64_t value = -1;
        if (::poll(&ready, 1, static_cast<int>(kMustHappen / 1ms)) != 1 ||
            ::read(_ends[0], &value, sizeof value) != sizeof value)
            return -1;
        return value;
    }

private:
    int _ends[2] = {-1, -1};
};

} // namespace Test
} // namespace Hub
