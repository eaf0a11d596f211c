// The Hubline firmware generator on SDK folders each test writes: selecting
// an SDK and its errors, the variables it leaves in the environment, the
// commands and the project its sdk.properties describes.
#include "Hub/HBXFirmwareGenerator.h"
#include "HubTest/EnvironmentSnapshot.h"

#include "Hub/ProjectFiles.h"
#include "Hub/SdkEnvironment.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/Path.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace HbxGeneratorTest
{

using Hub::HBXFirmwareGenerator;
using Strings = HBXFirmwareGenerator::FileList;

class HbxGenerator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _root = Poco::TemporaryFile::tempName();
        std::filesystem::create_directories(_root + "/current");
        Poco::Environment::set("VLTN_CURRENT_SDK_PATH", _root + "/current");
        for (const char* name : {"BENCH_STARTUP_DIR", "BENCH_WORKING_DIR", "BENCH_APPLICATION_DIR",
                                 "BENCH_PROJECT_DIR", "HBX_TEST_SHARED", "HBX_TEST_FIRST"})
            Hub::unsetEnvironmentVariable(name);
    }
    void TearDown() override { std::filesystem::remove_all(_root); }

    void write(const std::string& path, const std::string& text) const
    {
        const std::string full = _root + "/" + path;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << text;
    }
    // An SDK folder for the hub with these further lines; its path.
    std::string sdk(const std::string& folder, const std::string& lines,
                    const std::string& device = "hbx") const
    {
        write(folder + "/sdk.properties",
              "version = 2\nsdk.version = 1.0\nsdk.device = " + device + "\n" + lines);
        return _root + "/" + folder;
    }
    std::string read(const std::string& path) const
    {
        return Hub::readWholeFile(_root + "/" + path);
    }

    static std::string runtimeError(const std::function<void()>& f)
    {
        try
        {
            f();
        }
        catch (const Poco::RuntimeException& e)
        {
            return e.message();
        }
        return "(nothing thrown)";
    }

    std::string _root;
    HubTest::EnvironmentSnapshot _environment;
    HBXFirmwareGenerator _generator;
};

TEST_F(HbxGenerator, NothingBeforeAnSdkIsSelected)
{
    EXPECT_STREQ("hbx", _generator.getDeviceName());
    EXPECT_STREQ("2.1.0-dev1", _generator.getVersion());
    std::string text;
    Strings list;
    const std::function<void()> operations[] = {
        [&] { _generator.getSdkDirectory(); },
        [&] { _generator.getDefaultFirmwarePath(); },
        [&] { _generator.getFirmwareExtension(); },
        [&] { _generator.configureFirmware("p", "1", _root, {}, {}, {}, {}); },
        [&] { _generator.getFirmwareBuildCommand("p", _root, text, list, text); },
        [&] { _generator.getFirmwareFlashCommand("fw.bin", text, list, text); },
    };
    for (const auto& operation : operations)
        EXPECT_EQ("No active SDK for this device", runtimeError(operation));
}

TEST_F(HbxGenerator, SelectingSdks)
{
    // Without sdk.properties: the built-in project of the current SDK path.
    _generator.setSdkDirectory(_root + "/plain");
    EXPECT_FALSE(_generator.hasSdkProperties());
    EXPECT_EQ(_root + "/current", _generator.getSdkDirectory());
    EXPECT_EQ("bin/kx3602-linaro-cm4-fpu-nucleo/hubline.elf.bin",
              _generator.getDefaultFirmwarePath());
    EXPECT_EQ(".bin", _generator.getFirmwareExtension());

    const std::string first = sdk("first", "sdk.fw-image-default.path = out//fw.hex\n"
                                           "sdk.fw-image-suffix = .hex\n"
                                           "sdk.var.HBX_TEST_FIRST = one\n"
                                           "sdk.var.HBX_TEST_FIRST.export = yes\n");
    _generator.setSdkDirectory(first);
    EXPECT_TRUE(_generator.hasSdkProperties());
    EXPECT_EQ(first + "/", _generator.getSdkDirectory());
    EXPECT_EQ("out/fw.hex", _generator.getDefaultFirmwarePath());
    EXPECT_EQ(".hex", _generator.getFirmwareExtension());
    EXPECT_EQ(HBXFirmwareGenerator::Environment({{"HBX_TEST_FIRST", "one"}}),
              _generator.getSdkEnvironment());

    struct Case
    {
        std::string directory;
        std::string reason;
    };
    const Case refused[] = {
        {sdk("other", "", "kx5170"), "SDK is not compatible with current device"},
        {sdk("bad", "sdk.var.X = 1\nsdk.var.X.export = maybe\n"), "Cannot convert to boolean"},
        {(write("v3/sdk.properties", "version = 3\nsdk.version = 1\nsdk.device = hbx\n"),
          _root + "/v3"),
         "Unsupported sdk.properties file format version."},
    };
    for (const Case& c : refused)
    {
        SCOPED_TRACE(c.directory);
        const std::string message = runtimeError([&] { _generator.setSdkDirectory(c.directory); });
        EXPECT_EQ(0u, message.find("Error loading SDK '" + c.directory + "': " + c.reason))
            << message;
        // The SDK selected before stays, with its variables.
        EXPECT_EQ(first + "/", _generator.getSdkDirectory());
        EXPECT_EQ("one", Poco::Environment::get("HBX_TEST_FIRST"));
    }

    _generator.setSdkDirectory(_root + "/plain");
    EXPECT_FALSE(_generator.hasSdkProperties());
    EXPECT_FALSE(Poco::Environment::has("HBX_TEST_FIRST"));
    EXPECT_TRUE(_generator.getSdkEnvironment().empty());
}

TEST_F(HbxGenerator, SwitchingSdksLeavesTheNewValues)
{
    Poco::Environment::set("PATH_BEFORE_TEST", "kept");
    const std::string path = Poco::Environment::get("PATH");
    const auto shared = [this](const std::string& folder, const std::string& more)
    {
        return sdk(folder, "sdk.var.HBX_TEST_SHARED = " + folder +
                               "\nsdk.var.HBX_TEST_SHARED.export = true\n"
                               "sdk.var.PATH = /sdk/bin\n" +
                               more);
    };
    _generator.setSdkDirectory(
        shared("a", "sdk.var.HBX_TEST_FIRST = a\nsdk.var.HBX_TEST_FIRST.export = 1\n"));
    EXPECT_EQ("a", Poco::Environment::get("HBX_TEST_SHARED"));
    _generator.setSdkDirectory(shared("b", ""));
    EXPECT_EQ("b", Poco::Environment::get("HBX_TEST_SHARED"));
    EXPECT_FALSE(Poco::Environment::has("HBX_TEST_FIRST"));
    // An SDK variable that is not exported leaves the environment's alone.
    EXPECT_EQ(path, Poco::Environment::get("PATH"));
}

TEST_F(HbxGenerator, Commands)
{
    const std::string directory = sdk(
        "s", "sdk.var.TOOL = ${SDK_DIR}bin/make\n"
             "sdk.command.build.path = ${TOOL}\n"
             "sdk.command.build.arg.1 = -C ${_PROJECT_SOURCE_DIR_}\n"
             "sdk.command.build.arg.3 = never\n"
             "sdk.project.output-dir = build/${_PROJECT_NAME_}\n"
             "sdk.command.flash.path = /usr/bin/flasher\n"
             "sdk.command.flash.working-dir = tools\n"
             "sdk.command.flash.arg.1 = ${_IMAGE_DIR_}${_IMAGE_BASENAME_}.hex\n"
             "sdk.command.flash.arg.2 = ${_IMAGE_PATH_}|${_IMAGE_EXTENSION_}|${_IMAGE_FILENAME_}\n"
             "sdk.command.flash.arg.3 = ${_PROJECT_NAME_|none}\n");
    _generator.setSdkDirectory(directory);
    std::string executable;
    Strings arguments{"kept"};
    std::string working;
    _generator.getFirmwareBuildCommand("demo", _root + "/p", executable, arguments, working);
    EXPECT_EQ(directory + "/bin/make", executable);
    EXPECT_EQ(Strings({"kept", "-C " + _root + "/p/"}), arguments);
    EXPECT_EQ(_root + "/p", working);

    arguments.clear();
    _generator.getFirmwareFlashCommand("out/fw.bin", executable, arguments, working);
    const std::string cwd = Poco::Path::current();
    EXPECT_EQ("/usr/bin/flasher", executable);
    EXPECT_EQ(Strings({cwd + "out/fw.hex", cwd + "out/fw.bin|bin|fw.bin", "none"}), arguments);
    EXPECT_EQ(directory + "/tools/", working);
    // An image path the flasher could read as a command: refused, nothing set.
    for (const char* image : {"out/fw;reboot.bin", "out/[exec x].bin", "out/$x.bin"})
    {
        arguments.clear();
        EXPECT_THROW(_generator.getFirmwareFlashCommand(image, executable, arguments, working),
                     Poco::InvalidArgumentException)
            << image;
        EXPECT_TRUE(arguments.empty()) << image;
    }

    // The output folder, with and without its key.
    const std::string lines = "sdk.command.build.path = make\n"
                              "sdk.command.build.arg.1 = ${_PROJECT_OUTPUT_DIR_}\n";
    for (const auto& [more, expected] :
         {std::pair<std::string, std::string>{"sdk.project.output-dir = build/${_PROJECT_NAME_}\n",
                                              _root + "/p/build/demo/"},
          {"sdk.project.output-dir = /abs/out\n", "/abs/out/"},
          {"", _root + "/p/bin/"}})
    {
        _generator.setSdkDirectory(sdk("o", lines + more));
        arguments.clear();
        _generator.getFirmwareBuildCommand("demo", _root + "/p", executable, arguments, working);
        EXPECT_EQ(Strings({expected}), arguments) << more;
        EXPECT_EQ(_root + "/p", working);
    }

    _generator.setSdkDirectory(sdk("noflash", ""));
    EXPECT_EQ(
        "Missing required property 'sdk.command.flash' in sdk.properties file",
        runtimeError(
            [&] { _generator.getFirmwareFlashCommand("fw.bin", executable, arguments, working); }));
}

TEST_F(HbxGenerator, ProjectFromTheSdkTemplates)
{
    write("t/templates/src/main.c.in", "int @_PROJECT_NAME_@; /* @_PROJECT_DEBUG_@ */\n");
    write("t/templates/Makefile.in", "OPT=@CFG_OPT@ TOOLS=@TOOLS@ V=@_PROJECT_VERSION_@\n"
                                     "IDIRS=@_PROJECT_EXTRA_IDIRS_@\nSRCS=@_PROJECT_EXTRA_CSRCS_@\n"
                                     "LIBS=@_PROJECT_EXTRA_LIBS_@ LDIRS=@_PROJECT_EXTRA_LDIRS_@\n"
                                     "OUT=@_PROJECT_OUTPUT_DIR_@ SRC=@_PROJECT_SOURCE_DIR_@\n"
                                     "@SUBST/-/_/@_PROJECT_NAME_@-x/\n");
    write("t/templates/cfg/@_PROJECT_NAME_@.h.in", "#define NAME \"@_PROJECT_NAME_@\"\n");
    write("abs/extra.h.in", "extra\n");
    const std::string directory =
        sdk("t", "sdk.var.TOOLS = ${SDK_DIR}tools\n"
                 "sdk.template.dir = templates\n"
                 "sdk.template.files =  src/main.c.in ; ; Makefile.in;missing.in ;"
                 "cfg/@_PROJECT_NAME_@.h.in;" +
                     _root + "/abs/extra.h.in\n");
    _generator.setSdkDirectory(directory);
    const auto configure = [this](const std::string& name)
    {
        _generator.configureFirmware(name, "1.2", _root + "/p",
                                     {{"CFG_DEBUG", "1"},
                                      {"CFG_OPT", "o"},
                                      {"TOOLS", "option"},
                                      {"_PROJECT_NAME_", "option"}},
                                     {"src/b.c", "/a/a.c"}, {"/inc", "inc2"}, {"m.a"});
    };
    configure("demo-app");
    EXPECT_EQ("int demo-app; /* yes */\n", read("p/src/main.c"));
    EXPECT_EQ("OPT=o TOOLS=" + directory +
                  "/tools V=1.2\nIDIRS=/inc/;inc2/\nSRCS=/a/a.c;src/b.c\n"
                  "LIBS=m.a LDIRS=/inc/;inc2/\nOUT=" +
                  _root + "/p/bin/ SRC=" + _root +
                  "/p/\n"
                  "demo_app_x\n",
              read("p/Makefile"));
    EXPECT_EQ("#define NAME \"demo-app\"\n", read("p/cfg/demo-app.h"));
    EXPECT_EQ("extra\n", read("p/extra.h"));
    EXPECT_FALSE(std::filesystem::exists(_root + "/p/missing"));

    // Nothing is rewritten for the same inputs.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(_root + "/p"))
        std::filesystem::last_write_time(entry.path(), old);
    configure("demo-app");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(_root + "/p"))
        EXPECT_EQ(old, std::filesystem::last_write_time(entry.path())) << entry.path();

    // A source folder relative to the working folder stays relative to it.
    const auto working = std::filesystem::current_path();
    std::filesystem::current_path(_root);
    _generator.configureFirmware("demo", "1", "rel", {}, {}, {}, {});
    std::filesystem::current_path(working);
    EXPECT_EQ("extra\n", read("rel/extra.h"));
    EXPECT_FALSE(std::filesystem::exists(directory + "/rel"));

    // A project name that leads out of the generated folder: nothing written.
    std::filesystem::remove_all(_root + "/p");
    EXPECT_THROW(configure("../../escaped"), Poco::InvalidArgumentException);
    EXPECT_FALSE(std::filesystem::exists(_root + "/p"));
    EXPECT_FALSE(std::filesystem::exists(_root + "/escaped.h"));
}

TEST_F(HbxGenerator, ProjectErrors)
{
    write("e/templates/ok.in", "ok\n");
    write("e/evil.in", "evil\n");
    struct Case
    {
        std::string lines;
        std::string error;
        std::string folder = "/p"; // the build folder, below the root
    };
    const Case cases[] = {
        {"sdk.template.files = ok.in\n",
         "Missing required property 'sdk.template.dir' in sdk.properties file"},
        {"sdk.template.dir = templates\n",
         "Missing required property 'sdk.template.files' in sdk.properties file"},
        {"sdk.template.dir = templates\nsdk.template.files = ok.in;../evil.in\n",
         "Template output '" + _root + "/evil' is outside the generated directory"},
        {"sdk.template.dir = templates\nsdk.template.files = ok.in\n"
         "sdk.template.generated-dir = gen\n",
         ""},
        // The SDK's templates write the lists in a form of their own, which
        // may split a folder at its blank.
        {"sdk.template.dir = templates\nsdk.template.files = ok.in\n",
         "Build folder '" + _root + "/my p' holds ' ': not allowed in a firmware build", "/my p"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lines);
        _generator.setSdkDirectory(sdk("e", c.lines));
        std::filesystem::remove_all(_root + c.folder);
        std::string message;
        try
        {
            _generator.configureFirmware("demo", "1", _root + c.folder, {}, {}, {}, {});
        }
        catch (const Poco::Exception& e)
        {
            message = e.message();
        }
        EXPECT_EQ(c.error, message);
        EXPECT_FALSE(std::filesystem::exists(_root + "/evil"));
        if (c.error.empty())
            EXPECT_EQ("ok\n", read("e/gen/ok")) << "a relative generated folder is the SDK's";
        else
            EXPECT_FALSE(std::filesystem::exists(_root + c.folder + "/ok"));
    }
}

} // namespace HbxGeneratorTest
