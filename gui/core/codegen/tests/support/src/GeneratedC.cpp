/*
 * Produces C text from dataflow models, and compiles and runs generated flows on the host or on an
 * emulated Cortex-M board. The harness code reports through put_text() and finish(), which it only
 * declares; a separate platform source defines them for each target, so the same harness runs on
 * both. Single runs include the flow in one harness with its own main. Batch runs give each flow a
 * unit of its own and print a mark before it, by which outputOf() splits the common output. Build
 * failures come back as the compiler's result in place of the program's.
 */
#include "Bench/Testing/GeneratedC.h"

#include "Bench/AST/Dataflow.h"
#include "Bench/PrimitiveCodeWriter.h"

#include "Util/IndentOutputStream.h"

#include <sstream>

namespace Bench
{
namespace Testing
{

namespace
{
// The headers generated flows of the shipped blocks include, and the
// sources of what they call.
const char* const FirmwareBlocksInclude = QB_FIRMWARE_BLOCKS_INCLUDE;

} // namespace

// Returns the include option and the block sources whose headers the flows include, so that unused
// blocks are not compiled.
std::vector<std::string> firmwareBlockArguments(const std::string& flows)
{
    std::vector<std::string> arguments{"-I", FirmwareBlocksInclude};
    std::istringstream sources(QB_FIRMWARE_BLOCKS_SOURCES);
    for (std::string source; std::getline(sources, source, ',');)
    {
        const std::string::size_type slash = source.find_last_of('/');
        // The length drops the folder and the two characters of ".c": "src/foo.c" gives "foo.h".
        // Without a slash, find_last_of() returns npos; the unsigned arithmetic wraps, and "foo.c"
        // still gives "foo.h".
        const std::string header = source.substr(slash + 1, source.size() - slash - 3) + ".h";
        if (flows.find("#include \"" + header + "\"") != std::string::npos)
            arguments.push_back(source);
    }
    return arguments;
}

namespace
{

// Joined because a batch is compiled with one argument list, which must cover the blocks of all
// its flows. The result is just searched for includes, not compiled.
std::string allFlows(const std::vector<FlowRun>& runs)
{
    std::string text;
    for (const FlowRun& run : runs)
        text += run.flow;
    return text;
}
} // namespace

std::string generateFlow(const AST::Dataflow& model)
{
    std::ostringstream text;
    {
        // The inner scope ends the indenting stream before the text is taken from the string
        // stream beneath it.
        Util::IndentOutputStream out(text);
        const PrimitiveCodeWriter writer(model, "");
        PrimitiveCodeWriter::writePragmas(out);
        writer.writeIncludes(out);
        writer.writeFunctions(out);
    }
    return text.str();
}

namespace
{

// What every harness unit starts with: the output helpers and what the
// generated flow calls (notify, the default entry points).
const char* const HarnessHelpers = R"(#include <stdint.h>
#include <string.h>

void put_text(const char* text);
void finish(int status);

static void put_int(long value)
{
    char text[24];
    int at = 23;
    int negative = value < 0;
    unsigned long rest = negative ? 0ul - (unsigned long)value : (unsigned long)value;
    text[at] = 0;
    do
    {
        text[--at] = (char)('0' + rest % 10);
        rest /= 10;
    } while (rest);
    if (negative)
        text[--at] = '-';
    put_text(text + at);
}

static void put_bytes(const void* data, int count)
{
    static const char digits[] = "0123456789abcdef";
    const uint8_t* bytes = (const uint8_t*)data;
    char text[4];
    int i;
    for (i = 0; i < count; ++i)
    {
        text[0] = digits[bytes[i] >> 4];
        text[1] = digits[bytes[i] & 15];
        text[2] = i + 1 < count ? ' ' : 0;
        text[3] = 0;
        put_text(text);
    }
}

static void notify(uint32_t timestamp, const void* data, uint16_t len)
{
    put_text("notify ");
    put_int((long)timestamp);
    put_text(" ");
    put_int(len);
    if (data)
    {
        put_text(": ");
        put_bytes(data, len);
    }
    put_text("\n");
}

static void default_subscribe(void) { put_text("subscribe\n"); }
static void default_unsubscribe(void) { put_text("unsubscribe\n"); }
static void default_set_period(uint32_t period)
{
    put_text("period ");
    put_int((long)period);
    put_text("\n");
}

)";

} // namespace

// The block code stands before the include, so the flow can use what it defines. The body becomes
// the statements of main, which ends through finish(0).
std::string harness(const std::string& blockCode, const std::string& body)
{
    return HarnessHelpers + blockCode + R"(
#include "flow.inc"
int main(void)
{
)" + body +
           R"(
    finish(0);
    return 0;
}
)";
}

// Like harness(), but defines a named function in place of main, so several units can be linked
// together. The helpers are static, so each unit can hold its own copy without a clash at link
// time. The body should end with a newline, as the closing brace follows directly.
std::string harnessUnit(const std::string& include, const std::string& function,
                        const std::string& body)
{
    return HarnessHelpers + ("#include \"" + include + "\"\nvoid " + function + "(void)\n{\n") +
           body + "}\n";
}

// Output goes to the standard stream, which is flushed before exiting, so text printed before an
// early finish() is kept.
const char* const HostPlatform = R"(#include <stdio.h>
#include <stdlib.h>

void put_text(const char* text) { fputs(text, stdout); }
void finish(int status)
{
    fflush(stdout);
    exit(status);
}
)";

// Without an operating system, text and exit status go to the emulator through a semihosting
// breakpoint, with the operation in r0 and its argument in r1. No start files are linked, so
// reset_handler() itself copies .data from flash, clears .bss and, where there is floating-point
// hardware, enables it before main. A fault prints "fault" and finishes with status 3, which the
// emulator reports as 1.
const char* const CortexMPlatform = R"(#include <stdint.h>

static int semihost(int operation, const void* argument)
{
    register int r0 __asm__("r0") = operation;
    register const void* r1 __asm__("r1") = argument;
    __asm__ volatile("bkpt 0xab" : "+r"(r0) : "r"(r1) : "memory");
    return r0;
}

void put_text(const char* text) { semihost(0x04, text); }

void finish(int status)
{
    /* application exit, or a run-time error: the emulator exits with 0 or 1 */
    semihost(0x18, (const void*)(status == 0 ? 0x20026 : 0x20023));
    for (;;)
    {
    }
}

extern int main(void);
extern uint32_t _sdata, _edata, _sidata, _sbss, _ebss, _stack_top;

void reset_handler(void)
{
    uint32_t* from = &_sidata;
    uint32_t* to;
    for (to = &_sdata; to < &_edata;)
        *to++ = *from++;
    for (to = &_sbss; to < &_ebss;)
        *to++ = 0;
#if defined(__ARM_FP)
    *(volatile uint32_t*)0xE000ED88 |= 0xFu << 20; /* CP10 and CP11 */
    __asm__ volatile("dsb\n isb");
#endif
    finish(main());
}

static void fault_handler(void)
{
    put_text("fault\n");
    finish(3);
}

__attribute__((section(".vectors"), used)) static const void* const vectors[16] = {
    &_stack_top, (const void*)reset_handler, (const void*)fault_handler,
    (const void*)fault_handler, (const void*)fault_handler, (const void*)fault_handler,
    (const void*)fault_handler};
)";

// The vector table must come first in flash, where the core looks for its stack pointer and reset
// address; KEEP stops the linker from discarding it. Initialized data is stored in flash but
// addressed in RAM, and reset_handler() relies on the symbols defined here to copy it. The stack
// starts at the end of RAM and grows down toward .bss.
const char* const CortexMLinkerScript = R"(MEMORY
{
    FLASH (rx) : ORIGIN = 0x00000000, LENGTH = 256K
    RAM (rwx) : ORIGIN = 0x20000000, LENGTH = 16K
}
ENTRY(reset_handler)
SECTIONS
{
    .text : { KEEP(*(.vectors)) *(.text*) *(.rodata*) . = ALIGN(4); } > FLASH
    .ARM.exidx : { *(.ARM.exidx*) } > FLASH
    _sidata = LOADADDR(.data);
    .data : { _sdata = .; *(.data*) . = ALIGN(4); _edata = .; } > RAM AT > FLASH
    .bss : { _sbss = .; *(.bss*) *(COMMON) . = ALIGN(4); _ebss = .; } > RAM
    _stack_top = ORIGIN(RAM) + LENGTH(RAM);
}
)";

namespace
{

// gcc's arguments before the program's own files.
std::vector<std::string> hostArguments(const std::string& flows, bool sanitized)
{
    // Warnings count as errors, so generated code that merely draws a warning fails the build.
    // Contraction is off so that a multiply and an add are rounded separately.
    std::vector<std::string> arguments{"-std=c99", "-Wall", "-Werror",
                                       "-O1",      "-g",    "-ffp-contract=off"};
    // With recovery off, the first finding ends the program with a failing status, which
    // runOnHostChecked() then sees.
    if (sanitized)
        arguments.insert(arguments.end(), {"-fsanitize=address,undefined",
                                           "-fno-sanitize-recover=all", "-fno-omit-frame-pointer"});
    const std::vector<std::string> blocks = firmwareBlockArguments(flows);
    arguments.insert(arguments.end(), blocks.begin(), blocks.end());
    return arguments;
}

// arm-none-eabi-gcc's arguments before the program's own files.
std::vector<std::string> cortexMArguments(const CortexMBoard& board, const std::string& flows)
{
    // The board's options choose the core and the float convention, and have to be the same for
    // compiling and linking. One compiler call does both when a program is run.
    std::vector<std::string> arguments = board.options;
    // No fused multiply-add: float results stay those of the host.
    arguments.insert(arguments.end(), {"-std=c99", "-Wall", "-Werror", "-O2", "-ffp-contract=off",
                                       "-ffreestanding"});
    const std::vector<std::string> blocks = firmwareBlockArguments(flows);
    arguments.insert(arguments.end(), blocks.begin(), blocks.end());
    return arguments;
}

// What links a Cortex-M program after its files.
const std::vector<std::string> CortexMLink = {"-nostartfiles", "-T",  "board.ld", "-o",
                                              "program.elf",   "-lm", "-lc",      "-lgcc"};

// Semihosting must be enabled, since the program prints and exits through it. The serial port and
// the monitor are switched off.
ProcessResult runOnQemu(CProgram& program, const CortexMBoard& board)
{
    return program.run("qemu-system-arm",
                       {"-M", board.machine, "-nographic", "-monitor", "none", "-serial", "none",
                        "-semihosting-config", "enable=on,target=native", "-kernel",
                        program.path("program.elf")});
}

// One unit per run ("run<k>.c" including "flow<k>.inc") and a main calling
// them in order; returns the units' file names.
std::vector<std::string> writeRuns(CProgram& program, const std::vector<FlowRun>& runs)
{
    std::vector<std::string> files;
    std::string main = "void put_text(const char* text);\nvoid finish(int status);\n";
    std::string calls;
    for (std::size_t k = 0; k < runs.size(); ++k)
    {
        const std::string n = std::to_string(k);
        program.write("flow" + n + ".inc", runs[k].flow);
        files.push_back(program.write("run" + n + ".c",
                                      harnessUnit("flow" + n + ".inc", "run" + n, runs[k].body)));
        main += "void run" + n + "(void);\n";
        // Prints the mark "== k" on a line of its own before run k; outputOf() depends on this
        // exact form.
        calls += "    put_text(\"== " + n + "\\n\");\n    run" + n + "();\n";
    }
    files.push_back(program.write("main.c", main + "int main(void)\n{\n" + calls +
                                                "    finish(0);\n    return 0;\n}\n"));
    return files;
}

} // namespace

// Builds in a fresh CProgram and runs the result. A non-zero status may come from the compiler or
// from the program; the output tells which.
ProcessResult runOnHost(const std::string& flow, const std::string& blockCode,
                        const std::string& body, bool sanitized)
{
    CProgram program;
    program.write("flow.inc", flow);
    program.write("harness.c", harness(blockCode, body));
    program.write("platform.c", HostPlatform);
    std::vector<std::string> arguments = hostArguments(flow, sanitized);
    arguments.insert(arguments.end(), {"harness.c", "platform.c", "-o", "program", "-lm"});
    ProcessResult built = program.compile("gcc", arguments);
    if (built.status != 0)
        return built;
    return program.run(program.path("program"));
}

ProcessResult runAllOnHost(const std::vector<FlowRun>& runs)
{
    CProgram program;
    // Called with the joined flows, so a block source used by several of them is listed just once.
    std::vector<std::string> arguments = hostArguments(allFlows(runs), false);
    const std::vector<std::string> files = writeRuns(program, runs);
    arguments.insert(arguments.end(), files.begin(), files.end());
    arguments.insert(arguments.end(),
                     {program.write("platform.c", HostPlatform), "-o", "program", "-lm"});
    ProcessResult built = program.compile("gcc", arguments);
    if (built.status != 0)
        return built;
    return program.run(program.path("program"));
}

// With run false the units are only compiled: "-c" leaves out linking, so neither the platform
// source nor the linker options are added, and the compiler's result is returned.
ProcessResult runAllOnCortexM(const CortexMBoard& board, const std::vector<FlowRun>& runs, bool run)
{
    CProgram program;
    program.write("board.ld", CortexMLinkerScript);
    std::vector<std::string> arguments = cortexMArguments(board, allFlows(runs));
    const std::vector<std::string> files = writeRuns(program, runs);
    arguments.insert(arguments.end(), files.begin(), files.end());
    if (!run)
        arguments.insert(arguments.begin(), "-c");
    else
    {
        arguments.push_back(program.write("platform.c", CortexMPlatform));
        arguments.insert(arguments.end(), CortexMLink.begin(), CortexMLink.end());
    }
    ProcessResult built = program.compile("arm-none-eabi-gcc", arguments);
    if (built.status != 0 || !run)
        return built;
    return runOnQemu(program, board);
}

// From "== 0\nsubscribe\n== 1\nperiod 50\n", run 0 gives "subscribe\n" and run 1 gives "period
// 50\n". The last run extends to the end. A run whose mark is missing, for instance because an
// earlier one ended the program, gives an empty string.
std::string outputOf(const std::string& output, std::size_t k)
{
    const std::string start = "== " + std::to_string(k) + "\n";
    const std::string::size_type from = output.find(start);
    if (from == std::string::npos)
        return std::string();
    const std::string::size_type begin = from + start.size();
    const std::string::size_type end = output.find("== " + std::to_string(k + 1) + "\n", begin);
    return output.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Builds and runs the program twice, without and with sanitizers. The plain output is returned
// only if both succeed and print the same; otherwise the text starts with "FAILED" and holds both
// statuses, both outputs and the flow, so a test comparing strings shows the cause.
std::string runOnHostChecked(const std::string& flow, const std::string& blockCode,
                             const std::string& body)
{
    const ProcessResult plain = runOnHost(flow, blockCode, body, false);
    const ProcessResult sanitized = runOnHost(flow, blockCode, body, true);
    if (plain.status == 0 && sanitized.status == 0 && plain.output == sanitized.output)
        return plain.output;
    return "FAILED (" + std::to_string(plain.status) + ", sanitized " +
           std::to_string(sanitized.status) + ")\n" + plain.output + "\n--- sanitized:\n" +
           sanitized.output + "\n--- generated:\n" + flow;
}

// Pairs the compiler options with the matching emulator machine. One board has floating-point
// hardware and the other computes floats in software, so both ways are covered.
const std::vector<CortexMBoard>& cortexMBoards()
{
    static const std::vector<CortexMBoard> boards = {
        {"Cortex-M4 hard-float",
         {"-mcpu=cortex-m4", "-mthumb", "-mfloat-abi=hard", "-mfpu=fpv4-sp-d16"},
         "mps2-an386"},
        {"Cortex-M0", {"-mcpu=cortex-m0", "-mthumb", "-mfloat-abi=soft"}, "microbit"},
    };
    return boards;
}

bool hasCortexMTools()
{
    // Both are needed: the compiler builds the program and the emulator runs it.
    return hasProgram("arm-none-eabi-gcc") && hasProgram("qemu-system-arm");
}

bool cortexMToolsRequired()
{
    // Fixed when the tests are built, through a macro, and independent of what hasCortexMTools()
    // finds.
    return QB_REQUIRE_M4;
}

// The counterpart of runOnHost() for a board: the same harness with another platform source, plus
// the linker script that CortexMLink names as "board.ld".
ProcessResult runOnCortexM(const CortexMBoard& board, const std::string& flow,
                           const std::string& blockCode, const std::string& body)
{
    CProgram program;
    program.write("flow.inc", flow);
    program.write("harness.c", harness(blockCode, body));
    program.write("platform.c", CortexMPlatform);
    program.write("board.ld", CortexMLinkerScript);
    std::vector<std::string> arguments = cortexMArguments(board, flow);
    arguments.insert(arguments.end(), {"harness.c", "platform.c"});
    // The libraries have to follow the sources, because the linker takes from a static library
    // just what earlier files still need.
    arguments.insert(arguments.end(), CortexMLink.begin(), CortexMLink.end());
    ProcessResult built = program.compile("arm-none-eabi-gcc", arguments);
    if (built.status != 0)
        return built;
    return runOnQemu(program, board);
}

} // namespace Testing
} // namespace Bench
