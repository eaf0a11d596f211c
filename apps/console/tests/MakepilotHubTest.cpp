// Projects the application saves with each sensor-hub device block of the
// application folder, an accelerometer on it, read and built by makepilot
// on a fake kit of that device with a stand-in make.
#include "MakepilotFixture.h"

#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PinElement.h"
#include "Bench/ProjectWriter.h"
#include "Bench/Testing/FakeKit.h"
#include "Bench/Testing/StandInTool.h"
#include "Bench/Testing/TestProject.h"
#include "Hub/BlockDeviceBase.h"
#include "Hub/FirmwareGeneratorBase.h"
#include "HubTest/HostileBuildValues.h"
#include "Weft/Core/ComponentVersion.h"

#include <Poco/Environment.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace
{

using Bench::Testing::FakeKit;
using Bench::Testing::StandInTool;

const char* const SensorOptions = "version = 1\n"
                                  "sensor.acc.type.definition = CFG_ACC\n"
                                  "sensor.acc.values = OFF;ON\n"
                                  "sensor.acc.type.vsensor = VSENSOR_ID_ACCELEROMETER\n"
                                  "sensor.gyro.type.definition = CFG_GYRO\n"
                                  "sensor.gyro.values = OFF;ON\n"
                                  "sensor.gyro.type.vsensor = VSENSOR_ID_GYROSCOPE\n";
const char* const ConfigTemplate = "acc=@CFG_ACC@ gyro=@CFG_GYRO@\n";

// The kit's own rule form, with gcc compiling each source against the
// hub's headers of the test designer SDK: it runs its compiler, and
// whatever an option names, on every source the rule hands it.
const char* const GccMakefile = "CC = gcc\n"
                                "C_FLAGS = @INCLUDE_DIRS@ @C_DEFINES@\n"
                                "all: bin/@OUTPUTNAME@.flash.m0.bin\n"
                                "@TARGETS_FILES@@FILES_DEPENDENCY@bin/@OUTPUTNAME@.elf:\n"
                                "\tcat@OBJ_LIST@ > $@\n"
                                "bin/@OUTPUTNAME@.flash.m0.bin: bin/@OUTPUTNAME@.elf\n"
                                "\tcp $< $@\n";
const char* const GccRule =
    "bin/@OBJECTFILENAME@: @SOURCEFILE@\n\tmkdir -p bin && $(CC) $(C_FLAGS) -c $< -o $@\n";

std::string contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
}

// The device as the saved project names it: chip, version and image path.
struct SavedDevice
{
    std::string chip;
    std::string version;
    std::string imagePath;
};

class MakepilotHubTest : public ConsoleTest::MakepilotTest
{
protected:
    // The kit's option file, a stand-in size tool and the templates: the
    // built-in project's of board with makefile as its Makefile, or without
    // a board the KX51xx ones with makefile as the main template and rule
    // as the compile rule.
    static void writeKit(const FakeKit& kit, const std::string& chip, const char* board,
                         const std::string& makefile, const std::string& rule = "")
    {
        kit.write(chip + "SensorConfig.properties", SensorOptions);
        if (board)
            for (const std::string name :
                 {".cproject.in", ".project.in", "Debug-_PROJECT_NAME_-(no-load).launch.in",
                  "Makefile.in", "HbxExtConfig.h.in"})
                kit.write(std::string("config/") + board + "/eclipse/template/" + name,
                          name == "HbxExtConfig.h.in" ? ConfigTemplate
                          : name == "Makefile.in"     ? makefile
                                                      : "all:\n");
        else
            kit.writeKx51xxTemplates("fw\n", ConfigTemplate, makefile, rule);
        StandInTool size;
        size.standardOutput = {"   text    data     bss     dec     hex filename",
                               "  40000     500    2000   42500    a604 bin/device.elf"};
        size.write(kit.getToolchainBinDir() + "arm-none-eabi-size");
    }

    // The KX5170 kit in the kit's own rule form, with the headers the custom
    // sensor designers compile the flows' code against: the hub's and, in
    // the kit's blocks folder, the embeddable blocks' the application ships.
    static void writeGccKit(const FakeKit& kit, const std::string& chip)
    {
        writeKit(kit, chip, nullptr, GccMakefile, GccRule);
        const auto options = std::filesystem::copy_options::recursive |
                             std::filesystem::copy_options::overwrite_existing;
        std::filesystem::copy(DESIGNER_TEST_SDK, kit.getSdkDir(), options);
        const std::string blocks = kit.getSdkDir() + "/blocks";
        std::filesystem::create_directories(blocks + "/release/lib");
        std::filesystem::copy((applicationFolder() + "/firmware/blocks/include").toStdString(),
                              blocks + "/include", options);
    }

    static QString applicationFolder() { return QCoreApplication::applicationDirPath(); }

    // The plug-in file of a device plug-in in the application folder.
    static QString pluginFile(const QString& name)
    {
        const QDir folder(applicationFolder());
        const QStringList found = folder.entryList({"WeftPlugin" + name + "-*.so"}, QDir::Files);
        if (found.size() != 1)
            throw std::logic_error("no single plug-in file of " + name.toStdString());
        return folder.filePath(found.first());
    }

    // Saves, as the application does, device.flow (or file) with the
    // plug-in's device block and an accelerometer on it; with a flow name,
    // also a custom sensor flow of that name squaring the accelerometer's
    // samples with the shipped embeddable block.
    SavedDevice saveProject(const QString& name, const QString& file = QString(),
                            const QString& flowName = QString())
    {
        const QString target = file.isEmpty() ? path("device.flow") : file;
        const QString library = pluginFile(name);
        const QString version =
            QFileInfo(library).completeBaseName().mid(QString("WeftPlugin" + name + "-").size());
        SavedDevice saved;
        {
            Bench::Testing::TestProject project("ConsoleToolsTests");
            Bench::FilterPluginElement* plugin = project->createFilterPlugin(
                name, Weft::Core::ComponentVersion(version.toStdString()));
            plugin->setPath(library);
            plugin->load();
            Bench::FilterManagerElement* flow = project->createFilterManager("Main");
            Bench::FilterElement* device = flow->createFilter(name, plugin->getFactory(name));
            device->enable();
            Bench::FilterElement* sensor =
                flow->createFilter("Acc", plugin->getFactory("Accelerometer"));
            sensor->enable();
            project->createLink(device->getOutputPin("deviceHandle"),
                                sensor->getInputPin("deviceHandle"), true);
            if (!flowName.isEmpty())
                addSquaringFlow(*project, flow, sensor, flowName);
            auto* block = dynamic_cast<Hub::BlockDeviceBase*>(device->getInternalFilter());
            if (!block)
                throw std::logic_error("no device block in " + library.toStdString());
            saved.chip = block->getFirmwareGenerator()->getDeviceName();
            saved.version = block->getFirmwareGenerator()->getVersion();
            Bench::ProjectWriter(*project).write(target);
        }
        const QRegularExpression image("name=\"FirmwareImagePath\" value=\"([^\"]*)\"");
        saved.imagePath =
            image.match(QString::fromStdString(contents(target))).captured(1).toStdString();
        // The blocks set them for the test's process, not for the tool's.
        ::unsetenv("VLTN_CURRENT_SDK_PATH");
        ::unsetenv("VLTN_DEFAULT_SDK_PATH");
        return saved;
    }

    static void addSquaringFlow(Bench::Project& project, Bench::FilterManagerElement* flow,
                                Bench::FilterElement* sensor, const QString& name)
    {
        const QString library = pluginFile("ArrayMathEmbeddable");
        const QString version = QFileInfo(library).completeBaseName().mid(
            QString("WeftPluginArrayMathEmbeddable-").size());
        Bench::FilterPluginElement* plugin = project.createFilterPlugin(
            "ArrayMathEmbeddable", Weft::Core::ComponentVersion(version.toStdString()));
        plugin->setPath(library);
        plugin->load();
        Bench::EmbeddableGroupElement* group = flow->createEmbeddableGroup(name);
        Bench::FilterElement* square = group->createFilter(
            "Sqr", plugin->getFactory(Bench::FilterFactoryElement::filterRefToName("BlockSqr")));
        square->enable();
        Bench::ExportInputPinElement* in = group->createInputPin("In");
        in->setExportedPin(square->getInputPin("in"));
        group->createOutputPin("Out")->setExportedPin(square->getOutputPin("out"));
        group->setProperty("Format", "f@4");
        project.createLink(sensor->getOutputPin("data"), in, true);
    }
};

TEST_F(MakepilotHubTest, AProjectSavedWithEachHubDeviceBlockIsReadAndBuilt)
{
    struct Case
    {
        const char* plugin;
        std::string imagePath; // as saved, before any SDK gave an image
        const char* board;     // the built-in project's template folder; none for KX51xx
        const char* header;    // the generated configuration header
        const char* image;     // the image its block names, which make writes
    };
    const Case cases[] = {
        {"KX5170", "${VLTN_CURRENT_SDK_PATH}/bin/", nullptr, "Kx51xxSensorConfig.h",
         "bin/device.flash.m0.bin"},
        {"KX5130", "${VLTN_CURRENT_SDK_PATH}/bin/", nullptr, "Kx51xxSensorConfig.h",
         "bin/device.flash.m0.bin"},
        {"HBX", "${VLTN_CURRENT_SDK_PATH}/bin/kx3602-linaro-cm4-fpu-nucleo/hubline.elf.bin",
         "kx3602-linaro-cm4-fpu-nucleo", "HbxExtConfig.h", "bin/device.bin"},
        {"HBX4048", "${VLTN_CURRENT_SDK_PATH}/bin/kx3648-linaro-cm4-fpu-nucleo/hubline.elf.bin",
         "kx3648-linaro-cm4-fpu-nucleo", "HbxExtConfig.h", "bin/device.bin"},
        {"HBX4090", "${VLTN_CURRENT_SDK_PATH}/bin/linaro-cm4-nucleo/hubline.elf.bin",
         "linaro-cm4-nucleo", "HbxExtConfig.h", "bin/device.bin"},
    };
    // The device blocks look for their SDK in a kit without one.
    Poco::Environment::set("VLTN_KESTREL_HOME", path("kit").toStdString());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.plugin);
        const SavedDevice saved = saveProject(c.plugin);
        EXPECT_EQ(c.imagePath, saved.imagePath);

        FakeKit kit(saved.chip, saved.version);
        writeKit(kit, saved.chip, c.board, "all:\n");
        StandInTool make;
        make.files = {{"bin/device.tmp", 100}, {c.image, 100}};
        make.write(kit.getToolsDir() + "make");

        QDir(path("device-build")).removeRecursively();
        const auto result = run({"--project", "device.flow", "--sdkdir", kit.getHome(),
                                 "--plugindir", applicationFolder().toStdString(), "--trust"});
        EXPECT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(result.output, "Loading \"" + path("device.flow").toStdString() +
                                     "\"\nLaunching build...\nBuild succeeded\n");
        EXPECT_EQ(result.errors, "");
        // The project's accelerometer on, the rest off.
        EXPECT_EQ("acc=ON gyro=OFF\n", contents(path(QString("device-build/") + c.header)));
        const auto calls = Bench::Testing::readStandInCalls(kit.getToolsDir() + "make");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].workingDir, path("device-build").toStdString());
    }
}

// A make that writes an image other than the one the device block names
// leaves nothing to flash: the build fails, naming the image.
TEST_F(MakepilotHubTest, AMakeWithoutTheImageOfTheDeviceBlockFailsNamingIt)
{
    Poco::Environment::set("VLTN_KESTREL_HOME", path("kit").toStdString());
    const SavedDevice saved = saveProject("KX5170");
    FakeKit kit(saved.chip, saved.version);
    writeKit(kit, saved.chip, nullptr, "all:\n");
    StandInTool make;
    make.files = {{"bin/device.tmp", 100}, {"bin/device.bin", 100}};
    make.write(kit.getToolsDir() + "make");

    const auto result = run({"--project", "device.flow", "--sdkdir", kit.getHome(), "--plugindir",
                             applicationFolder().toStdString(), "--trust"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "Loading \"" + path("device.flow").toStdString() +
                                 "\"\nLaunching build...\nBuild failed\n\n");
    EXPECT_EQ(result.errors, "ERROR: File not found: The build did not make the firmware image: " +
                                 path("device-build/bin/device.flash.m0.bin").toStdString() + "\n");
}

// A received project in a folder whose name would run a program of its own
// once split at its blanks, built by makepilot with each hub's plug-in and
// GNU make and gcc: where the board writes the folder quoted or escaped, or
// the generated C is named from the build folder (KX5170), the build
// succeeds; where the board writes its lists unquoted (HBX4048) it is
// refused with its message; the program never runs.
TEST_F(MakepilotHubTest, AProjectFolderThatWouldRunAProgramRunsNothing)
{
    const HubTest::HostileBuildValues values(path("hostile").toStdString());
    const QString folder = path(QString::fromStdString(values.shapes().front().value));
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string build = (folder + "/device-build").toStdString();
    const std::string compile =
        "\techo 'int x;' > probe.c && gcc -MM -MG $(IDIRS) probe.c > probe.d\n";
    struct Case
    {
        const char* plugin;
        const char* board; // none for KX51xx
        const char* image; // the image its block names
        std::string refused;
    };
    const Case cases[] = {
        // The kit's rule compiles the generated C of the build folder as
        // "$<": named from the build folder, where make runs.
        {"KX5170", nullptr, "bin/device.flash.m0.bin", ""},
        {"HBX", "kx3602-linaro-cm4-fpu-nucleo", "bin/device.bin", ""},
        {"HBX4048", "kx3648-linaro-cm4-fpu-nucleo", "bin/device.bin",
         "ERROR: Invalid argument: Build folder '" + build +
             "' holds ' ': not allowed in a firmware build\nNo build log available\n"},
    };
    Poco::Environment::set("VLTN_KESTREL_HOME", path("kit").toStdString());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.plugin);
        const SavedDevice saved = saveProject(c.plugin, folder + "/device.flow");
        FakeKit kit(saved.chip, saved.version);
        writeKit(kit, saved.chip, c.board,
                 (c.board ? "IDIRS =@_PROJECT_EXTRA_IDIRS_@\nall:\n"
                          : "IDIRS = @INCLUDE_DIRS@\nall:\n") +
                     compile + "\tmkdir -p bin && touch " + c.image + "\n");

        QDir(QString::fromStdString(build)).removeRecursively();
        values.clearMarker();
        const auto result =
            run({"--project", (folder + "/device.flow").toStdString(), "--sdkdir", kit.getHome(),
                 "--plugindir", applicationFolder().toStdString(), "--trust"});
        EXPECT_FALSE(values.anyTook(build));
        EXPECT_EQ(result.errors, c.refused);
        EXPECT_EQ(result.status, c.refused.empty() ? 0 : 1) << result.errors;
        if (c.refused.empty())
            EXPECT_NE(contents(QString::fromStdString(build + "/probe.d")).find("probe.o: probe.c"),
                      std::string::npos);
    }
}

// The compile rules of a Makefile, "bin/<object>: <source>" each; the
// recipe under them names only "$<" and "$@".
std::vector<std::string> compileRules(const std::string& makefile)
{
    std::vector<std::string> rules;
    std::istringstream text(makefile);
    for (std::string line; std::getline(text, line);)
        if (line.rfind("bin/", 0) == 0 && line.find(".obj: ") != std::string::npos)
            rules.push_back(line);
    return rules;
}

// Whether a compile rule holds a blank besides the one after its colon.
bool holdsBlank(const std::string& rule)
{
    return std::count(rule.begin(), rule.end(), ' ') != 1;
}

// The project as the application saves it, with a custom sensor flow under
// the name the Pool gives it, in a folder with a blank: built by makepilot
// through GNU make and gcc in the kit's own rule form, every generated
// source one word of the compiler's command, the generated sensor wrapper
// compiled against the hub's headers.
TEST_F(MakepilotHubTest, AProjectInAFolderWithABlankBuildsWithItsDefaultNames)
{
    const QString folder = path("my proj");
    ASSERT_TRUE(QDir().mkpath(folder));
    Poco::Environment::set("VLTN_KESTREL_HOME", path("kit").toStdString());
    const SavedDevice saved = saveProject("KX5170", folder + "/device.flow", "Custom sensor flow");
    FakeKit kit(saved.chip, saved.version);
    writeGccKit(kit, saved.chip);

    const auto result =
        run({"--project", (folder + "/device.flow").toStdString(), "--sdkdir", kit.getHome(),
             "--plugindir", applicationFolder().toStdString(), "--trust"});
    EXPECT_EQ(result.output, "Loading \"" + (folder + "/device.flow").toStdString() +
                                 "\"\nLaunching build...\nBuild succeeded\n")
        << result.errors;
    EXPECT_EQ(result.status, 0) << result.errors;
    const std::string build = (folder + "/device-build/").toStdString();
    const std::vector<std::string> rules =
        compileRules(contents(QString::fromStdString(build) + "Makefile"));
    ASSERT_FALSE(rules.empty());
    for (const std::string& rule : rules)
        EXPECT_FALSE(holdsBlank(rule)) << rule;
    // The flow's designer was compiled: its wrapper's object holds the
    // wrapper's entry and the flow's own code.
    const std::string wrapper = contents(QString::fromStdString(build) +
                                         "bin/CsDesignerFromEmbGroup_Custom_sensor_flow_wrap.obj");
    EXPECT_EQ(0, wrapper.compare(0, 4, "\177ELF")) << "not an object";
    for (const char* symbol :
         {"vext_CsDesignerFromEmbGroup_Custom_sensor_flow_entry", "custom_sensor_flow_init"})
        EXPECT_NE(wrapper.find(symbol), std::string::npos) << symbol;
}

// The values that would run a program once split at a blank, as the name of
// the custom sensor flow: the KX5170 build succeeds and runs nothing.
TEST_F(MakepilotHubTest, AFlowNameThatWouldRunAProgramRunsNothing)
{
    const HubTest::HostileBuildValues values(path("hostile").toStdString());
    Poco::Environment::set("VLTN_KESTREL_HOME", path("kit").toStdString());
    for (const HubTest::HostileBuildValues::Shape& shape : values.shapes())
    {
        SCOPED_TRACE(shape.value);
        const SavedDevice saved =
            saveProject("KX5170", path("device.flow"), QString::fromStdString(shape.value));
        FakeKit kit(saved.chip, saved.version);
        writeGccKit(kit, saved.chip);
        const std::string build = path("device-build").toStdString();
        QDir(QString::fromStdString(build)).removeRecursively();
        values.clearMarker();
        const auto result = run({"--project", "device.flow", "--sdkdir", kit.getHome(),
                                 "--plugindir", applicationFolder().toStdString(), "--trust"});
        EXPECT_FALSE(values.anyTook(build));
        EXPECT_EQ(result.status, 0) << result.output << result.errors;
        const std::vector<std::string> rules =
            compileRules(contents(QString::fromStdString(build + "/Makefile")));
        EXPECT_FALSE(rules.empty());
        for (const std::string& rule : rules)
            EXPECT_FALSE(holdsBlank(rule)) << rule;
    }
}

} // namespace
