// The built-in Hubline project built by GNU make from a small SDK whose
// compiler copies each source: folder and file names that make or the
// shell would run as commands are refused before a file is written.
#include "Hub/HbxBuiltinProject.h"
#include "HubTest/EnvironmentSnapshot.h"

#include "Hub/ProjectFiles.h"
#include "Hub/SdkEnvironment.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace HbxBuiltinTest
{

namespace
{

void write(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The object rules with a "compiler" that copies its source to its output.
const char* const kMakefile = "OUTPUT_LOCAL = out\n"
                              "GCC = sh -c 'cp \"$$2\" \"$$4\"' cc\n"
                              "all:@_PROJECT_EXTRA_OBJS_@\n"
                              "$(OUTPUT_LOCAL)/objs:\n\tmkdir -p $@\n"
                              "@_PROJECT_EXTRA_RULES_@";

} // namespace

TEST(HbxBuiltinBuild, HostileNamesAreRefusedBeforeMakeReadsThem)
{
    HubTest::EnvironmentSnapshot environment;
    for (const char* name : {"VLTN_DEVICE_HBX_TOOLCHAIN_PATH", "VLTN_DEVICE_HBX_MAKE_PATH",
                             "VLTN_DEVICE_SDK_ROOT_DIR"})
        Hub::unsetEnvironmentVariable(name);
    const std::string root = Poco::TemporaryFile::tempName();
    const std::string sdk = root + "/sdk";
    Poco::Environment::set("VLTN_CURRENT_SDK_PATH", sdk);
    const std::string templates =
        sdk + "/config/" + Hub::kHbxBoard.boardDirectory + "/eclipse/template/";
    write(templates + "Makefile.in", kMakefile);
    // Empty: the project's other files are not written.
    for (const char* name : {".cproject.in", ".project.in",
                             "Debug-_PROJECT_NAME_-(no-load).launch.in", "HbxExtConfig.h.in"})
        write(templates + name, "");

    const auto sourceOf = [](const std::string& path, const char* c)
    { return "Source file '" + path + "' holds '" + c + "': not allowed in a firmware build"; };
    const std::string shell = "x$(shell touch marker)";
    const std::string tab = "x$(shell\ttouch\tmarker)";
    struct Case
    {
        std::string folder;  // the source's folder, below root
        std::string file;    // the source
        std::string build;   // the build folder, below root
        std::string include; // an include folder, or ""
        std::string refused; // the message with root for "@", "" when it builds
    };
    const Case cases[] = {
        {"my src", "a b.c", "my fw", "", ""},
        {shell, "a.c", "fw", "", sourceOf("@/" + shell + "/a.c", "$")},
        {tab, "a.c", "fw", "", sourceOf("@/" + tab + "/a.c", "$")},
        {"src", "a;touch marker;.c", "fw", "", sourceOf("@/src/a;touch marker;.c", ";")},
        {"src", "a`touch marker`.c", "fw", "", sourceOf("@/src/a`touch marker`.c", "`")},
        {"src", "a#b.c", "fw", "", sourceOf("@/src/a#b.c", "#")},
        {"src", "a\nb.c", "fw", "", sourceOf("@/src/a\nb.c", "\\n")},
        {"src", "a\"$(touch marker)\".c", "fw", "", sourceOf("@/src/a\"$(touch marker)\".c", "\"")},
        {"src", "a'b.c", "fw", "", sourceOf("@/src/a'b.c", "'")},
        {"src", "a.c", "fw$(shell touch marker)", "",
         "Build folder '@/fw$(shell touch marker)' holds '$': not allowed in a firmware build"},
        {"src", "a.c", "fw", "/inc`touch marker`",
         "Include folder '/inc`touch marker`' holds '`': not allowed in a firmware build"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.folder + " / " + c.file + " / " + c.build);
        const std::string source = root + "/" + c.folder + "/" + c.file;
        const std::string build = root + "/" + c.build;
        write(source, "int one;\n");
        std::filesystem::create_directories(build);
        const Hub::FirmwareFileList includes =
            c.include.empty() ? Hub::FirmwareFileList{} : Hub::FirmwareFileList{c.include};
        std::string refused;
        try
        {
            Hub::configureHbxProject(Hub::kHbxBoard, "demo", "1.2", build, {}, {source}, includes,
                                     {});
        }
        catch (const Poco::InvalidArgumentException& e)
        {
            refused = e.message();
        }
        std::string expected = c.refused;
        if (const auto at = expected.find('@'); at != std::string::npos)
            expected.replace(at, 1, root);
        EXPECT_EQ(expected, refused);

        if (Poco::File(build + "/Makefile").exists())
        {
            std::string executable, directory;
            Hub::FirmwareFileList arguments;
            Hub::getHbxBuildCommand("demo", build, executable, arguments, directory);
            Poco::Pipe output;
            Poco::ProcessHandle make = Poco::Process::launch(
                executable, Poco::Process::Args(arguments.begin(), arguments.end()), directory,
                nullptr, &output, &output);
            Poco::PipeInputStream stream(output);
            std::string log;
            Poco::StreamCopier::copyToString(stream, log);
            EXPECT_EQ(0, make.wait()) << log;
        }
        if (c.refused.empty())
            EXPECT_EQ("int one;\n", Hub::readWholeFile(build + "/out/objs/" + c.file + ".o"));
        else
            EXPECT_FALSE(Poco::File(build + "/Makefile").exists());
        EXPECT_FALSE(Poco::File(build + "/marker").exists());
        std::filesystem::remove_all(build);
    }
    std::filesystem::remove_all(root);
}

// make reads the variables of its command line as make text.
TEST(HbxBuiltinBuild, TheBuildCommandRefusesFoldersMakeWouldExpand)
{
    HubTest::EnvironmentSnapshot environment;
    const std::pair<const char*, const char*> folders[] = {
        {"VLTN_CURRENT_SDK_PATH", "SDK folder"},
        {"VLTN_DEVICE_HBX_TOOLCHAIN_PATH", "Toolchain folder"},
    };
    for (const auto& [variable, what] : folders)
    {
        SCOPED_TRACE(variable);
        Poco::Environment::set("VLTN_CURRENT_SDK_PATH", "/sdk");
        Poco::Environment::set("VLTN_DEVICE_HBX_TOOLCHAIN_PATH", "/usr/bin");
        Poco::Environment::set("VLTN_DEVICE_HBX_MAKE_PATH", "/usr/bin/make");
        Poco::Environment::set(variable, "/x$(shell touch marker)");
        std::string executable, directory;
        Hub::FirmwareFileList arguments;
        try
        {
            Hub::getHbxBuildCommand("demo", "/fw", executable, arguments, directory);
            ADD_FAILURE() << "accepted";
        }
        catch (const Poco::InvalidArgumentException& e)
        {
            EXPECT_EQ(std::string(what) +
                          " '/x$(shell touch marker)' holds '$': not allowed in a firmware build",
                      e.message());
        }
        EXPECT_TRUE(arguments.empty());
    }
}

} // namespace HbxBuiltinTest
