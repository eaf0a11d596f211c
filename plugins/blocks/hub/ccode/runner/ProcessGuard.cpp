#include "ProcessGuard.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace Hub
{
namespace ProcessGuard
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
// The low word of clone's flags (the first argument).
constexpr unsigned kCloneFlags = offsetof(seccomp_data, args[0]);

sock_filter statement(unsigned short code, unsigned value)
{
    return sock_filter{code, 0, 0, value};
}

sock_filter jump(unsigned short test, unsigned value, unsigned char whenTrue,
                 unsigned char otherwise)
{
    return sock_filter{static_cast<unsigned short>(BPF_JMP | test | BPF_K), whenTrue, otherwise,
                       value};
}

sock_filter answer(unsigned value)
{
    return statement(BPF_RET | BPF_K, value);
}

// fork, vfork, execve and execveat fail with EPERM, and so does clone unless
// it makes a thread; clone3, whose flags a filter cannot see, fails with
// ENOSYS so that the C library falls back to clone. Another architecture or
// ABI ends the runner.
std::vector<sock_filter> filterProgram()
{
    const unsigned denied = SECCOMP_RET_ERRNO | EPERM;
    std::vector<sock_filter> program = {
        statement(BPF_LD | BPF_W | BPF_ABS, kArch),
        jump(BPF_JEQ, kArchitecture, 1, 0),
        answer(SECCOMP_RET_KILL_PROCESS),
        statement(BPF_LD | BPF_W | BPF_ABS, kNumber),
    };
#if defined(__x86_64__)
    // The x32 numbers.
    program.push_back(jump(BPF_JGE, 0x40000000u, 0, 1));
    program.push_back(answer(denied));
#endif
    const std::vector<unsigned> refused = {
#ifdef SYS_fork
        SYS_fork,
#endif
#ifdef SYS_vfork
        SYS_vfork,
#endif
        SYS_execve, SYS_execveat};
    const auto count = static_cast<unsigned char>(refused.size());
    // After the list: clone3, clone, then allow, deny, ENOSYS, the clone check.
    for (unsigned char i = 0; i < count; ++i)
        program.push_back(jump(BPF_JEQ, refused[i], static_cast<unsigned char>(count + 2 - i), 0));
    program.push_back(jump(BPF_JEQ, SYS_clone3, 3, 0));
    program.push_back(jump(BPF_JEQ, SYS_clone, 3, 0));
    program.push_back(answer(SECCOMP_RET_ALLOW));
    program.push_back(answer(denied));
    program.push_back(answer(SECCOMP_RET_ERRNO | ENOSYS));
    program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, kCloneFlags));
    program.push_back(jump(BPF_JSET, CLONE_THREAD, 0, 1));
    program.push_back(answer(SECCOMP_RET_ALLOW));
    program.push_back(answer(denied));
    return program;
}

std::string failure(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

std::string install()
{
    if (::setsid() < 0)
        return failure("cannot start a process group");
    // Where the filter is missing, at least for a user without privileges.
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_NPROC, &none);
    if (kArchitecture == 0)
        return "no system call filter for this architecture";
    std::vector<sock_filter> program = filterProgram();
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return failure("cannot forbid new privileges");
    if (::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0)
        return failure("cannot install the system call filter");
    return std::string();
}

} // namespace ProcessGuard
} // namespace Hub
