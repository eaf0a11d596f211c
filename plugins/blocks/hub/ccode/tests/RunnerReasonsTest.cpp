// Why root's runner does not leave root, or runs no user C: each case logs
// or throws its own reason, and user C runs, as root, or does not run, as
// the reason says.
#include "RootSettings.h"

#include "WeftTest/LogCapture.h"

#include <Poco/Exception.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Hub;
using namespace Hub::Test;

namespace
{

const char* const kWho = R"(#include <unistd.h>
char who(const float* input, float* output, char* valid) {
    output[0] = getuid(); *valid = 1; return 0;
}
)";

bool limitTasksToOne()
{
    const rlimit one{1, 1};
    return ::setrlimit(RLIMIT_NPROC, &one) == 0;
}

// Tasks of the namespace's upper ids (of four, 2 and 3), alive as long as
// the check's process.
bool holdUpperIds()
{
    for (const uid_t id : {2u, 3u})
    {
        Channel held;
        if (::fork() == 0)
        {
            // Changing user clears the parent-death signal: set after.
            if (::setresgid(id, id, id) != 0 || ::setresuid(id, id, id) != 0 ||
                ::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
                std::_Exit(2);
            held.put(1);
            for (;;)
                ::pause();
        }
        if (held.take() != 1)
            return false;
    }
    return true;
}

// No thread can start in this process or what it starts from now on (clone3
// is missing, clone of a thread fails as at a task limit); processes still
// start. Its launcher thread started a runner before, so it is there.
bool refuseThreadsFromNowOn()
{
    try
    {
        CScriptEngine first;
        first.compile("void f(void) {}\n", "");
    }
    catch (const Poco::Exception&)
    {
        return false;
    }
    std::vector<sock_filter> program = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone3, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAGAIN),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    // Every thread of the process, the launcher among them.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &filter) == 0;
}

struct Reason
{
    const char* name;
    Setting setting;
    // In the setting, before the runner starts; false where it cannot be made.
    std::function<bool()> prepare;
    // What the log (user C runs as root) or the failure (it does not run) says.
    const char* says;
    bool runs;
};

void PrintTo(const Reason& reason, std::ostream* out)
{
    *out << reason.name;
}

const Reason kReasons[] = {
    {"HardTaskLimitOfOne",
     {"EveryCapability", 0, false, false},
     limitTasksToOne,
     "user C runs as root (its hard task limit (RLIMIT_NPROC) is 1, below the two tasks that "
     "telling a free user id takes)",
     true},
    {"HardTaskLimitOfOneInAContainer",
     {"ContainerCapabilities", 0, true, false},
     limitTasksToOne,
     "user C runs as root (its hard task limit (RLIMIT_NPROC) is 1",
     true},
    {"EveryUpperIdOfItsNamespaceHeld",
     {"UserNamespaceOf4Ids", 4, false, false},
     holdUpperIds,
     "user C runs as root (every user id it drew is taken)",
     true},
    {"NoThreadToClaimAUserId",
     {"EveryCapability", 0, false, true},
     refuseThreadsFromNowOn,
     "Cannot start the C code runner: cannot start the thread that claims a user id: "
     "Resource temporarily unavailable",
     false},
};

Problems reasonProblems(const Reason& reason)
{
    if (!reason.prepare())
        return {"cannot prepare the case"};
    Problems problems;
    WeftTest::LogCapture log;
    std::string failure;
    float user = -1;
    try
    {
        CScriptEngine engine;
        engine.compile(kWho, "");
        user = callOf(engine, "who")[0];
    }
    catch (const Poco::Exception& e)
    {
        failure = e.displayText();
    }
    int lines = 0;
    bool said = false;
    for (const std::string& text : log.texts())
        if (text.find("user C runs as root") != std::string::npos)
        {
            ++lines;
            said = said || text.find(reason.says) != std::string::npos;
        }
    if (reason.runs)
    {
        if (!failure.empty() || user != 0)
            problems.push_back("user C ran as user " + std::to_string(user) +
                               " instead of root: " + failure);
        if (lines != 1 || !said)
            problems.push_back(std::to_string(lines) + " lines say user C runs as root, " +
                               (said ? "" : "none ") + "with \"" + reason.says + "\"");
    }
    else
    {
        if (failure.find(reason.says) == std::string::npos)
            problems.push_back("the compile ended with \"" + failure + "\", not \"" + reason.says +
                               "\"");
        if (lines != 0)
            problems.push_back(std::to_string(lines) + " lines say user C runs as root");
    }
    return problems;
}

class RunnerReasonsTest : public ::testing::TestWithParam<Reason>
{
protected:
    void SetUp() override
    {
        if (!isRoot())
            GTEST_SKIP() << "only root's runner leaves root";
    }
};

TEST_P(RunnerReasonsTest, EachCaseGivesItsOwnReasonAndUserCRunsOrNotAsItSays)
{
    const Reason reason = GetParam();
    EXPECT_EQ("", describe(inSetting(reason.setting, [&] { return reasonProblems(reason); })));
}

INSTANTIATE_TEST_SUITE_P(, RunnerReasonsTest, ::testing::ValuesIn(kReasons),
                         [](const ::testing::TestParamInfo<Reason>& info)
                         { return std::string(info.param.name); });

} // namespace
