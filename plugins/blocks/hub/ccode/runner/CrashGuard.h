// Turns a processor exception in user code (segmentation fault, bus error,
// arithmetic fault, illegal instruction, trap) into a Crashed message with
// the exception's name, then ends the runner: after such a fault nothing in
// the process can be trusted.
#pragma once

namespace Hub
{
namespace CrashGuard
{

// Call once on the main thread, which runs user code; out is the protocol's
// descriptor.
void install(int out);

} // namespace CrashGuard
} // namespace Hub
