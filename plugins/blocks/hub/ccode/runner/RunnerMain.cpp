// weft-ccode-runner: compiles and runs user C for one engine of the host
// process, so that a fault, an endless loop or a stray write in user code
// never reaches the host. Speaks the engine's protocol on its standard input
// and output; what user code prints goes to standard error, which the
// engine reads. User code is confined to the runner (ProcessGuard), the
// runner dies with the engine's process, and no request outlives its time
// limit for long while the engine is stopped: the runner's own deadline ends
// it, and where user code re-armed that deadline, which it shares the process
// with, the runner's watchdog (this program with --watch) does.
#include "ChildCompiler.h"
#include "CrashGuard.h"
#include "ProcessGuard.h"
#include "RunnerDeadline.h"
#include "RunnerIo.h"
#include "RunnerWatchdog.h"
#include "ServedFiles.h"

#include "Hub/CCodeProtocol.h"

#include <Poco/Exception.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

// Enough for any program a block compiles; a runaway allocation fails
// instead of starving the machine.
constexpr rlim_t kAddressSpaceLimit = rlim_t(1) << 30;

// Unbounded recursion ends quickly in a stack overflow, even where the
// user's shell lifted the stack limit.
constexpr rlim_t kStackLimit = rlim_t(8) << 20;

void limitResources()
{
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    const rlimit space{kAddressSpaceLimit, kAddressSpaceLimit};
    ::setrlimit(RLIMIT_AS, &space);
    rlimit stack{};
    if (::getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur > kStackLimit)
    {
        stack.rlim_cur = kStackLimit;
        ::setrlimit(RLIMIT_STACK, &stack);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Installs no user code: nothing of the runner's below applies.
    if (argc == 4 && std::strcmp(argv[1], "--watch") == 0)
        return Hub::RunnerWatchdog::watch(static_cast<pid_t>(std::atol(argv[2])),
                                          static_cast<pid_t>(std::atol(argv[3])));
    // Dies with the engine's process, even while user code loops.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc == 3 && std::strcmp(argv[1], "--parent") == 0 &&
        ::getppid() != static_cast<pid_t>(std::atol(argv[2])))
        return 1;
    limitResources();

    // The protocol moves off descriptors 0 and 1, and standard output goes
    // to standard error, so that printf in user code cannot corrupt it.
    const int in = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
    const int out = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
    if (in < 0 || out < 0 || ::dup2(2, 1) < 0)
        return 2;
    // The runner ends by SIGKILL, which no stdio buffer survives: what user
    // code prints leaves line by line.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nothing >= 0)
    {
        ::dup2(nothing, 0);
        ::close(nothing);
    }
    ::signal(SIGPIPE, SIG_IGN);
    Hub::CrashGuard::install(out);

    using namespace Hub;
    std::unique_ptr<RunnerDeadline> deadline;
    bool leftRoot = false;
    try
    {
        // Standard error is the engine's pipe from here on.
        deadline = std::make_unique<RunnerDeadline>();
        const ProcessGuard::Confinement confinement = ProcessGuard::install(deadline->getId());
        leftRoot = confinement.leftRoot;
        if (!confinement.notes.empty())
            std::cerr << "weft-ccode-runner: " << confinement.notes << std::endl;
    }
    catch (const Poco::Exception& e)
    {
        // Unconfined, user code must not run: the engine is told why instead
        // of Ready.
        try
        {
            RunnerIo(in, out).write(
                CCodeProtocol::Writer(CCodeProtocol::Message::Crashed).text(e.message()).frame());
        }
        catch (const Poco::Exception&)
        {
        }
        return 2;
    }

    try
    {
        RunnerIo io(in, out);
        if (leftRoot)
            ServedFiles::enable(io);
        ChildCompiler compiler(io);
        io.write(CCodeProtocol::Writer(CCodeProtocol::Message::Ready).frame());
        std::string frame;
        while (io.read(frame))
        {
            deadline->arm(std::uint64_t(CCodeProtocol::getTimeLimitMs(frame)) +
                          CCodeProtocol::kOverrunMs);
            ServedFiles::setHandling(true);
            compiler.handle(frame);
            ServedFiles::setHandling(false);
            deadline->disarm();
        }
        return 0;
    }
    catch (const Poco::Exception& e)
    {
        std::cerr << "weft-ccode-runner: " << e.displayText() << std::endl;
    }
    catch (const std::exception& e)
    {
        std::cerr << "weft-ccode-runner: " << e.what() << std::endl;
    }
    return 2;
}
