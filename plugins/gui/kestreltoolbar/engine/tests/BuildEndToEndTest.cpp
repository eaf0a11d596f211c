// A whole KX51xx build with the real tools: GNU make, arm-none-eabi-gcc,
// objcopy and size (linked into the fake kit's toolchain) on a tiny SDK
// written here, whose Makefile builds the fixed-point library, three custom
// sensor flows (two of them of the shipped matrix blocks, whose C the
// application ships) and a main that feeds them an event, for the emulated
// Cortex-M4 board; then that program runs under qemu. Skipped without the
// tools unless the build requires the Cortex-M4 runs.
#include "Bench/BuildConfiguration.h"
#include "Bench/BuildEnvironment.h"
#include "Bench/Testing/EnvironmentGuard.h"
#include "Bench/Testing/FakeKit.h"
#include "Bench/Testing/GeneratedC.h"
#include "Bench/Testing/GeneratorDouble.h"
#include "BuildRun.h"
#include "GroupProject.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

#include <sstream>

namespace Bench
{
namespace Testing
{

namespace
{

const std::string FirmwareFolder = QB_FIRMWARE_DIR;
const std::string AlgorithmsFolder = FirmwareFolder + "/algorithms";
const std::string CortexM4Folder = FirmwareFolder + "/testsupport/cortex-m4";

// What the SDK declares for the custom sensor code.
const char* const TinySdkApi = R"(#include <stdint.h>
void notify(uint32_t timestamp, const void* data, uint16_t len);
void default_subscribe(void);
void default_unsubscribe(void);
void default_set_period(uint32_t period);
)";

// Feeds the flows one event and checks what they answer: the event itself,
// its outer product with itself and its dot product with itself; the
// fixed-point library's multiplication and the firmware suffix take part too.
const char* const TinySdkMain = R"(#include "semihosting.h"
#include "vltn_scalar_algebra_fxp.h"

#include <string.h>

#define FLOW(Type, name)                                                                       \
    typedef struct Type Type;                                                                  \
    void name##_init(Type* self);                                                              \
    int name##_In_raw_update(Type* self, const uint8_t* data, uint16_t size, uint8_t* result,  \
                             uint8_t* result_ok);
FLOW(Fusion, fusion)
FLOW(Gram, gram)
FLOW(Dot, dot)

void notify(uint32_t timestamp, const void* data, uint16_t len) { (void)timestamp; (void)data; (void)len; }
void default_subscribe(void) {}
void default_unsubscribe(void) {}
void default_set_period(uint32_t period) { (void)period; }

static uint32_t storage[3][128];

int main(void)
{
    const int16_t event[3] = {1, -2, 3};
    static const float outer[9] = {1, -2, 3, -2, 4, -6, 3, -6, 9};
    uint8_t result[36];
    uint8_t ok = 0;
    float values[9];
    Fusion* fusion = (Fusion*)storage[0];
    Gram* gram = (Gram*)storage[1];
    Dot* dot = (Dot*)storage[2];
    fusion_init(fusion);
    gram_init(gram);
    dot_init(dot);
    if (fusion_In_raw_update(fusion, (const uint8_t*)event, sizeof event, result, &ok) != 0 || !ok)
        return 1;
    memcpy(values, result, 3 * sizeof(float));
    if (values[0] != 1.0f || values[1] != -2.0f || values[2] != 3.0f)
        return 2;
    ok = 0;
    if (gram_In_raw_update(gram, (const uint8_t*)event, sizeof event, result, &ok) != 0 || !ok)
        return 4;
    memcpy(values, result, sizeof values);
    if (memcmp(values, outer, sizeof outer) != 0)
        return 5;
    ok = 0;
    if (dot_In_raw_update(dot, (const uint8_t*)event, sizeof event, result, &ok) != 0 || !ok)
        return 6;
    memcpy(values, result, sizeof(float));
    if (values[0] != 14.0f)
        return 7;
    if (vltn_math_mult_q15_fxp(1 << 15, 5) != 5)
        return 3;
    semihosting_write("fusion passed " CUSTOM_FW_VERSION_SUFFIX "\n");
    return 0;
}
)";

const std::string TinySdkMakefile =
    "TOOLCHAIN = @TOOLCHAIN_PATH@\n"
    "CC = $(TOOLCHAIN)/arm-none-eabi-gcc\n"
    "OBJCOPY = $(TOOLCHAIN)/arm-none-eabi-objcopy\n"
    "M4 = -mcpu=cortex-m4 -mthumb -mfloat-abi=hard -mfpu=fpv4-sp-d16\n"
    "C_FLAGS = $(M4) -std=c99 -ffunction-sections -fdata-sections @INCLUDE_DIRS@ -I" +
    AlgorithmsFolder + "/include -I" + CortexM4Folder +
    " -include @SDK_PATH@/sources/hub_api.h @C_DEFINES@\n"
    "LIBRARY = $(wildcard " +
    AlgorithmsFolder + "/src/*.c)\nSUPPORT = " + CortexM4Folder + "/startup.c " + CortexM4Folder +
    "/semihosting.c @SDK_PATH@/sources/main.c\n"
    "all: bin/@OUTPUTNAME@.bin\n"
    "bin/@OUTPUTNAME@.bin: bin/@OUTPUTNAME@.tmp\n\tcp $< $@\n"
    "bin/@OUTPUTNAME@.tmp: bin/@OUTPUTNAME@.elf\n\t$(OBJCOPY) -O binary $< $@\n"
    "bin/@OUTPUTNAME@.elf: $(LIBRARY) $(SUPPORT)\n"
    "\t$(CC) $(C_FLAGS) -Os -nostartfiles -Wl,--gc-sections -T" +
    CortexM4Folder +
    "/cortex-m4.ld -o $@ @OBJ_LIST@ $(LIBRARY) $(SUPPORT) -lm\n"
    "@TARGETS_FILES@@FILES_DEPENDENCY@";
const char* const TinySdkRule = "bin/@OBJECTFILENAME@: @SOURCEFILE@\n"
                                "\t$(CC) $(C_FLAGS) -c $< -o $@\n";

bool hasTools()
{
    for (const char* program : {"make", "arm-none-eabi-gcc", "arm-none-eabi-objcopy",
                                "arm-none-eabi-size", "qemu-system-arm"})
        if (QStandardPaths::findExecutable(program).isEmpty())
            return false;
    return true;
}

// A program's exit code and what it printed on both channels.
std::pair<int, std::string> runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(100000))
    {
        process.kill();
        process.waitForFinished();
        return {-1, "timed out"};
    }
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    return {code, process.readAll().toStdString()};
}

} // namespace

TEST(BuildEndToEndTest, CustomSensorFirmwareBuiltAndRunOnTheEmulatedHub)
{
    if (!hasTools())
    {
        if (cortexMToolsRequired())
            FAIL() << "make, the arm-none-eabi tools and qemu-system-arm are required";
        GTEST_SKIP() << "make, the arm-none-eabi tools or qemu-system-arm are missing";
    }
    EnvironmentGuard guard;
    GroupProject groups;
    FakeKit kit("kx5199", "1.0.0");
    ASSERT_TRUE(
        kit.linkToolchain({"arm-none-eabi-gcc", "arm-none-eabi-objcopy", "arm-none-eabi-size"}));
    kit.writeSdkProperties("fw-config.version = 1\n");
    kit.writeKx51xxTemplates("", "", TinySdkMakefile, TinySdkRule);
    kit.write("sources/hub_api.h", TinySdkApi);
    kit.write("sources/main.c", TinySdkMain);
    OutputPinElement* events = groups.sensor->getOutputPin("data");
    groups.group("Fusion", events, 0);
    // Two flows, three blocks naming the matrix blocks' object: its C is
    // compiled once, or the link would find its functions twice.
    FilterPluginElement* matrix = groups.loadShipped("AlgebraMatrixEmbeddable");
    groups.group(
        "Gram", events, 1, "f@9",
        [&](EmbeddableGroupElement* group, FilterElement* identity)
        {
            FilterElement* column = groups.project.add(group, "T", "BlockMatrixTranspose", matrix);
            FilterElement* product = groups.project.add(group, "P", "BlockMatrixMult", matrix);
            CodegenProject::link(identity->getOutputPin("data"), column->getInputPin("matrix"));
            CodegenProject::link(column->getOutputPin("transpose"),
                                 product->getInputPin("matrixA"));
            CodegenProject::link(identity->getOutputPin("data"), product->getInputPin("matrixB"));
            return product->getOutputPin("matrixAB");
        });
    groups.group(
        "Dot", events, 2, "f@1",
        [&](EmbeddableGroupElement* group, FilterElement* identity)
        {
            FilterElement* dot = groups.project.add(group, "D", "BlockMatrixDotProduct", matrix);
            for (const char* input : {"vectorA", "vectorB"})
                CodegenProject::link(identity->getOutputPin("data"), dot->getInputPin(input));
            return dot->getOutputPin("dot");
        });

    GeneratorDouble generator("kx5199", "1.0.0");
    BuildEnvironment environment(&generator, kit.getHome(), "*.bin", kit.getSdkDir());
    BuildConfiguration configuration(&environment);
    configuration.initialize(groups.device);
    configuration.setFirmwareSuffix("e2e");
    BuildThread thread(&configuration);
    const BuildRun run = runBuild(thread);
    ASSERT_TRUE(run.succeeded) << run.reason << "\n" << run.allLogs();

    // The sizes are the size tool's own.
    const std::string elf = configuration.getBinaryDirPath() + "new-project.elf";
    const auto [sizeCode, sizeOutput] =
        runTool("arm-none-eabi-size", {QString::fromStdString(elf)});
    ASSERT_EQ(0, sizeCode) << sizeOutput;
    std::istringstream lines(sizeOutput);
    std::string header;
    std::getline(lines, header);
    long text = 0, data = 0, bss = 0;
    lines >> text >> data >> bss;
    ASSERT_GT(text, 0);
    EXPECT_EQ("Firmware RAM size: " + std::to_string(data + bss) +
                  " bytes\nFirmware ROM size: " + std::to_string(text + data) + " bytes (" +
                  std::to_string(65535 - text - data) + " bytes remaining)",
              run.logs.back());

    // The program runs on the emulated board and ends well.
    const auto [code, printed] =
        runTool("qemu-system-arm", {"-M", "mps2-an386", "-nographic", "-monitor", "none", "-serial",
                                    "null", "-semihosting-config", "enable=on,target=native",
                                    "-kernel", QString::fromStdString(elf)});
    EXPECT_EQ(0, code) << printed;
    EXPECT_NE(std::string::npos, printed.find("fusion passed -e2e\n")) << printed;
}

} // namespace Testing
} // namespace Bench
