// A generated flow made into programs for the code generator's tests: the
// generated text of a model, and a harness that plays the firmware around
// it (notify and the default entry points), prints through put_text and
// ends through finish, which each platform file provides.
#pragma once

#include "Bench/Testing/CProgram.h"

#include <string>
#include <vector>

namespace Bench
{

namespace AST
{
class Dataflow;
}

namespace Testing
{

// The compiler's arguments for the sensor hub's block library a generated
// text needs: its include folder, and those of its sources whose header the
// text includes (each source costs a compilation).
std::vector<std::string> firmwareBlockArguments(const std::string& flows);

// The top-level text of the model, as the firmware includes it.
std::string generateFlow(const AST::Dataflow& model);

// The harness: blockCode (the C functions the blocks call) before the
// generated file included as "flow.inc", and body as main's.
// Output helpers: put_text, put_int, put_bytes(bytes, count).
std::string harness(const std::string& blockCode, const std::string& body);

// The same harness as one unit of a larger program: the flow included from
// include, body as the function's (void function(void)).
std::string harnessUnit(const std::string& include, const std::string& function,
                        const std::string& body);

// put_text and finish on a hosted C library.
extern const char* const HostPlatform;
// The same over semihosting, with the vector table and start of a Cortex-M
// core (the FPU is switched on when there is one).
extern const char* const CortexMPlatform;
// RAM and flash of the two emulated boards, with the stack at the end of
// the first 16 KB of RAM.
extern const char* const CortexMLinkerScript;

// The generated flow text with the harness, compiled with the host's gcc
// (-std=c99 -Wall -Werror, no fused multiply-add, as on the emulated cores; sanitized: address and
// undefined behaviour checks that stop at the first report) and run. A failed compile is returned
// with the compiler's output.
ProcessResult runOnHost(const std::string& flow, const std::string& blockCode,
                        const std::string& body, bool sanitized);

// runOnHost plain and sanitized: the output when both ran to the end with the
// same output; otherwise a text beginning "FAILED" with what each printed.
std::string runOnHostChecked(const std::string& flow, const std::string& blockCode,
                             const std::string& body);

// An emulated Cortex-M board: the core and floating-point options, and the
// emulator's machine name.
struct CortexMBoard
{
    const char* name;
    std::vector<std::string> options;
    const char* machine;
};
const std::vector<CortexMBoard>& cortexMBoards();
// Whether the cross compiler and the emulator are there.
bool hasCortexMTools();
// Whether the build asks for the emulated runs (QB_REQUIRE_M4): then missing
// tools fail a test instead of skipping its emulated part.
bool cortexMToolsRequired();
ProcessResult runOnCortexM(const CortexMBoard& board, const std::string& flow,
                           const std::string& blockCode, const std::string& body);

// Many generated flows in one program, so that a table of them costs one
// compiler run: each flow with its harness is a unit of its own, and run k
// prints "== k" before what its body prints (outputOf gives it back).
struct FlowRun
{
    std::string flow;
    std::string body;
};
ProcessResult runAllOnHost(const std::vector<FlowRun>& runs);
// Without run: only compiled (-c), the size of the program no limit.
ProcessResult runAllOnCortexM(const CortexMBoard& board, const std::vector<FlowRun>& runs,
                              bool run);
std::string outputOf(const std::string& output, std::size_t k);

} // namespace Testing
} // namespace Bench
