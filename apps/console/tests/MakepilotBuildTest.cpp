// makepilot building firmware on fake kits with stand-in tools.
#include "MakepilotFixture.h"

#include "Bench/Testing/DependentSensorOptions.h"
#include "Bench/Testing/FakeKit.h"
#include "Bench/Testing/StandInTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace
{

// The firmware build on a kit of the device the test plug-in names (kx5199,
// built from the kit's templates), with stand-ins for make and the size tool.
class MakepilotBuildTest : public ConsoleTest::MakepilotTest
{
protected:
    void SetUp() override
    {
        MakepilotTest::SetUp();
        // The kit's own SDK for the device is used, its options read from its
        // option files only.
        _kit.write("Kx5199SensorConfig.properties",
                   "version = 1\n"
                   // Optional, handles the accelerometer (1).
                   "sensor.acc.type.definition = CFG_ACC\n"
                   "sensor.acc.values = OFF;ON\n"
                   "sensor.acc.default = ON\n"
                   "sensor.acc.type.vsensor = VSENSOR_ID_ACCELEROMETER\n"
                   // Optional, handles the gyroscope (4).
                   "sensor.gyro.type.definition = CFG_GYRO\n"
                   "sensor.gyro.values = OFF;ON\n"
                   "sensor.gyro.type.vsensor = VSENSOR_ID_GYROSCOPE\n"
                   // Not optional: "ON" first.
                   "sensor.mag.type.definition = CFG_MAG\n"
                   "sensor.mag.values = ON;OFF\n"
                   // A single value.
                   "sensor.one.type.definition = CFG_ONE\n"
                   "sensor.one.values = OFF\n");
        _kit.writeKx51xxTemplates(
            "fw\n", "acc=@CFG_ACC@ gyro=@CFG_GYRO@ mag=@CFG_MAG@ one=@CFG_ONE@\n", "all:\n", "");
        // The image it measures and the one the device block names.
        _make.files = {{"bin/device.tmp", 100}, {"bin/device.bin", 100}};
        _size.standardOutput = {"   text    data     bss     dec     hex filename",
                                "  40000     500    2000   42500    a604 bin/device.elf"};
        writeTools();
        // The gyroscope.
        Bench::Testing::writeTextFile(path("device.flow"), ConsoleTest::kxTestProject({4}));
    }

    void writeTools()
    {
        _make.write(_kit.getToolsDir() + "make");
        _size.write(_kit.getToolchainBinDir() + "arm-none-eabi-size");
    }

    // The project, the kit and the test plug-ins, then more; the project,
    // written by the test, is trusted with --trust unless told.
    TestSupport::SeparateProcessResult build(const std::vector<std::string>& more = {},
                                             bool trusted = true)
    {
        std::vector<std::string> args{"--project",    "device.flow", "--sdkdir",
                                      _kit.getHome(), "--plugindir", testPlugins()};
        if (trusted)
            args.push_back("--trust");
        args.insert(args.end(), more.begin(), more.end());
        return buildFrom(args, _folder.path());
    }
    TestSupport::SeparateProcessResult buildFrom(const std::vector<std::string>& args,
                                                 const QString& folder)
    {
        return run(args, folder, {{"KXTEST_DEVICE", "kx5199"}});
    }

    std::string loading() const
    {
        return "Loading \"" + path("device.flow").toStdString() + "\"\nLaunching build...\n";
    }

    bool hasBuildFolder() const { return QFileInfo(path("device-build")).isDir(); }

    Bench::Testing::FakeKit _kit;
    Bench::Testing::StandInTool _make;
    Bench::Testing::StandInTool _size;
};

// The outcome, the build log, the reason and what --clean leaves of the
// build folder. A make that ends well without the image fails, naming it.
TEST_F(MakepilotBuildTest, Outcome)
{
    using Files = std::vector<std::pair<std::string, std::size_t>>;
    const Files made = _make.files;
    const std::string makeFailed = "ERROR: Runtime exception: An error occurred when executing "
                                   "'make' process (exit code: 2)\n";
    struct Case
    {
        const char* what;
        std::vector<std::string> clean;
        int makeExit;
        std::vector<std::string> makeErrors;
        Files files;
        int code;
        std::string out;
        std::string err;
        bool kept;
    } cases[] = {
        {"success", {}, 0, {}, made, 0, "Build succeeded\n", "", true},
        {"success, clean once", {"--clean"}, 0, {}, made, 0, "Build succeeded\n", "", false},
        {"success with warnings, clean twice",
         {"-c", "-c"},
         0,
         {"a warning"},
         made,
         0,
         "Build succeeded\n",
         "",
         false},
        {"failure, its log",
         {},
         2,
         {"no rule", "to make"},
         made,
         1,
         "Build failed\nno rule\nto make\n\n",
         makeFailed,
         true},
        {"failure, clean once",
         {"--clean"},
         2,
         {"no rule"},
         made,
         1,
         "Build failed\nno rule\n\n",
         makeFailed,
         true},
        {"failure, clean twice",
         {"--clean", "--clean"},
         2,
         {},
         made,
         1,
         "Build failed\n\n",
         makeFailed,
         false},
        {"no image, clean once",
         {"--clean"},
         0,
         {},
         {{"bin/device.tmp", 100}, {"bin/other.bin", 100}},
         1,
         "Build failed\n\n",
         "ERROR: File not found: The build did not make the firmware image: " +
             path("device-build/bin/device.bin").toStdString() + "\n",
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        QDir(path("device-build")).removeRecursively();
        _make.exitCode = c.makeExit;
        _make.standardError = c.makeErrors;
        _make.files = c.files;
        writeTools();
        const auto result = build(c.clean);
        EXPECT_EQ(result.status, c.code);
        EXPECT_EQ(result.output, loading() + c.out);
        EXPECT_EQ(result.errors, c.err);
        EXPECT_EQ(hasBuildFolder(), c.kept);
    }
    ASSERT_EQ(Bench::Testing::readStandInCalls(_kit.getToolsDir() + "make").size(), 7u);
}

// Builds one after the other into one folder: only an image the build
// wrote counts. A build without one fails, naming it; a failed build puts
// back the image an earlier one left and leaves the mark that tells the
// application's flash dialog it is not the current build's, until a build
// succeeds. The measured image is this build's too.
TEST_F(MakepilotBuildTest, OnlyAnImageTheBuildWroteCounts)
{
    const std::string image = path("device-build/bin/device.bin").toStdString();
    const std::string noImage =
        "ERROR: File not found: The build did not make the firmware image: " + image + "\n";
    const std::size_t full = 0xFE00;
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, std::size_t>> files;
        int code;
        std::string err;
        qint64 left; // the image's size after the build, -1 for none
    };
    const Case cases[] = {
        {"no image, none before", {{"bin/device.tmp", 100}}, 1, noImage, -1},
        {"image written", {{"bin/device.tmp", 100}, {"bin/device.bin", 100}}, 0, "", 100},
        {"no image, an earlier one", {{"bin/device.tmp", 100}}, 1, noImage, 100},
        {"image written after a failure", {{"bin/device.bin", 200}}, 0, "", 200},
        {"an image too large",
         {{"bin/device.tmp", full}, {"bin/device.bin", full}},
         1,
         "ERROR: Runtime exception: FLASH is full\n",
         200},
        {"an image, the large one measured before gone", {{"bin/device.bin", 300}}, 0, "", 300},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        _make.files = c.files;
        writeTools();
        const auto result = build();
        EXPECT_EQ(result.status, c.code);
        EXPECT_EQ(result.output, loading() + (c.code ? "Build failed\n\n" : "Build succeeded\n"));
        EXPECT_EQ(result.errors, c.err);
        const QFileInfo left(QString::fromStdString(image));
        EXPECT_EQ(left.exists() ? left.size() : -1, c.left);
        EXPECT_EQ(QFileInfo::exists(path("device-build/.unfinished-build")), c.code != 0);
    }
}

// A build that fails before any tool ran leaves no log to print: the reason
// is printed instead.
TEST_F(MakepilotBuildTest, NoBuildLog)
{
    const std::string makefile = _kit.getSdkDir() + "config/Makefile.in";
    QFile::remove(QString::fromStdString(makefile));
    const auto result = build();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, loading() + "Build failed\n");
    EXPECT_EQ(result.errors, "ERROR: File not found: " + makefile + "\nNo build log available\n");
    EXPECT_TRUE(Bench::Testing::readStandInCalls(_kit.getToolsDir() + "make").empty());
}

// Every optional sensor option off but the one of the project's own sensor;
// the others keep their defaults.
TEST_F(MakepilotBuildTest, SensorOptions)
{
    const auto result = build();
    ASSERT_EQ(result.status, 0) << result.errors;
    QFile header(path("device-build/Kx51xxSensorConfig.h"));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    EXPECT_EQ(header.readAll().toStdString(), "acc=OFF gyro=ON mag=ON one=OFF\n");
}

// An option that the project's sensor, or an option left on, requires is
// switched on too, through other options as well: the options the build
// configuration dialog switches for the same project.
TEST_F(MakepilotBuildTest, OptionsThatOthersRequire)
{
    using namespace Bench::Testing;
    _kit.write("Kx5199SensorConfig.properties", dependentSensorOptionFile());
    _kit.writeKx51xxTemplates("fw\n",
                              dependentSensorConfigLine(dependentSensorOptionsOfAGyroscope(), true),
                              "all:\n", "");
    const auto result = build();
    ASSERT_EQ(result.status, 0) << result.errors;
    QFile header(path("device-build/Kx51xxSensorConfig.h"));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    EXPECT_EQ(header.readAll().toStdString(),
              dependentSensorConfigLine(dependentSensorOptionsOfAGyroscope()));
}

// A custom sensor with an input that nothing feeds stops the run before the
// build, with the reason, as the build configuration dialog refuses it.
TEST_F(MakepilotBuildTest, CustomSensorWithAnUnfedInput)
{
    QString project = QString::fromUtf8(ConsoleTest::kxTestProject({4}));
    const QString plugin = " pluginName=\"KXTEST\" pluginVersion=\"1.0.0\"";
    project.replace("\t</FilterManager>\n",
                    "\t\t<Filter type=\"BlockCustomSensorDesigner\"" + plugin +
                        " name=\"C1\">\n"
                        "\t\t\t<Property name=\"SensorDependencies\" value=\"2\"/>\n"
                        "\t\t</Filter>\n\t</FilterManager>\n");
    project.replace("</Project>\n",
                    "\t<CrossLink synchronous=\"false\" outManager=\"Main\" outFilter=\"Sensor0\" "
                    "outPin=\"sensorHandle\" inManager=\"Main\" inFilter=\"C1\" "
                    "inPin=\"sensorHandle#0\"/>\n</Project>\n");
    Bench::Testing::writeTextFile(path("device.flow"), project.toUtf8());
    const auto result = build();
    EXPECT_EQ(result.status, 70);
    EXPECT_NE(result.errors.find("Missing dependency for the sensor 'C1'"), std::string::npos)
        << result.errors;
    EXPECT_EQ(result.output.find("Launching build..."), std::string::npos) << result.output;
    EXPECT_TRUE(Bench::Testing::readStandInCalls(_kit.getToolsDir() + "make").empty());
}

// Relative --project, --sdkdir and --plugindir are read against the folder
// the tool starts from, although loading the project moves the working folder.
TEST_F(MakepilotBuildTest, RelativeFolders)
{
    const QString kit = QString::fromStdString(_kit.getHome());
    const QString start = QFileInfo(QDir::cleanPath(kit)).absolutePath();
    const QDir from(start);
    const auto result = buildFrom(
        {"--project", from.relativeFilePath(path("device.flow")).toStdString(), "--sdkdir",
         QDir::cleanPath(from.relativeFilePath(kit)).toStdString(), "--plugindir",
         from.relativeFilePath(QString::fromStdString(testPlugins())).toStdString(), "--trust"},
        start);
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, loading() + "Build succeeded\n");
    const auto calls = Bench::Testing::readStandInCalls(_kit.getToolsDir() + "make");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].workingDir, path("device-build").toStdString());
}

// A project from elsewhere is built only with --trust, whether or not it
// holds code: its build runs the tools on the folders and files it names.
// Without it nothing is written and no tool runs.
TEST_F(MakepilotBuildTest, AProjectFromElsewhereIsBuiltOnlyWhenTrusted)
{
    const QByteArray plain = ConsoleTest::kxTestProject({4});
    QByteArray withCode = plain;
    const QByteArray start = "<Project format=\"3.0.0\">\n";
    withCode.replace(start, start + "\t<Property name=\"Exported Script\" value=\"print(1)\"/>\n");
    struct Case
    {
        const char* what;
        const QByteArray& project;
        bool trusted;
        int code;
        std::string out;
        std::string err;
    } cases[] = {
        {"code, untrusted", withCode, false, 77,
         "Loading \"" + path("device.flow").toStdString() + "\"\n",
         "ERROR: The firmware is not built: the project is not trusted (start with --trust)\n"},
        {"no code, untrusted", plain, false, 77,
         "Loading \"" + path("device.flow").toStdString() + "\"\n",
         "ERROR: The firmware is not built: the project is not trusted (start with --trust)\n"},
        {"code, --trust", withCode, true, 0, loading() + "Build succeeded\n", ""},
        {"no code, --trust", plain, true, 0, loading() + "Build succeeded\n", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        QDir(path("device-build")).removeRecursively();
        QFile::remove(QString::fromStdString(_kit.getToolsDir() + "make.calls"));
        Bench::Testing::writeTextFile(path("device.flow"), c.project);
        const auto result = build({}, c.trusted);
        EXPECT_EQ(result.status, c.code);
        EXPECT_EQ(result.output, c.out);
        EXPECT_EQ(result.errors, c.err);
        EXPECT_EQ(hasBuildFolder(), c.trusted);
        EXPECT_EQ(Bench::Testing::readStandInCalls(_kit.getToolsDir() + "make").size(),
                  c.trusted ? 1u : 0u);
    }
}

} // namespace
