// Generated flows compiled with a real C compiler and run with a harness that
// plays the firmware: sample decoding and encoding, the entry points and the
// notifications, natively and on emulated Cortex-M cores.
#include "Bench/Testing/GeneratedC.h"
#include "Bench/Testing/CodegenFlow.h"

#include "Bench/EmbeddableGroupElement.h"
#include "Bench/FilterElement.h"

#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::CodegenFlow;
using Testing::ProcessResult;

// The block functions of a Stateful block: init prints what it was given,
// update prints its input (in thousandths) and scales it by the gain, and
// fails on an input of 99.
const char* const StatefulCode = R"(
typedef struct
{
    float gain[6];
    float* history;
} stateful_t;

static void stateful_init(stateful_t* s, const float* gain, float* history, int32_t size)
{
    memcpy(s->gain, gain, sizeof s->gain);
    s->history = history;
    put_text("init ");
    put_int(size);
    put_text(" ");
    put_int((long)gain[5]);
    put_text("\n");
}

#ifdef SCALAR_IN
static int stateful_update(stateful_t* s, float value, uint32_t n, float* out)
{
    const float* in = &value;
#else
static int stateful_update(stateful_t* s, const float* in, uint32_t n, float* out)
{
#endif
    uint32_t k;
    put_text("in");
    for (k = 0; k < n; ++k)
    {
        put_text(" ");
        put_int((long)(in[k] * 1000));
    }
    put_text("\n");
    if (in[0] == 99)
        return 1;
    for (k = 0; k < n; ++k)
        out[k] = in[k] * s->gain[k];
    s->history[0] = in[0];
    return 0;
}
)";

// The functions a C-code block C exports: an output only for a positive first value.
const char* const CCode = R"(
static void c_init(void) { put_text("c init\n"); }

static char c_data_event(const float* input, float* output, char* outputValid)
{
    if (input[0] <= 0)
        return 0;
    output[0] = input[0] * 10;
    output[1] = input[1] * 10;
    *outputValid = 1;
    return 0;
}
)";

// Harness statements run before the samples. With StatefulCode they print "init 7 6" (the size
// argument and the last gain), then subscribe, unsubscribe and "period 50". The accelerometer's
// own period call adds no line, so the expected outputs have none for 20.
const char* const EntryPoints =
    "init(); subscribe_event(); unsubscribe_event(); period_event(50);\n"
    "accelerometer_period_event(20);\n";

// The padding is skipped at the start of the event: with "u8 *u8 f" and 2, the bytes 0xaa and 0xbb
// are passed over and 0x05 is the first value. An item marked * is skipped as well.
std::string sensorHelp(const std::string& format, int padding)
{
    return "<filter name='Sensor'><sensor-format>" + format +
           "</sensor-format><sensor-event-padding>" + std::to_string(padding) +
           "</sensor-event-padding></filter>";
}

// The sensor's events, in the given format, through S (Stateful) to the
// output in outputFormat.
struct StatefulFlow
{
    // The format argument says how event bytes are decoded; outputFormat says how the result is
    // encoded for the notification.
    StatefulFlow(const std::string& format, int padding, const std::string& outputFormat)
        : f(QString::fromStdString(sensorHelp(format, padding)))
    {
        FilterElement* s = f.add("S", "Stateful");
        f.input("In", s, "in");
        f.output(s);
        f.fusion->setProperty("Format", outputFormat.c_str());
    }
    CodegenFlow f;
};

std::string runHost(const CodegenFlow& f, const std::string& blockCode, const std::string& body)
{
    return Testing::runOnHostChecked(Testing::generateFlow(f.dataflow), blockCode, body);
}

// The gains start 1, 2, 3. In the first row the bytes decode to 1, -1 and 256, which the block
// prints in thousandths and scales to 1, -2 and 768; as s16 these are 01 00, fe ff and 00 03. A
// notify line gives the first argument of the data event, the byte count and the bytes.
TEST(GeneratedCTest, RawUpdatesDecodeAndEncodeSamples)
{
    const struct
    {
        const char* format;
        int padding;
        const char* outputFormat;
        const char* bytes; // C initialiser of the event, padding included
        const char* output;
    } cases[] = {
        {"s16@3", 0, "s16@3", "0x01, 0x00, 0xff, 0xff, 0x00, 0x01",
         "in 1000 -1000 256000\nnotify 7 6: 01 00 fe ff 00 03\n"},
        {"u8 *u8 f", 2, "f s16", "0xaa, 0xbb, 0x05, 0xee, 0x00, 0x00, 0xc0, 0x3f",
         "in 5000 1500\nnotify 7 6: 00 00 a0 40 03 00\n"},
        {"f@3", 0, "s32q16@3",
         "0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x80, 0xbf, 0x00, 0x00, 0x00, 0x40",
         "in 500 -1000 2000\nnotify 7 12: 00 80 00 00 00 00 fe ff 00 00 06 00\n"},
        {"s32q16 u16 s8", 0, "f@3", "0x00, 0x80, 0xff, 0xff, 0x10, 0x00, 0xfc",
         "in -500 16000 -4000\nnotify 7 12: 00 00 00 bf 00 00 00 42 00 00 40 c1\n"},
        // One value: a scalar, passed by value; one output byte.
        {"u8", 0, "u8", "0x07", "in 7000\nnotify 7 1: 07\n"},
    };
    for (const auto& c : cases)
    {
        StatefulFlow flow(c.format, c.padding, c.outputFormat);
        ASSERT_EQ(flow.f.build(), "") << c.format;
        const std::string body = std::string("uint8_t event[] = {") + c.bytes + "};\n" +
                                 EntryPoints +
                                 "accelerometer_data_event(7, event, sizeof event);\n";
        // The block must be compiled with the signature the generated call uses: by value for a
        // single item, by pointer otherwise. The output format picks out the one-value row, so
        // another row with one value but a different output format would need this condition
        // extended.
        const std::string code = std::string(c.outputFormat) == "u8"
                                     ? "#define SCALAR_IN\n" + std::string(StatefulCode)
                                     : StatefulCode;
        EXPECT_EQ(runHost(flow.f, code, body),
                  "init 7 6\nsubscribe\nunsubscribe\nperiod 50\n" + std::string(c.output))
            << c.format;
    }
}

// A complete event is 6 bytes: 2 of padding and two s16. Lengths 1 and 5 stop before the block
// runs, so no "in" line appears. An input of 99 reaches the block, which returns 1, and so prints
// its "in" line but sends no notification. Only the last event, 4 and 5, gets through as 4 and 10.
TEST(GeneratedCTest, ShortOrFailedSamplesNotifyNothing)
{
    StatefulFlow flow("s16@2", 2, "s16@2");
    ASSERT_EQ(flow.f.build(), "");
    // ok starts at 7 so that the printed 0 proves the raw update cleared it. The call with 3 bytes
    // also returns -1.
    const std::string body = R"(
uint8_t event[] = {0, 0, 4, 0, 5, 0};
uint8_t failing[] = {0, 0, 99, 0, 5, 0};
uint8_t result[4];
uint8_t ok = 7;
)" + std::string(EntryPoints) +
                             R"(
put_int(fusion_In_raw_update(&self, event, 3, result, &ok));
put_text(" ");
put_int(ok);
put_text("\n");
accelerometer_data_event(1, event, 1);
accelerometer_data_event(2, event, 5);
accelerometer_data_event(3, failing, sizeof failing);
accelerometer_data_event(4, event, sizeof event);
)";
    EXPECT_EQ(runHost(flow.f, StatefulCode, body),
              "init 7 6\nsubscribe\nunsubscribe\nperiod 50\n-1 0\nin 99000 5000\n"
              "in 4000 5000\nnotify 4 4: 04 00 0a 00\n");
}

// The flow of a C-code block C with a fixed input of two values.
struct CCodeFlow
{
    CCodeFlow()
        : f(QString::fromStdString(sensorHelp("s16@2", 0)) +
            "<filter name='CCode'><inputpins><pin dynamicname='input'><data-size></data-size>"
            "<vector-size>2</vector-size></pin></inputpins></filter>")
    {
        // The block's name in lower case is the prefix of the functions the generated code calls,
        // so it must match c_init and c_data_event in CCode.
        FilterElement* c = f.add("C", "CCode");
        f.input("In", c, "input");
        // This pin is named output, so it is passed explicitly.
        f.output(c, "output");
        f.fusion->setProperty("Format", "s16@2");
    }
    CodegenFlow f;
};

// c_data_event returns 0 for both events, so only the valid flag tells them apart. The first value
// of negative is -3, the flag stays unset and event 10 gives no line. positive holds 3 and -2,
// which become 30 and -20, or 1e 00 ec ff.
TEST(GeneratedCTest, CCodeOutputsOnlyWhenValid)
{
    CCodeFlow flow;
    ASSERT_EQ(flow.f.build(), "");
    const std::string body = R"(
uint8_t positive[] = {3, 0, 0xfe, 0xff};
uint8_t negative[] = {0xfd, 0xff, 1, 0};
)" + std::string(EntryPoints) +
                             R"(
accelerometer_data_event(10, negative, sizeof negative);
accelerometer_data_event(11, positive, sizeof positive);
)";
    EXPECT_EQ(runHost(flow.f, CCode, body),
              "c init\nsubscribe\nunsubscribe\nperiod 50\nnotify 11 4: 1e 00 ec ff\n");
}

// Standard C has no empty struct, so a flow without state gets a dummy member. The searches match
// tabs and line breaks exactly, so a change in the generator's layout shows up here too.
TEST(GeneratedCTest, StatelessFlowText)
{
    CCodeFlow flow;
    ASSERT_EQ(flow.f.build(), "");
    const std::string text = Testing::generateFlow(flow.f.dataflow);
    EXPECT_NE(text.find("typedef struct Fusion\n{\n\t// stateless (avoid empty struct)\n"
                        "\tvoid* dummy;\n} Fusion;\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\t{\n\t\t// external state of block 'C'\n\t\tc_init();\n\t}\n"),
              std::string::npos)
        << text;
}

TEST(GeneratedCTest, CortexMRunsGiveTheHostBytes)
{
    // This check must precede the skip: where the tools are required their absence is a failure,
    // elsewhere the test is merely skipped.
    if (!Testing::hasCortexMTools() && Testing::cortexMToolsRequired())
        FAIL() << "arm-none-eabi-gcc or qemu-system-arm missing";
    if (!Testing::hasCortexMTools())
        GTEST_SKIP() << "arm-none-eabi-gcc or qemu-system-arm missing (gcc-arm-none-eabi, "
                        "libnewlib-arm-none-eabi, qemu-system-arm)";
    // After 1 byte of padding the s16 items lie at offsets 1 and 4 and the float at 6. They decode
    // to -1, 16 and -1.5, and the gains turn them into -1, 32 and -4.5, sent as two s16 and a
    // float, 8 bytes.
    StatefulFlow flow("s16 *u8 s16 f", 1, "s16@2 f");
    ASSERT_EQ(flow.f.build(), "");
    // Odd offsets: the items are not aligned.
    const std::string body = R"(
uint8_t event[] = {0xaa, 0xff, 0xff, 0x00, 0x10, 0x00, 0x00, 0x00, 0xc0, 0xbf};
)" + std::string(EntryPoints) +
                             R"(
accelerometer_data_event(5, event, sizeof event);
)";
    // Generated once, so the host and the boards compile the same text.
    const std::string flowText = Testing::generateFlow(flow.f.dataflow);
    const ProcessResult host = Testing::runOnHost(flowText, StatefulCode, body, false);
    ASSERT_EQ(host.status, 0) << host.output;
    // The host's output is checked against fixed bytes first; otherwise the boards could agree
    // with a wrong result.
    EXPECT_EQ(host.output, "init 7 6\nsubscribe\nunsubscribe\nperiod 50\nin -1000 16000 -1500\n"
                           "notify 5 8: ff ff 20 00 00 00 90 c0\n");
    for (const Testing::CortexMBoard& board : Testing::cortexMBoards())
    {
        const ProcessResult run = Testing::runOnCortexM(board, flowText, StatefulCode, body);
        // EXPECT lets the loop go on, so one failing board does not hide the results of the
        // others.
        EXPECT_EQ(run.status, 0) << board.name << ": " << run.output;
        EXPECT_EQ(run.output, host.output) << board.name;
    }
}

} // namespace
} // namespace Bench
