// What the tests of root's runner share: the settings root runs in (every
// capability, a container's default set, root of a user namespace), each
// made in a child of the test program that runs a check there, and what
// their checks ask of user C.
#pragma once

#include "ConfinementTestSupport.h"

#include <Poco/File.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <linux/capability.h>
#include <ostream>
#include <sched.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Hub
{
namespace Test
{

// What user C's function leaves in output[0..2].
inline std::vector<float> callOf(CScriptEngine& engine, const std::string& function,
                                 float argument = 0)
{
    const float input[1] = {argument};
    std::vector<float> output(3, -1);
    char valid = 0;
    CCodeFuncCaller caller(input, 1, output.data(), output.size(), &valid);
    engine.call(function, caller, 5000);
    return output;
}

// A folder only another user enters, holding a file only they may read, in
// parent; empty when it cannot be made.
inline std::string foreignFile(uid_t owner, const std::string& parent = "/tmp")
{
    std::string name = parent + "/qb-ccode-foreign-XXXXXX";
    char* const folder = ::mkdtemp(&name[0]);
    if (!folder)
        return std::string();
    const std::string file = std::string(folder) + "/secret";
    std::ofstream(file) << "secret\n";
    if (::chmod(file.c_str(), 0600) != 0 || ::chown(file.c_str(), owner, owner) != 0 ||
        ::chmod(folder, 0700) != 0 || ::chown(folder, owner, owner) != 0)
    {
        Poco::File(folder).remove(true);
        return std::string();
    }
    return file;
}

// A container runtime's default capabilities: no CAP_DAC_READ_SEARCH, no
// CAP_SYS_ADMIN, yet CAP_SETUID and CAP_SETGID.
inline constexpr int kContainerCapabilities[] = {
    CAP_CHOWN,      CAP_DAC_OVERRIDE, CAP_FOWNER,      CAP_FSETID,           CAP_KILL,
    CAP_SETGID,     CAP_SETUID,       CAP_SETPCAP,     CAP_NET_BIND_SERVICE, CAP_NET_RAW,
    CAP_SYS_CHROOT, CAP_MKNOD,        CAP_AUDIT_WRITE, CAP_SETFCAP};

inline bool enterContainerCapabilities()
{
    std::uint64_t kept = 0;
    for (const int capability : kContainerCapabilities)
        kept |= std::uint64_t(1) << capability;
    for (int capability = 0; capability <= CAP_LAST_CAP; ++capability)
        if ((kept & (std::uint64_t(1) << capability)) == 0 &&
            ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0)
            return false;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    for (int word = 0; word < _LINUX_CAPABILITY_U32S_3; ++word)
        data[word].effective = data[word].permitted =
            static_cast<std::uint32_t>(kept >> (32 * word));
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Host ids for a namespace's root, apart from those other tests take.
inline std::uint64_t namespaceBase()
{
    return 1000000000u + (static_cast<std::uint64_t>(::getpid()) % 8192) * 65536;
}

inline bool writeMap(pid_t child, const char* which, std::uint64_t count)
{
    std::ofstream map("/proc/" + std::to_string(child) + "/" + which);
    map << "0 " << namespaceBase() << " " << count << "\n";
    map.close();
    return !map.fail();
}

struct Setting
{
    const char* name;
    // Ids of a user namespace the check runs in as its root; 0 for none.
    std::uint64_t namespaceIds;
    bool containerCapabilities;
    // Whether user code runs as a user of its own there.
    bool leavesRoot;
};

inline void PrintTo(const Setting& setting, std::ostream* out)
{
    *out << setting.name;
}

// In a child put in the setting: check's problems, or why the setting could
// not be made.
inline Problems inSetting(const Setting& setting, const std::function<Problems()>& check)
{
    Channel ready, go, result;
    const pid_t child = ::fork();
    if (child == 0)
    {
        bool made = true;
        if (setting.namespaceIds > 0)
            made = ::unshare(CLONE_NEWUSER) == 0;
        ready.put(made ? 1 : 0);
        if (!made || go.take() != 1)
            std::_Exit(2);
        if (setting.namespaceIds > 0 && (::setresgid(0, 0, 0) != 0 || ::setresuid(0, 0, 0) != 0))
            std::_Exit(2);
        if (setting.containerCapabilities && !enterContainerCapabilities())
            std::_Exit(2);
        Problems problems;
        try
        {
            problems = check();
        }
        catch (const std::exception& e)
        {
            problems.push_back(std::string("exception: ") + e.what());
        }
        exitWith(problems);
    }
    const bool madeNamespace = ready.take() == 1;
    const bool mapped = !setting.namespaceIds ||
                        (madeNamespace && writeMap(child, "uid_map", setting.namespaceIds) &&
                         writeMap(child, "gid_map", setting.namespaceIds));
    go.put(mapped ? 1 : 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!madeNamespace || !mapped)
        return {std::string("cannot make the setting: ") + std::strerror(errno)};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {"the check failed with status " + std::to_string(status) +
                " (its problems are above)"};
    return {};
}

} // namespace Test
} // namespace Hub
