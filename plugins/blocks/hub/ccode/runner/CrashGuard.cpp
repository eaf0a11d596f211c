#include "CrashGuard.h"

#include "Hub/CCodeProtocol.h"
#include "Hub/CCodeText.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <pthread.h>
#include <ucontext.h>
#include <unistd.h>

namespace Hub
{
namespace CrashGuard
{
namespace
{

int gOut = -1;
std::uintptr_t gStackLow = 0;
std::uintptr_t gStackHigh = 0;
// Below the stack's lowest address the kernel keeps a gap; a fault there is
// the stack running out.
constexpr std::uintptr_t kGuardGap = 1u << 20;

void put32(char* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<char>(value >> (8 * i));
}

// A fault next to the stack pointer is a push or call that found no stack
// left, wherever the stack's end lies.
constexpr std::uintptr_t kNearStackPointer = 1u << 16;

std::uintptr_t stackPointer(void* context)
{
    const auto* machine = &static_cast<ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(machine->gregs[REG_RSP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(machine->sp);
#else
    (void)machine;
    return 0;
#endif
}

bool isStackFault(std::uintptr_t address, void* context)
{
    const std::uintptr_t pointer = stackPointer(context);
    const bool nearPointer = pointer != 0 && address + kNearStackPointer >= pointer &&
                             address <= pointer + kNearStackPointer;
    return nearPointer || (address >= gStackLow - kGuardGap && address < gStackHigh);
}

// Only async-signal-safe work: the frame is built in place and written.
void onFault(int signal, siginfo_t* info, void* context)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    const bool stack = signal == SIGSEGV && isStackFault(address, context);
    const char* name =
        CCodeText::exceptionName(CCodeText::exceptionCodeOfSignal(signal, info->si_code, stack));
    std::uint32_t length = 0;
    while (name[length] && length < 200)
        ++length;
    char frame[256];
    put32(frame, 1 + 4 + length);
    frame[4] = static_cast<char>(CCodeProtocol::Message::Crashed);
    put32(frame + 5, length);
    for (std::uint32_t i = 0; i < length; ++i)
        frame[9 + i] = name[i];
    const std::size_t size = 9 + length;
    std::size_t done = 0;
    while (done < size)
    {
        const ssize_t count = ::write(gOut, frame + done, size - done);
        if (count <= 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    ::_exit(70);
}

} // namespace

void install(int out)
{
    gOut = out;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0)
    {
        void* low = nullptr;
        std::size_t size = 0;
        pthread_attr_getstack(&attributes, &low, &size);
        gStackLow = reinterpret_cast<std::uintptr_t>(low);
        gStackHigh = gStackLow + size;
        pthread_attr_destroy(&attributes);
    }
    // The handler needs a stack of its own: the fault may be the stack's end.
    static char alternate[1 << 16];
    stack_t stack{};
    stack.ss_sp = alternate;
    stack.ss_size = sizeof alternate;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action
    {
    };
    action.sa_sigaction = onFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace CrashGuard
} // namespace Hub
