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
#include <sys/stat.h>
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

// Tells the engine, in place of Ready, why user code cannot run.
void refuse(int in, int out, const std::string& reason)
{
    try
    {
        Hub::RunnerIo(in, out).write(
            Hub::CCodeProtocol::Writer(Hub::CCodeProtocol::Message::Crashed).text(reason).frame());
    }
    catch (const Poco::Exception&)
    {
    }
}

// Whether text is the decimal id of this process's parent.
bool isParent(const char* text)
{
    char* end = nullptr;
    const long id = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && id > 0 && id == ::getppid();
}

// Whether descriptor fd is a pipe, as the engine gives its runner and
// watchdog: a terminal or a file means a start by hand.
bool isPipe(int fd)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode);
}

constexpr const char* kNotByHand =
    "weft-ccode-runner runs the C code of the application's C-code blocks and custom sensor "
    "designers. The application starts it, each time it needs one; it is not started by hand.\n";

} // namespace

int main(int argc, char** argv)
{
    // The engine starts the runner as --parent <its id> and the watchdog as
    // --watch <runner> <its id>, on pipes; anything else is a start by hand,
    // which is told so in words rather than answered in the protocol.
    const bool watchdog = argc == 4 && std::strcmp(argv[1], "--watch") == 0 && isParent(argv[3]);
    const bool runner = argc == 3 && std::strcmp(argv[1], "--parent") == 0 && isParent(argv[2]);
    if (!(watchdog || runner) || !isPipe(0) || !isPipe(1))
    {
        const bool help =
            argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
        std::fputs(kNotByHand, help ? stdout : stderr);
        return 2;
    }
    // Installs no user code: nothing of the runner's below applies.
    if (watchdog)
        return Hub::RunnerWatchdog::watch(static_cast<pid_t>(std::atol(argv[2])),
                                          static_cast<pid_t>(std::atol(argv[3])));
    // Dies with the engine's process, even while user code loops; an engine
    // that ended before this was set is no longer the parent.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (!isParent(argv[2]))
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
        refuse(in, out, e.message());
        return 2;
    }
    catch (const std::exception& e)
    {
        refuse(in, out, e.what());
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
