// A process forked while another of its threads is starting the first C code
// runner (and holds the lock the runners' launcher is made under) starts
// runners of its own at once. The other thread is held inside the start by
// the kernel (a system call filter that asks this test about thread starts)
// until the fork has begun.
#include "ConfinementTestSupport.h"

#include <Poco/Exception.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Hub;
using namespace Hub::Test;
using namespace std::chrono_literals;

namespace
{

pid_t threadId()
{
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

// Answers the kernel's questions about thread starts (clone3) of this
// process and what it starts: lets each go on but the first of one thread,
// which it holds until told.
class ThreadStartHold
{
public:
    // Its thread starts before the filter, which would ask it about itself.
    ThreadStartHold() : _thread([this] { serve(); }) {}
    ~ThreadStartHold()
    {
        _stop = true;
        _thread.join();
        // Thread starts fail with ENOSYS from now on, and the C library
        // starts threads the older way.
        if (_listener >= 0)
            ::close(_listener);
    }
    ThreadStartHold(const ThreadStartHold&) = delete;
    ThreadStartHold& operator=(const ThreadStartHold&) = delete;

    // On the calling thread and what it starts from now on; false where the
    // kernel cannot ask.
    bool install()
    {
        std::vector<sock_filter> program = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone3, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
            return false;
        const long listener = ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER,
                                        SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter);
        _listener = static_cast<int>(listener);
        return listener >= 0;
    }

    // The next thread start thread asks for is held.
    void holdFirstStartOf(pid_t thread) { _target = thread; }
    bool waitUntilHeld()
    {
        const auto end = std::chrono::steady_clock::now() + kMustHappen;
        while (!_holding && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(1ms);
        return _holding;
    }
    // Lets the held start go on delay from now.
    void releaseIn(std::chrono::milliseconds delay)
    {
        _releaseAt = (std::chrono::steady_clock::now() + delay).time_since_epoch().count();
    }

private:
    void serve()
    {
        std::uint64_t held = 0;
        while (!_stop)
        {
            const int listener = _listener;
            if (listener < 0)
            {
                std::this_thread::sleep_for(1ms);
                continue;
            }
            pollfd ready{listener, POLLIN, 0};
            if (::poll(&ready, 1, 10) == 1 && (ready.revents & POLLIN) != 0)
            {
                seccomp_notif asked{};
                if (::ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &asked) == 0)
                {
                    if (!_holding && static_cast<pid_t>(asked.pid) == _target)
                    {
                        held = asked.id;
                        _holding = true;
                    }
                    else
                        goOn(listener, asked.id);
                }
            }
            const auto releaseAt = _releaseAt.load();
            if (held != 0 && releaseAt != 0 &&
                std::chrono::steady_clock::now().time_since_epoch().count() >= releaseAt)
            {
                goOn(listener, held);
                held = 0;
            }
        }
        if (held != 0)
            goOn(_listener, held);
    }

    static void goOn(int listener, std::uint64_t id)
    {
        seccomp_notif_resp answer{};
        answer.id = id;
        answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        ::ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &answer);
    }

    std::atomic<int> _listener{-1};
    std::atomic<pid_t> _target{0};
    std::atomic<bool> _holding{false};
    std::atomic<std::chrono::steady_clock::rep> _releaseAt{0};
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

bool compilesAndCalls(const std::string& runner)
{
    try
    {
        CScriptEngine engine(runner);
        engine.compile("void ok(void) {}\n", "");
        CScriptEngine::SimpleFunctionCaller simple;
        engine.call("ok", simple, 5000);
        return true;
    }
    catch (const Poco::Exception&)
    {
        return false;
    }
}

Problems forkProblems(const std::string& runner)
{
    Problems problems;
    ThreadStartHold hold;
    if (!hold.install())
        return {"the kernel cannot hold a thread start"};
    // Its first thread start is the runners' launcher, under the lock.
    std::atomic<bool> started{false};
    std::thread starter(
        [&]
        {
            hold.holdFirstStartOf(threadId());
            started = compilesAndCalls(runner);
        });
    if (!hold.waitUntilHeld())
        problems.push_back("the first runner's start was not held");
    // Long enough for the fork to begin while the launcher is being made.
    hold.releaseIn(300ms);
    const pid_t child = ::fork();
    if (child == 0)
    {
        // A child that cannot start a runner hangs: it ends at the alarm.
        ::alarm(static_cast<unsigned>(kMustHappen / 1s));
        std::_Exit(compilesAndCalls(runner) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        problems.push_back("the forked child could not use a C code engine (status " +
                           std::to_string(status) + ")");
    starter.join();
    if (!started)
        problems.push_back("the thread that started the first runner could not use it");
    return problems;
}

class RunnerForkTest : public UserCodeConfinementTest
{
};

TEST_P(RunnerForkTest, AChildForkedWhileAThreadStartsTheFirstRunnerStartsItsOwn)
{
    expectNone(forkProblems, true);
}

INSTANTIATE_TEST_SUITE_P(, RunnerForkTest,
                         ::testing::Values(Identity::Itself, Identity::Unprivileged),
                         [](const ::testing::TestParamInfo<Identity>& info) {
                             return info.param == Identity::Itself ? "AsItself" : "AsOrdinaryUser";
                         });

} // namespace
