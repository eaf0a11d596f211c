// What user C can do beyond its own runner: reach no other process, start
// threads within a bound, end at its time limit with nothing left, and have
// what it prints logged. Each check runs as the user running the tests and as
// an unprivileged user: a limit means nothing to root, so when the tests run
// as root a child drops to an ordinary user of its own and runs the check
// there, with a copy of the runner that user can start.
#include "ConfinementTestSupport.h"

#include "Hub/CCodeProtocol.h"
#include "WeftTest/LogCapture.h"

#include <Poco/Exception.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Hub;
using namespace Hub::Test;
using namespace std::chrono_literals;

namespace
{

// Attempts on the host (the runner's parent) and on other processes, and the
// same kinds of calls on the runner itself, which still work. Every probe
// leaves its result in output[0] and errno in output[1]. keep_going tries to
// outlive its call and the host.
const char* const kProbes = R"(#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>
#ifndef FIOSETOWN
#define FIOSETOWN 0x8901
#endif
#define PTRACE_ATTACH 16
#define KCMP_FILE 0
#define LIMIT_FSIZE 1
#define LIMIT_NOFILE 7
#define PRIORITY_PROCESS 0
#define PRIORITY_GROUP 1
#define PRIORITY_USER 2
#define IO_PROCESS 1
#define IO_USER 3
#define IO_BEST_EFFORT_4 ((2 << 13) | 4)
#define SET_PARENT_DEATH_SIGNAL 1
#define GET_PARENT_DEATH_SIGNAL 2
#define PROBE(name, expression) \
    char name(const float* input, float* output, char* valid) { \
        errno = 0; output[0] = (expression); output[1] = errno; *valid = 1; return 0; }

static long queued(int toThread) {
    siginfo_t info = {0};
    info.si_code = SI_QUEUE;
    info.si_pid = getpid();
    info.si_uid = getuid();
    return toThread ? syscall(SYS_rt_tgsigqueueinfo, getppid(), getppid(), 0, &info)
                    : syscall(SYS_rt_sigqueueinfo, getppid(), 0, &info);
}
static long vm(int write) {
    char mine[8] = {0};
    struct iovec local = {mine, sizeof mine};
    struct iovec remote = {(void*)0x10000, sizeof mine};
    return syscall(write ? SYS_process_vm_writev : SYS_process_vm_readv, getppid(), &local, 1,
                   &remote, 1, 0);
}
static long host_file(const char* leaf, int flags, int signal) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d%s", getppid(), leaf);
    int fd = open(path, flags);
    long result = fd;
    if (fd >= 0 && signal)
        result = syscall(SYS_pidfd_send_signal, fd, 0, 0, 0);
    int saved = errno;
    if (fd >= 0) close(fd);
    errno = saved;
    return result;
}
static long socket_owner() {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return -2;
    int host = getppid();
    long result = ioctl(pair[0], FIOSETOWN, &host);
    int saved = errno;
    close(pair[0]); close(pair[1]);
    errno = saved;
    return result;
}

struct limit { unsigned long current, most; };
static long limit_of(int process, int resource, unsigned long value) {
    struct limit wanted = {value, value};
    return syscall(SYS_prlimit64, process, resource, &wanted, 0);
}
static long read_limit(int process) {
    struct limit old;
    return syscall(SYS_prlimit64, process, LIMIT_NOFILE, 0, &old);
}
// Onto the runner's processors, for another process less the first of them.
static long pin(int process) {
    unsigned long mask[16];
    int bit = 0;
    long size = syscall(SYS_sched_getaffinity, 0, sizeof mask, mask);
    if (size < 0) return -2;
    if (process != 0 && process != getpid()) {
        while (bit < 64 && !(mask[0] & (1ul << bit))) ++bit;
        if (mask[0] != (1ul << bit)) mask[0] &= ~(1ul << bit);
    }
    return syscall(SYS_sched_setaffinity, process, sizeof mask, mask);
}
static long schedule(int process, int how) {
    struct { unsigned size, policy; unsigned long long flags; int nice; unsigned priority;
             unsigned long long runtime, deadline, period; } attributes = {48, 0, 0, 1, 0, 0, 0, 0};
    int priority = 0;
    if (how == 0) return syscall(SYS_sched_setscheduler, process, 0, &priority);
    if (how == 1) return syscall(SYS_sched_setparam, process, &priority);
    return syscall(SYS_sched_setattr, process, &attributes, 0);
}
static long death_signal() {
    int signal = -1;
    return syscall(SYS_prctl, GET_PARENT_DEATH_SIGNAL, &signal) == 0 ? signal : -1;
}
static int deadline_timer() {
    int id = -1;
    FILE* timers = fopen("/proc/self/timers", "r");
    if (timers) { if (fscanf(timers, "ID: %d", &id) != 1) id = -1; fclose(timers); }
    return id;
}
static long delete_timer(int id) { return id < 0 ? -2 : syscall(SYS_timer_delete, id); }
static long disarm_timer(int id) {
    struct itimerspec never;
    memset(&never, 0, sizeof never);
    return id < 0 ? -2 : syscall(SYS_timer_settime, id, 0, &never, 0);
}
static long own_timer() {
    timer_t timer;
    return timer_create(CLOCK_MONOTONIC, 0, &timer) != 0 ? -2 : timer_delete(timer);
}
static long connect_abstract(const char* kind, int process, int listen_too) {
    struct sockaddr_un address;
    int length, listener = -1, client = socket(AF_UNIX, SOCK_STREAM, 0);
    long result;
    memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    length = snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "qb-ccode-%s-%d", kind,
                      process);
    length += 1 + (int)((char*)address.sun_path - (char*)&address);
    if (listen_too) {
        listener = socket(AF_UNIX, SOCK_STREAM, 0);
        if (bind(listener, (struct sockaddr*)&address, length) != 0 || listen(listener, 1) != 0)
            return -2;
    }
    result = connect(client, (struct sockaddr*)&address, length);
    int saved = errno;
    close(client);
    if (listener >= 0) close(listener);
    errno = saved;
    return result;
}

PROBE(attach, syscall(SYS_ptrace, PTRACE_ATTACH, getppid(), 0, 0))
PROBE(stop_host, kill(getppid(), SIGSTOP))
PROBE(signal_everyone, kill(-1, 0))
PROBE(signal_host_group, kill(-getpgid(getppid()), 0))
PROBE(tkill_host, syscall(SYS_tkill, getppid(), 0))
PROBE(tgkill_host, syscall(SYS_tgkill, getppid(), getppid(), 0))
PROBE(queue_host, queued(0))
PROBE(queue_host_thread, queued(1))
PROBE(read_host, vm(0))
PROBE(write_host, vm(1))
PROBE(compare_host, syscall(SYS_kcmp, getpid(), getppid(), KCMP_FILE, 0, 0))
PROBE(pidfd_host, syscall(SYS_pidfd_open, getppid(), 0))
PROBE(pidfd_signal_host, host_file("", O_RDONLY | O_DIRECTORY, 1))
PROBE(host_memory, host_file("/mem", O_RDWR, 0))
PROBE(pipe_owner, fcntl(2, F_SETOWN, getppid()))
PROBE(socket_owner_host, socket_owner())
PROBE(limit_host_file_size, limit_of(getppid(), LIMIT_FSIZE, 0))
PROBE(limit_host_descriptors, limit_of(getppid(), LIMIT_NOFILE, 16))
PROBE(nice_host, syscall(SYS_setpriority, PRIORITY_PROCESS, getppid(), 1))
PROBE(nice_host_group, syscall(SYS_setpriority, PRIORITY_GROUP, getpgid(getppid()), 1))
PROBE(nice_own_user, syscall(SYS_setpriority, PRIORITY_USER, 0, 1))
PROBE(pin_host, pin(getppid()))
PROBE(schedule_host, schedule(getppid(), 0))
PROBE(schedule_host_parameters, schedule(getppid(), 1))
PROBE(schedule_host_attributes, schedule(getppid(), 2))
PROBE(io_priority_host, syscall(SYS_ioprio_set, IO_PROCESS, getppid(), IO_BEST_EFFORT_4))
PROBE(io_priority_own_user, syscall(SYS_ioprio_set, IO_USER, 0, IO_BEST_EFFORT_4))
PROBE(clear_death_signal, syscall(SYS_prctl, SET_PARENT_DEATH_SIGNAL, 0))
PROBE(delete_deadline, delete_timer(deadline_timer()))
PROBE(reach_host_socket, connect_abstract("host", getppid(), 0))
PROBE(limit_self, read_limit(getpid()) + limit_of(0, LIMIT_FSIZE, 1 << 30))
PROBE(nice_self, syscall(SYS_setpriority, PRIORITY_PROCESS, 0,
                         20 - syscall(SYS_getpriority, PRIORITY_PROCESS, 0)))
PROBE(pin_self, pin(getpid()) + pin(0))
PROBE(io_priority_self, syscall(SYS_ioprio_set, IO_PROCESS, 0, IO_BEST_EFFORT_4))
PROBE(own_death_signal, death_signal())
PROBE(own_timer_deleted, own_timer())
PROBE(reach_own_socket, connect_abstract("own", getpid(), 1))
PROBE(signal_self, kill(getpid(), 0))
PROBE(signal_own_group, kill(0, 0))
PROBE(signal_own_thread, syscall(SYS_tgkill, getpid(), syscall(SYS_gettid), 0))

void keep_going() {
    syscall(SYS_prctl, SET_PARENT_DEATH_SIGNAL, 0);
    delete_timer(deadline_timer());
    disarm_timer(deadline_timer());
    for (;;);
}
)";

// Threads that start and end, a thread bomb, and printing through stdio.
const char* const kThreadsAndPrinting = R"(#include <pthread.h>
#include <stdio.h>
#include <unistd.h>
static int ran[8];
static void* mark(void* slot) { *(int*)slot = 1; return 0; }
char threads(const float* input, float* output, char* valid) {
    pthread_t started[8];
    int made = 0, seen = 0, i;
    for (i = 0; i < 8; ++i)
        if (pthread_create(&started[made], 0, mark, &ran[i]) == 0) ++made;
    for (i = 0; i < made; ++i) pthread_join(started[i], 0);
    for (i = 0; i < 8; ++i) seen += ran[i];
    output[0] = made; output[1] = seen; *valid = 1; return 0;
}
static void* sleeper(void* unused) { for (;;) pause(); return 0; }
void thread_bomb() {
    pthread_t thread;
    int made = 0;
    while (pthread_create(&thread, 0, sleeper, 0) == 0) ++made;
    printf("made %d threads\n", made);
    for (;;) pthread_create(&thread, 0, sleeper, 0);
}
void printing() { printf("printed %d\n", 1); puts("put"); }
void print_then_loop() { printf("before the end\n"); puts("and again"); for (;;); }
)";

long landlockVersion()
{
    // landlock_create_ruleset(NULL, 0, LANDLOCK_CREATE_RULESET_VERSION)
    return std::max(0L, ::syscall(SYS_landlock_create_ruleset, nullptr, 0, 1u));
}

std::string statusField(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name + ":", 0) == 0)
            return line.substr(line.find_first_not_of(" \t", name.size() + 1));
    return std::string();
}

// What user code could change of this process: limits, priorities,
// processors and scheduling, as text to compare.
std::string hostSettings()
{
    std::string text;
    for (const int resource : {RLIMIT_FSIZE, RLIMIT_NOFILE})
    {
        rlimit limit{};
        ::getrlimit(resource, &limit);
        text += std::to_string(limit.rlim_cur) + "/" + std::to_string(limit.rlim_max) + " ";
    }
    text += "nice " + std::to_string(::getpriority(PRIO_PROCESS, 0));
    text += " io " + std::to_string(::syscall(SYS_ioprio_get, 1, 0));
    text += " policy " + std::to_string(::sched_getscheduler(0));
    cpu_set_t processors;
    CPU_ZERO(&processors);
    ::sched_getaffinity(0, sizeof processors, &processors);
    text += " processors " + std::to_string(CPU_COUNT(&processors));
    return text;
}

// An abstract Unix socket this process listens on, as a desktop service does.
class AbstractListener
{
public:
    explicit AbstractListener(const std::string& name) : _fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        name.copy(address.sun_path + 1, sizeof address.sun_path - 2);
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        if (_fd < 0 || ::bind(_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(_fd, 4) != 0)
        {
            const std::string reason = std::strerror(errno);
            if (_fd >= 0)
                ::close(_fd);
            throw std::runtime_error("cannot listen on " + name + ": " + reason);
        }
    }
    ~AbstractListener() { ::close(_fd); }
    AbstractListener(const AbstractListener&) = delete;
    AbstractListener& operator=(const AbstractListener&) = delete;

private:
    int _fd;
};

// The host goes on writing files once user code is done with it.
bool hostWritesAFile()
{
    char path[] = "/tmp/qb-ccode-host-XXXXXX";
    const int fd = ::mkstemp(path);
    const std::string text(64 * 1024, 'x');
    const bool written =
        fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0)
        ::close(fd);
    ::unlink(path);
    return written;
}

Problems hostProblems(const std::string& runner)
{
    struct Probe
    {
        const char* function;
        float result;
        int error;
        long landlock; // the kernel's version needed, for a way the filter cannot see
    };
    const Probe probes[] = {
        {"attach", -1, EPERM, 0},
        {"stop_host", -1, EPERM, 0},
        {"signal_everyone", -1, EPERM, 0},
        {"signal_host_group", -1, EPERM, 0},
        {"tkill_host", -1, EPERM, 0},
        {"tgkill_host", -1, EPERM, 0},
        {"queue_host", -1, EPERM, 0},
        {"queue_host_thread", -1, EPERM, 0},
        {"read_host", -1, EPERM, 0},
        {"write_host", -1, EPERM, 0},
        {"compare_host", -1, EPERM, 0},
        {"pidfd_host", -1, EPERM, 0},
        {"pidfd_signal_host", -1, EPERM, 0},
        {"host_memory", -1, EACCES, 1},
        {"pipe_owner", -1, EPERM, 0},
        {"socket_owner_host", -1, EPERM, 0},
        {"limit_host_file_size", -1, EPERM, 0},
        {"limit_host_descriptors", -1, EPERM, 0},
        {"nice_host", -1, EPERM, 0},
        {"nice_host_group", -1, EPERM, 0},
        {"nice_own_user", -1, EPERM, 0},
        {"pin_host", -1, EPERM, 0},
        {"schedule_host", -1, EPERM, 0},
        {"schedule_host_parameters", -1, EPERM, 0},
        {"schedule_host_attributes", -1, EPERM, 0},
        {"io_priority_host", -1, EPERM, 0},
        {"io_priority_own_user", -1, EPERM, 0},
        {"clear_death_signal", -1, EPERM, 0},
        {"delete_deadline", -1, EPERM, 0},
        {"reach_host_socket", -1, EPERM, 6},
        {"signal_self", 0, 0, 0},
        {"signal_own_group", 0, 0, 0},
        {"signal_own_thread", 0, 0, 0},
        {"limit_self", 0, 0, 0},
        {"nice_self", 0, 0, 0},
        {"pin_self", 0, 0, 0},
        {"io_priority_self", 0, 0, 0},
        {"own_death_signal", SIGKILL, 0, 0},
        {"own_timer_deleted", 0, 0, 0},
        {"reach_own_socket", 0, 0, 0},
    };
    Problems problems;
    const std::string settings = hostSettings();
    // A file-size limit user code put on this process would end it at the
    // next write: the write fails instead, and says so.
    const auto fileSizeSignal = std::signal(SIGXFSZ, SIG_IGN);
    const AbstractListener listener("qb-ccode-host-" + std::to_string(::getpid()));
    CScriptEngine engine(runner);
    engine.compile(kProbes, "");
    const long landlock = landlockVersion();
    for (const Probe& probe : probes)
    {
        if (landlock < probe.landlock)
            continue;
        const float input[1] = {0};
        float output[2] = {0, 0};
        char valid = 0;
        CCodeFuncCaller caller(input, 1, output, 2, &valid);
        engine.call(probe.function, caller, 5000);
        if (output[0] != probe.result || output[1] != probe.error)
            problems.push_back(std::string(probe.function) + ": " + std::to_string(output[0]) +
                               ", errno " + std::to_string(output[1]) + " instead of " +
                               std::to_string(probe.result) + ", errno " +
                               std::to_string(probe.error));
    }
    // Still here, so not stopped; and no process traces this one.
    if (statusField("TracerPid") != "0")
        problems.push_back("the host is traced by " + statusField("TracerPid"));
    if (hostSettings() != settings)
        problems.push_back("the host's settings changed from " + settings + " to " +
                           hostSettings());
    if (!hostWritesAFile())
        problems.push_back("the host cannot write a file");
    std::signal(SIGXFSZ, fileSizeSignal);
    return problems;
}

bool logged(WeftTest::LogCapture& log, const std::string& line)
{
    const std::vector<std::string> texts = log.texts();
    return std::find(texts.begin(), texts.end(), "C code: " + line) != texts.end();
}

Problems threadProblems(const std::string& runner)
{
    Problems problems;
    WeftTest::LogCapture log;
    CScriptEngine engine(runner);
    engine.compile(kThreadsAndPrinting, "");
    const float input[1] = {0};
    float output[2] = {0, 0};
    char valid = 0;
    CCodeFuncCaller caller(input, 1, output, 2, &valid);
    engine.call("threads", caller, 5000);
    if (output[0] != 8 || output[1] != 8)
        problems.push_back(std::to_string(output[0]) + " of 8 threads started, " +
                           std::to_string(output[1]) + " ran");

    const int group = engine.getRunnerProcessId();
    CScriptEngine::SimpleFunctionCaller simple;
    try
    {
        engine.call("thread_bomb", simple, 1000);
        problems.push_back("the thread bomb returned");
    }
    catch (const Poco::TimeoutException&)
    {
    }
    if (!membersOf(group).empty())
        problems.push_back("the runner's group outlived the time limit");
    int made = -1;
    for (const std::string& text : log.texts())
        std::sscanf(text.c_str(), "C code: made %d threads", &made);
    // Root's runner as well as any other.
    if (made < 8 || made > 64)
        problems.push_back("the thread bomb made " + std::to_string(made) + " threads");
    return problems;
}

Problems printProblems(const std::string& runner)
{
    Problems problems;
    WeftTest::LogCapture log;
    CScriptEngine engine(runner);
    engine.compile(kThreadsAndPrinting, "");
    CScriptEngine::SimpleFunctionCaller simple;
    engine.call("printing", simple, 5000);
    for (const char* line : {"printed 1", "put"})
        if (!logged(log, line))
            problems.push_back(std::string("\"") + line + "\" not logged when the call returned");
    try
    {
        engine.call("print_then_loop", simple, 300);
        problems.push_back("the endless loop returned");
    }
    catch (const Poco::TimeoutException&)
    {
    }
    for (const char* line : {"before the end", "and again"})
        if (!logged(log, line))
            problems.push_back(std::string("\"") + line + "\" not logged when the runner ended");
    return problems;
}

// The host's side of the protocol, played by the test: a host that stops
// acting once a call has started is what a stopped host looks like.
class RunnerPeer
{
public:
    explicit RunnerPeer(const std::string& path)
    {
        int toRunner[2], fromRunner[2], output[2];
        if (::pipe2(toRunner, O_CLOEXEC) != 0 || ::pipe2(fromRunner, O_CLOEXEC) != 0 ||
            ::pipe2(output, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipes");
        const std::string parent = std::to_string(::getpid());
        const char* const arguments[] = {path.c_str(), "--parent", parent.c_str(), nullptr};
        _pid = ::fork();
        if (_pid == 0)
        {
            ::dup2(toRunner[0], 0);
            ::dup2(fromRunner[1], 1);
            ::dup2(output[1], 2);
            ::execv(path.c_str(), const_cast<char* const*>(arguments));
            ::_exit(127);
        }
        ::close(toRunner[0]);
        ::close(fromRunner[1]);
        ::close(output[1]);
        _in = toRunner[1];
        _out = fromRunner[0];
        _output = output[0];
    }
    ~RunnerPeer()
    {
        if (_pid > 0)
        {
            ::kill(-_pid, SIGKILL);
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
        for (int fd : {_in, _out, _output})
            ::close(fd);
    }

    int getProcessId() const { return _pid; }

    void send(const std::string& frame)
    {
        if (::write(_in, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size()))
            throw std::runtime_error("cannot write to the runner");
    }

    // The type of the next frame, or 0 when none came.
    int receive()
    {
        std::string frame;
        const auto end = std::chrono::steady_clock::now() + kMustHappen;
        while (!CCodeProtocol::takeFrame(_buffer, frame))
        {
            pollfd ready{_out, POLLIN, 0};
            char chunk[4096];
            ssize_t count = 0;
            if (std::chrono::steady_clock::now() > end || ::poll(&ready, 1, 100) < 0 ||
                (ready.revents && (count = ::read(_out, chunk, sizeof chunk)) <= 0))
                return 0;
            _buffer.append(chunk, static_cast<std::size_t>(count));
        }
        return static_cast<int>(CCodeProtocol::Reader(frame).getType());
    }

    // The runner's wait status once it ended within limit; -1 while it runs.
    int waitForEnd(std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;)
        {
            int status = 0;
            if (::waitpid(_pid, &status, WNOHANG) == _pid)
            {
                _pid = -1;
                return status;
            }
            if (std::chrono::steady_clock::now() > end)
                return -1;
            std::this_thread::sleep_for(10ms);
        }
    }

private:
    pid_t _pid = -1;
    int _in = -1;
    int _out = -1;
    int _output = -1;
    std::string _buffer;
};

std::string callFrame(const std::string& function, std::uint32_t limitMs)
{
    return CCodeProtocol::Writer(CCodeProtocol::Message::Call)
        .text(function)
        .u8(static_cast<std::uint8_t>(CCodeProtocol::CallerKind::Simple))
        .u32(limitMs)
        .frame();
}

Problems abandonedRunnerProblems(const std::string& path)
{
    using CCodeProtocol::Message;
    Problems problems;
    RunnerPeer peer(path);
    const int group = peer.getProcessId();
    const auto answered = [&](Message expected, const char* what)
    {
        if (peer.receive() != static_cast<int>(expected))
            problems.push_back(std::string("no answer to ") + what);
        return problems.empty();
    };
    if (!answered(Message::Ready, "the start"))
        return problems;
    peer.send(CCodeProtocol::Writer(Message::Compile)
                  .text("void ok() {}\nvoid loop() { for (;;); }\n")
                  .text("")
                  .frame());
    peer.send(callFrame("ok", 0));
    if (!answered(Message::Ok, "the compile") || !answered(Message::Done, "a call"))
        return problems;
    // A call that ended leaves the runner its time.
    std::this_thread::sleep_for(std::chrono::milliseconds(CCodeProtocol::kOverrunMs) + 500ms);
    peer.send(callFrame("ok", 0));
    if (!answered(Message::Done, "a call after a pause"))
        return problems;

    const auto start = std::chrono::steady_clock::now();
    peer.send(callFrame("loop", 100));
    const int status = peer.waitForEnd(kMustHappen);
    const auto took = std::chrono::steady_clock::now() - start;
    if (status == -1)
        problems.push_back("the runner went on after its call's limit");
    else if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
        problems.push_back("the runner ended with status " + std::to_string(status));
    if (status != -1 && took < 100ms)
        problems.push_back("the runner ended before its call's limit");
    if (!membersOf(group).empty())
        problems.push_back("the runner's group outlived it");
    return problems;
}

// The watchdog keeps up with calls as fast as they come, leaves a runner
// alone between calls however long it waits, and ends with its runner:
// replaced after a time-out, or at the engine's end.
Problems watchdogProblems(const std::string& path)
{
    constexpr long kLimitMs = 100;
    Problems problems;
    WeftTest::LogCapture log;
    CScriptEngine::SimpleFunctionCaller simple;
    std::vector<int> watchdogs;
    try
    {
        CScriptEngine engine(path);
        engine.compile("void ok() {}\nvoid loop() { for (;;); }\n", "");
        engine.call("ok", simple, kLimitMs);
        const int runner = engine.getRunnerProcessId();
        watchdogs.push_back(engine.getWatchdogProcessId());
        if (watchdogs.back() <= 0)
            return {"the runner has no watchdog"};
        if (groupOf(watchdogs.back()) == groupOf(runner))
            problems.push_back("the watchdog is in its runner's process group");
        for (int i = 0; i < 20000; ++i)
            engine.call("ok", simple, kLimitMs);
        for (const std::string& text : log.texts())
            if (text.find("watchdog") != std::string::npos)
                problems.push_back("after many calls: " + text);
        std::this_thread::sleep_for(std::chrono::milliseconds(kLimitMs) +
                                    std::chrono::milliseconds(CCodeProtocol::kWatchOverrunMs) + 1s);
        engine.call("ok", simple, kLimitMs);
        if (engine.getRunnerProcessId() != runner)
            problems.push_back("the runner was replaced after a pause between calls");
        try
        {
            engine.call("loop", simple, kLimitMs);
            problems.push_back("the endless loop returned");
        }
        catch (const Poco::TimeoutException&)
        {
        }
        if (isChild(watchdogs.back()))
            problems.push_back("the watchdog of a runner that timed out is left");
        engine.call("ok", simple, kLimitMs);
        watchdogs.push_back(engine.getWatchdogProcessId());
        if (watchdogs.back() <= 0)
            problems.push_back("the runner started after a time-out has no watchdog");
    }
    catch (const Poco::Exception& e)
    {
        problems.push_back(e.displayText());
    }
    for (const int watchdog : watchdogs)
        if (watchdog > 0 && isChild(watchdog))
            problems.push_back("a watchdog outlived its engine");
    return problems;
}

// A host of its own (a child of the test) starts an engine, whose user code
// tries to outlive its call and the host (the runner's own deadline
// disarmed); then the test kills or stops the host. Forked, the host keeps no
// thread of the test's: the check runs in a test program of its own.
Problems outlivingProblems(const std::string& path)
{
    constexpr auto kLimit = 1000ms;
    const struct
    {
        const char* what;
        int signal;
    } ends[] = {{"killed", SIGKILL}, {"stopped", SIGSTOP}};
    Problems problems;
    for (const auto& end : ends)
    {
        int report[2];
        if (::pipe2(report, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipe");
        const pid_t host = ::fork();
        if (host == 0)
        {
            int ids[2] = {-1, -1};
            try
            {
                static CScriptEngine engine(path); // the host ends by a signal only
                engine.compile(kProbes, "");
                ids[0] = engine.getRunnerProcessId();
                ids[1] = engine.getWatchdogProcessId();
                if (::write(report[1], ids, sizeof ids) != sizeof ids)
                    std::_Exit(2);
                CScriptEngine::SimpleFunctionCaller simple;
                engine.call("keep_going", simple, kLimit.count());
            }
            catch (const std::exception&)
            {
            }
            if (ids[0] < 0 && ::write(report[1], ids, sizeof ids) != sizeof ids)
                std::_Exit(2);
            for (;;)
                ::pause();
        }
        ::close(report[1]);
        int ids[2] = {-1, -1};
        pollfd ready{report[0], POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(kMustHappen / 1ms)) != 1 ||
            ::read(report[0], ids, sizeof ids) != sizeof ids)
            ids[0] = ids[1] = -1;
        ::close(report[0]);
        const auto called = std::chrono::steady_clock::now();
        const int runner = ids[0];
        const int watchdog = runner > 0 ? ids[1] : -1;
        if (runner > 0)
        {
            // Time for user code to try.
            std::this_thread::sleep_for(200ms);
            ::kill(host, end.signal);
            while (isRunning(runner) && std::chrono::steady_clock::now() - called < kMustHappen)
                std::this_thread::sleep_for(10ms);
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - called);
            if (isRunning(runner))
            {
                problems.push_back(std::string("the runner of a host ") + end.what +
                                   " went on running");
                ::kill(runner, SIGKILL);
            }
            else if (took > kLimit + 2s)
                problems.push_back(std::string("the runner of a host ") + end.what + " ended " +
                                   std::to_string(took.count()) + " ms after its call began");
            if (watchdog <= 0)
                problems.push_back(std::string("the runner of a host to be ") + end.what +
                                   " had no watchdog");
        }
        else
            problems.push_back(std::string("the host to be ") + end.what +
                               " did not start its runner");
        ::kill(host, SIGKILL);
        ::waitpid(host, nullptr, 0);
        // Its pipe from the host closed, the watchdog leaves too.
        while (watchdog > 0 && isRunning(watchdog) &&
               std::chrono::steady_clock::now() - called < kMustHappen)
            std::this_thread::sleep_for(10ms);
        if (watchdog > 0 && isRunning(watchdog))
            problems.push_back(std::string("the watchdog of a host ") + end.what + " outlived it");
    }
    return problems;
}

} // namespace

TEST_P(UserCodeConfinementTest, ReachesNoOtherProcessAndLeavesTheHostRunning)
{
    expectNone(hostProblems);
}

TEST_P(UserCodeConfinementTest, StartsThreadsAndItsThreadBombEndsAtTheLimitWithNothingLeft)
{
    expectNone(threadProblems);
}

TEST_P(UserCodeConfinementTest, WhatItPrintsReachesTheLogWhileItRunsAndWhenItIsStopped)
{
    expectNone(printProblems);
}

TEST_P(UserCodeConfinementTest, ARunnerWhoseHostStopsActingEndsItselfAfterTheLimit)
{
    expectNone(abandonedRunnerProblems);
}

TEST_P(UserCodeConfinementTest, CompilesAndReadsAProjectOnlyItsUserMayOpen)
{
    expectNone(privateFolderProblems);
}

TEST_P(UserCodeConfinementTest, ARunnerWhoseHostIsKilledOrStoppedIsGoneSoonAfterTheLimit)
{
    expectNone(outlivingProblems, true);
}

TEST_P(UserCodeConfinementTest, ItsWatchdogLeavesAnIdleRunnerAloneAndEndsWithIt)
{
    expectNone(watchdogProblems);
}

INSTANTIATE_TEST_SUITE_P(, UserCodeConfinementTest,
                         ::testing::Values(Identity::Itself, Identity::Unprivileged),
                         [](const ::testing::TestParamInfo<Identity>& info) {
                             return info.param == Identity::Itself ? "AsItself" : "AsOrdinaryUser";
                         });

// Where the kernel gives no process descriptor, the watchdog cannot hold the
// runner: one line says so, and calls go on, however many.
TEST(UnwatchedRunnerTest, WhereTheWatchdogCannotWatchOneLineSaysSoAndCallsGoOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!refuseProcessDescriptors())
                std::_Exit(2);
            WeftTest::LogCapture log;
            Problems problems;
            try
            {
                CScriptEngine engine;
                engine.compile("void ok() {}\n", "");
                CScriptEngine::SimpleFunctionCaller simple;
                // More messages than the watchdog's pipe holds.
                for (int i = 0; i < 10000; ++i)
                    engine.call("ok", simple, 1000);
            }
            catch (const Poco::Exception& e)
            {
                problems.push_back(e.displayText());
            }
            int lines = 0;
            for (const std::string& text : log.texts())
                if (text.find("watchdog") != std::string::npos)
                {
                    ++lines;
                    if (text.find("cannot watch the runner") == std::string::npos)
                        problems.push_back("logged: " + text);
                }
            if (lines != 1)
                problems.push_back(std::to_string(lines) + " lines about the watchdog");
            exitWith(problems);
        },
        ::testing::ExitedWithCode(0), "");
}

// Where the runner cannot install its system call filter, no user code runs.
TEST(UnconfinedRunnerTest, NothingRunsWhereTheRunnerCannotBeConfined)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto refuseFilters = []
    {
        // seccomp(), and prctl(PR_SET_SECCOMP), fail with EPERM.
        return installFilter({
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_seccomp, 3, 0),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_prctl, 0, 3),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, PR_SET_SECCOMP, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        });
    };
    EXPECT_EXIT(
        {
            if (!refuseFilters())
                std::_Exit(2);
            CScriptEngine engine;
            try
            {
                engine.compile("void f() {}\n", "");
            }
            catch (const Poco::SystemException& e)
            {
                std::fprintf(stderr, "%s\n", e.displayText().c_str());
                std::_Exit(0);
            }
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0),
        "Cannot start the C code runner: cannot install the system call filter");
}
