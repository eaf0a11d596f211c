#include "SystemCallFilter.h"

#include <Poco/Exception.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/ioprio.h>
#include <linux/seccomp.h>
#include <linux/sockios.h>
#include <sched.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <vector>

namespace Hub
{
namespace SystemCallFilter
{
namespace
{

#if defined(__x86_64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned kArchitecture = 0;
#endif

constexpr unsigned kNumber = offsetof(seccomp_data, nr);
constexpr unsigned kArch = offsetof(seccomp_data, arch);

// The low word of an argument (both architectures are little-endian): the
// kernel reads a pid, a command or a request from it alone.
constexpr unsigned argument(unsigned index)
{
    return offsetof(seccomp_data, args) + 8 * index;
}

// A filter program whose jumps go forward to places named before they are
// put; BPF jumps only forward, at most 255 instructions.
class Program
{
public:
    using Place = std::size_t;
    static constexpr Place kNext = ~Place(0);

    Place name()
    {
        _places.push_back(kNext);
        return _places.size() - 1;
    }
    void put(Place place) { _places[place] = _code.size(); }
    void load(unsigned offset) { _code.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset)); }
    void answer(unsigned value) { _code.push_back(BPF_STMT(BPF_RET | BPF_K, value)); }
    // To whenTrue when the loaded word passes the test against value, else
    // to otherwise (the next instruction unless given).
    void jump(unsigned short test, unsigned value, Place whenTrue, Place otherwise = kNext)
    {
        _jumps.push_back({_code.size(), whenTrue, otherwise});
        _code.push_back(BPF_JUMP(static_cast<unsigned short>(BPF_JMP | test | BPF_K), value, 0, 0));
    }

    std::vector<sock_filter> resolve() const
    {
        std::vector<sock_filter> code = _code;
        for (const Jump& jump : _jumps)
        {
            code[jump.at].jt = offset(jump.at, jump.whenTrue);
            code[jump.at].jf = offset(jump.at, jump.otherwise);
        }
        return code;
    }

private:
    struct Jump
    {
        std::size_t at;
        Place whenTrue;
        Place otherwise;
    };

    unsigned char offset(std::size_t from, Place to) const
    {
        if (to == kNext)
            return 0;
        const std::size_t target = _places.at(to);
        if (target == kNext || target <= from || target - from - 1 > 255)
            throw Poco::BugcheckException("a jump of the system call filter cannot be made");
        return static_cast<unsigned char>(target - from - 1);
    }

    std::vector<sock_filter> _code;
    std::vector<Place> _places;
    std::vector<Jump> _jumps;
};

// At place: to whenAny when the argument is one of values, else to otherwise.
void branchOnArgument(Program& program, Program::Place place, unsigned index,
                      const std::vector<unsigned>& values, Program::Place whenAny,
                      Program::Place otherwise)
{
    program.put(place);
    program.load(argument(index));
    for (std::size_t i = 0; i < values.size(); ++i)
        program.jump(BPF_JEQ, values[i], whenAny,
                     i + 1 < values.size() ? Program::kNext : otherwise);
}

// Refused with EPERM: starting a process or another program, and reaching
// into another process. clone is refused unless it makes a thread; clone3,
// whose flags a filter cannot see, fails with ENOSYS, so that the C library
// falls back to clone. Signals go only to the runner, its threads and its
// group; no descriptor is given an owner to signal. Limits, priorities and
// processors are changed only for the runner, by 0 or its process id (its
// group's too): a filter cannot tell the ids of the runner's other threads
// from another process's, so a thread of user code changes its own through
// 0. The runner's parent-death signal, which ends it with the application,
// cannot be changed, nor its deadline timer deleted (the runner re-arms that
// timer for every request, which user code, in the same process, could do as
// well). Another architecture or ABI ends the runner.
std::vector<sock_filter> filterProgram(pid_t self, int deadlineTimer)
{
    const unsigned selfWord = static_cast<unsigned>(self);
    const unsigned groupWord = static_cast<unsigned>(-self);
    const std::vector<unsigned> refused = {
#ifdef SYS_fork
        SYS_fork,
#endif
#ifdef SYS_vfork
        SYS_vfork,
#endif
        SYS_execve, SYS_execveat,   SYS_ptrace,      SYS_process_vm_readv, SYS_process_vm_writev,
        SYS_kcmp,   SYS_pidfd_open, SYS_pidfd_getfd, SYS_pidfd_send_signal};
    const std::vector<unsigned> signalFirstArgument = {SYS_tkill, SYS_tgkill, SYS_rt_sigqueueinfo,
                                                       SYS_rt_tgsigqueueinfo};
    // Their first argument names the process, 0 the caller.
    const std::vector<unsigned> processFirstArgument = {SYS_prlimit64, SYS_sched_setaffinity,
                                                        SYS_sched_setscheduler, SYS_sched_setparam,
                                                        SYS_sched_setattr};
    // Their first argument says what the second names: a process or a group
    // (both the runner's own by 0 or its id), or a user, whose processes are
    // the application's too.
    const std::vector<unsigned> targetKinds[] = {{PRIO_PROCESS, PRIO_PGRP},
                                                 {IOPRIO_WHO_PROCESS, IOPRIO_WHO_PGRP}};

    Program program;
    const auto allow = program.name();
    const auto deny = program.name();
    const auto noSystemCall = program.name();
    const auto end = program.name();
    const auto cloneFlags = program.name();
    const auto killTarget = program.name();
    const auto signalTarget = program.name();
    const auto fileCommand = program.name();
    const auto ioctlRequest = program.name();
    const auto processTarget = program.name();
    const auto priorityKind = program.name();
    const auto ioPriorityKind = program.name();
    const auto kindTarget = program.name();
    const auto processOption = program.name();
    const auto timerTarget = program.name();

    program.load(kArch);
    program.jump(BPF_JEQ, kArchitecture, Program::kNext, end);
    program.load(kNumber);
#if defined(__x86_64__)
    // The x32 numbers.
    program.jump(BPF_JGE, 0x40000000u, deny);
#endif
    for (const unsigned number : refused)
        program.jump(BPF_JEQ, number, deny);
    program.jump(BPF_JEQ, SYS_clone3, noSystemCall);
    program.jump(BPF_JEQ, SYS_clone, cloneFlags);
    program.jump(BPF_JEQ, SYS_kill, killTarget);
    for (const unsigned number : signalFirstArgument)
        program.jump(BPF_JEQ, number, signalTarget);
    program.jump(BPF_JEQ, SYS_fcntl, fileCommand);
    program.jump(BPF_JEQ, SYS_ioctl, ioctlRequest);
    for (const unsigned number : processFirstArgument)
        program.jump(BPF_JEQ, number, processTarget);
    program.jump(BPF_JEQ, SYS_setpriority, priorityKind);
    program.jump(BPF_JEQ, SYS_ioprio_set, ioPriorityKind);
    program.jump(BPF_JEQ, SYS_prctl, processOption);
    program.jump(BPF_JEQ, SYS_timer_delete, timerTarget);
    program.answer(SECCOMP_RET_ALLOW);

    program.put(cloneFlags);
    program.load(argument(0));
    program.jump(BPF_JSET, CLONE_THREAD, allow, deny);
    // kill: the runner, its own group (0) or its group by number; the other
    // signals: the runner's thread group, or for tkill its first thread.
    branchOnArgument(program, killTarget, 0, {selfWord, 0, groupWord}, allow, deny);
    branchOnArgument(program, signalTarget, 0, {selfWord}, allow, deny);
    branchOnArgument(program, fileCommand, 1, {F_SETOWN, F_SETOWN_EX}, deny, allow);
    branchOnArgument(program, ioctlRequest, 1, {FIOSETOWN, SIOCSPGRP}, deny, allow);
    branchOnArgument(program, processTarget, 0, {0, selfWord}, allow, deny);
    branchOnArgument(program, priorityKind, 0, targetKinds[0], kindTarget, deny);
    branchOnArgument(program, ioPriorityKind, 0, targetKinds[1], kindTarget, deny);
    branchOnArgument(program, kindTarget, 1, {0, selfWord}, allow, deny);
    branchOnArgument(program, processOption, 0, {PR_SET_PDEATHSIG}, deny, allow);
    branchOnArgument(program, timerTarget, 0, {static_cast<unsigned>(deadlineTimer)}, deny, allow);

    program.put(allow);
    program.answer(SECCOMP_RET_ALLOW);
    program.put(deny);
    program.answer(SECCOMP_RET_ERRNO | EPERM);
    program.put(noSystemCall);
    program.answer(SECCOMP_RET_ERRNO | ENOSYS);
    program.put(end);
    program.answer(SECCOMP_RET_KILL_PROCESS);
    return program.resolve();
}

} // namespace

void install(pid_t self, int deadlineTimer)
{
    if (kArchitecture == 0)
        throw Poco::SystemException("no system call filter for this architecture");
    std::vector<sock_filter> program = filterProgram(self, deadlineTimer);
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    if (::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0)
        throw Poco::SystemException(std::string("cannot install the system call filter: ") +
                                    std::strerror(errno));
}

} // namespace SystemCallFilter
} // namespace Hub
