// What the build thread's tests share: small KX51xx templates and options,
// the kit with stand-in make and size tools, and a project whose device feeds
// a sensor and two custom sensor designers.
#pragma once

#include "KestrelBuildFixture.h"

#include "Bench/Testing/StandInTool.h"
#include "Hub/BlockDesignerBase.h"
#include "Hub/BlockDeviceBase.h"
#include "Weft/Core/FileNameProperty.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

namespace Bench
{
namespace Testing
{

inline const char* const FwTemplate =
    "#define DEEPSLEEP @KX51XX_CFG_DEEPSLEEP@\n#define RATE @CFG_RATE@\n"
    "#define KEEP @UNKNOWN@\n";
inline const char* const SensorTemplate = "#define ACC @CFG_ACC@\n#define GROUP @@\n";
inline const char* const MakefileTemplate =
    "SDK=@SDK_PATH@\nTOOLS=@TOOLCHAIN_PATH@\nCHIP=@CHIPID@\nDEFS=@C_DEFINES@\nINC=@INCLUDE_DIRS@\n"
    "OBJS=@OBJ_LIST@\nall: bin/@OUTPUTNAME@.elf\n@TARGETS_FILES@@FILES_DEPENDENCY@"
    "KEEP=@NOT_A_PLACEHOLDER@\n";
inline const char* const RuleTemplate =
    "bin/@OBJECTFILENAME@: @SOURCEFILE@\n\t$(CC) $(C_FLAGS) -c $< -o $@\n";

inline const char* const Options = "fw-config.version = 1\n"
                                   "fw-config.fw.rate.type.definition = CFG_RATE\n"
                                   "fw-config.fw.rate.name = Rate\n"
                                   "fw-config.fw.rate.values = 10;50\n"
                                   "fw-config.sensor.acc.type.definition = CFG_ACC\n"
                                   "fw-config.sensor.acc.values = OFF;ON\n"
                                   "fw-config.sensor.acc.type.vsensor = VSENSOR_ID_ACCELEROMETER\n"
                                   "fw-config.sensor.group.values = ON\n";

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline const char* const DefaultSizeLine = "  40000     500    2000   42500    a604 x";

// The KX51xx kit: options, templates, make writing an image "demo" of
// imageSize bytes (the temporary one it measures and the one the build's
// environment names, of extension "bin"), and the size tool printing
// sizeLine; the two tools' paths.
inline std::pair<std::string, std::string> writeKx51xxKit(FakeKit& kit, std::size_t imageSize,
                                                          const std::string& sizeLine)
{
    kit.writeSdkProperties(Options);
    kit.writeKx51xxTemplates(FwTemplate, SensorTemplate, MakefileTemplate, RuleTemplate);
    StandInTool make;
    make.files = {{"bin/demo.tmp", imageSize}, {"bin/demo.bin", imageSize}};
    StandInTool size;
    size.standardOutput = {"   text    data     bss     dec     hex filename", sizeLine};
    return {make.write(kit.getToolsDir() + "make"),
            size.write(kit.getToolchainBinDir() + "arm-none-eabi-size")};
}

// The line of text that starts with start, without its line break.
inline std::string lineStarting(const std::string& text, const std::string& start)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(start, 0) == 0)
            return line;
    return std::string();
}

inline std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class BuildThreadTest : public KxTestFixture
{
protected:
    void SetUp() override
    {
        _kx.project().setPath(QString::fromStdString(_work.path()));
        _kx.project().setFileName("demo");
        _build = _work.path() + "demo-build";
        // Device -> sensor -> Max -> Min; Max brings a library from a folder
        // with a blank, Min a source. A KX51xx build refuses a source from a
        // folder with a blank (its rule hands "$<" to the compiler).
        _device = device(_kx.main());
        FilterElement* sensor = _kx.add(_kx.main(), "S", "TestSensor");
        FilterElement* max = _kx.add(_kx.main(), "Max", "CustomSensorDesigner");
        FilterElement* min = _kx.add(_kx.main(), "Min", "CustomSensorDesigner");
        KxTestProject::linkDevice(_device, sensor);
        KxTestProject::link(sensor, "sensorHandle", max, "sensorHandle#0");
        KxTestProject::link(max, "sensorHandle", min, "sensorHandle#0");
        _work.write("dir a/lib.a", "");
        _work.write("b/same.c", "");
        designer(max)->getSourceDirProperty().set(_work.path() + "dir a");
        designer(min)->getSourceDirProperty().set(_work.path() + "b");
        designer(max)->getImplCodeProperty().set("/* max */");
    }

    static Hub::BlockDesignerBase* designer(const FilterElement* element)
    {
        return dynamic_cast<Hub::BlockDesignerBase*>(element->getInternalFilter());
    }
    GeneratorDouble& deviceGenerator() const
    {
        auto& device = dynamic_cast<Hub::BlockDeviceBase&>(KxTestProject::engine(_device));
        return dynamic_cast<GeneratorDouble&>(*device.getFirmwareGenerator());
    }

    void writeKx51xxKit(std::size_t imageSize = 65023,
                        const std::string& sizeLine = DefaultSizeLine)
    {
        std::tie(_make, _size) = Testing::writeKx51xxKit(_kit, imageSize, sizeLine);
    }

    // The KX51xx kit with these Makefile templates for the system's GNU
    // make (the kit brings none), and a stand-in size tool.
    void writeKx51xxKitForRealMake(const std::string& makefileTemplate,
                                   const std::string& ruleTemplate)
    {
        _kit.writeSdkProperties(Options);
        _kit.writeKx51xxTemplates(FwTemplate, SensorTemplate, makefileTemplate, ruleTemplate);
        StandInTool size;
        size.standardOutput = {"   text    data     bss     dec     hex filename", DefaultSizeLine};
        _size = size.write(_kit.getToolchainBinDir() + "arm-none-eabi-size");
    }

    // The device generator's build command: tool, written as <work>/<name>,
    // run in the work folder.
    void setGeneratorTool(const StandInTool& tool, const std::string& name = "tool")
    {
        deviceGenerator().setBuildCommand(tool.write(_work.path() + name), {}, _work.path());
    }

    // The image a device generator's build tool makes, where the build takes it.
    std::pair<std::string, std::size_t> generatorImage() const
    {
        return {_build + "/bin/demo.bin", 100};
    }

    // The device generator's kit, with the SDK's summary command when given.
    std::unique_ptr<BuildEnvironment> generatorEnvironment(const std::string& lines = "")
    {
        _generatorKit.writeSdkProperties(Options + lines);
        return std::make_unique<BuildEnvironment>(&deviceGenerator(), _generatorKit.getHome(),
                                                  "*.bin", _generatorKit.getSdkDir());
    }

    TemporaryFolder _work;
    FakeKit _generatorKit{"kxtest", "1.0.0"};
    std::string _build;
    FilterElement* _device = nullptr;
    std::string _make;
    std::string _size;
};

} // namespace Testing
} // namespace Bench
