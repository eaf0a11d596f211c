// The built-in Hubline project built by GNU make from a small SDK whose
// compiler copies each source: folder and file names that make or the
// shell would run as commands are refused before a file is written; with
// gcc, every value stays one argument of the compiler in both list styles.
#include "Hub/HbxBuiltinProject.h"
#include "HubTest/EnvironmentSnapshot.h"
#include "HubTest/HostileBuildValues.h"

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

// Missing parent folders are made first, so callers can name a file deep in a tree that does not
// exist yet. A file already there is replaced. Binary mode keeps the bytes as given, which matters
// where a test compares whole files.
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

// Every list and value on gcc's command line; gcc only lists the headers
// (-MM -MG), so it runs its preprocessor, and whatever an option names.
const char* const kGccMakefile =
    "OUTPUT_LOCAL = out\n"
    "GCC = gcc\n"
    "CFLAGS = -MM -MG -DFW_VERSION=@_PROJECT_VERSION_@\n"
    "IDIRS =@_PROJECT_EXTRA_IDIRS_@\n"
    "DEFS =@_PROJECT_EXTRA_DEFS_@\n"
    "DEPS =@_PROJECT_EXTRA_DEPS_@\n"
    "CSRCS =@_PROJECT_EXTRA_CSRCS_@\n"
    "LIBS =@_PROJECT_EXTRA_LIBS_@\n"
    "LDIRS =@_PROJECT_EXTRA_LDIRS_@\n"
    "all: $(OUTPUT_LOCAL)/@_PROJECT_NAME_@.image\n"
    "$(OUTPUT_LOCAL)/objs:\n\tmkdir -p $@\n"
    "@_PROJECT_EXTRA_RULES_@"
    "$(OUTPUT_LOCAL)/@_PROJECT_NAME_@.image:@_PROJECT_EXTRA_OBJS_@\n"
    "\t$(GCC) $(CFLAGS) $(IDIRS) $(DEFS) $(LDIRS) $(CSRCS) $(LIBS) > $@.sources\n"
    "\tcat @_PROJECT_EXTRA_OBJS_@ $(LIBS) > $@\n";

// The SDK of both boards' templates in sdk, the current SDK path.
void writeGccSdk(const std::string& sdk)
{
    // This changes the environment of the whole test process, so a caller takes its
    // EnvironmentSnapshot before calling.
    Poco::Environment::set("VLTN_CURRENT_SDK_PATH", sdk);
    for (const Hub::HbxBoard* board : {&Hub::kHbxBoard, &Hub::kHbx4048Board})
    {
        const std::string templates =
            sdk + "/config/" + board->boardDirectory + "/eclipse/template/";
        // Both boards get the same text, so a difference between their makefiles comes from the
        // board's own list style. The image rule passes every list to gcc in one command, and then
        // joins the objects and libraries with cat, which puts the contents of both into the image
        // file where the test can look for them.
        write(templates + "Makefile.in", kGccMakefile);
        // A prerequisite of every object.
        write(templates + "HbxExtConfig.h.in", "/* configuration */\n");
        for (const char* name :
             {".cproject.in", ".project.in", "Debug-_PROJECT_NAME_-(no-load).launch.in"})
            write(templates + name, "");
    }
}

// The project's make in its folder; its exit code, the output in log.
int runMake(const std::string& build, std::string& log)
{
    // The command is computed from the environment and the build folder. The name given here is
    // "demo" whatever the project is called: make gets no goal on its command line, so it builds
    // the first target, "all".
    std::string executable, directory;
    Hub::FirmwareFileList arguments;
    Hub::getHbxBuildCommand("demo", build, executable, arguments, directory);
    Poco::Pipe output;
    // The arguments go to make as a list, with no shell between. Output and errors share one pipe,
    // so log holds both in the order they were written.
    Poco::ProcessHandle make =
        Poco::Process::launch(executable, Poco::Process::Args(arguments.begin(), arguments.end()),
                              directory, nullptr, &output, &output);
    Poco::PipeInputStream stream(output);
    // Read to the end before waiting. If wait came first, a make that fills the pipe would block
    // on its next write and neither side would go on.
    Poco::StreamCopier::copyToString(stream, log);
    return make.wait();
}

} // namespace

// A project's value with a blank goes where the board's lists quote it, or
// is refused where they do not (one entry a line, unquoted); a value that
// begins with "-" is never written as a word of its own. Neither runs a
// program of the project's nor compiles its header in.
TEST(HbxBuiltinBuild, EveryValueStaysOneArgumentOfTheCompiler)
{
    // Taken before the first change, so the variables unset and set below do not leak into other
    // tests.
    HubTest::EnvironmentSnapshot environment;
    for (const char* name : {"VLTN_DEVICE_HBX_TOOLCHAIN_PATH", "VLTN_DEVICE_HBX_MAKE_PATH",
                             "VLTN_DEVICE_SDK_ROOT_DIR"})
        Hub::unsetEnvironmentVariable(name);
    // Only a name is returned here; the folder comes into being with the first write below it.
    const std::string root = Poco::TemporaryFile::tempName();
    writeGccSdk(root + "/sdk");
    write(root + "/src/base.c", "int base;\n");
    const HubTest::HostileBuildValues values(root + "/p");

    // The number of a field becomes part of its folder, so fields do not share files. Source is 2,
    // so a source folder lies in root/f2/ followed by the value, and a build folder in root/f5/.
    enum class Field
    {
        Version,
        Name,
        Source,
        IncludeDir,
        Library,
        BuildFolder
    };
    const std::pair<Field, const char*> fields[] = {
        {Field::Version, "version"},        {Field::Name, "name"},
        {Field::Source, "source folder"},   {Field::IncludeDir, "include folder"},
        {Field::Library, "library folder"}, {Field::BuildFolder, "build folder"},
    };
    // The common end of the messages. With it a refusal reads, for example, "Library '-x/lib.a'
    // begins with '-': not allowed in a firmware build".
    const std::string tail = ": not allowed in a firmware build";
    for (const Hub::HbxBoard* board : {&Hub::kHbxBoard, &Hub::kHbx4048Board})
    {
        // Decides what a blank in a path means below: accepted where list entries are quoted,
        // refused where they stand bare on their lines.
        const bool quoted = board->listStyle == Hub::HbxBoard::ListStyle::Quoted;
        for (const auto& [field, fieldName] : fields)
        {
            for (const HubTest::HostileBuildValues::Shape& shape : values.shapes())
            {
                SCOPED_TRACE(std::string(board->boardDirectory) + ", " + fieldName + ", " +
                             shape.name + ": " + shape.value);
                const bool dash = shape.value.front() == '-';
                // A path that begins with "-" reaches the generator as it is.
                const std::string folder =
                    dash
                        ? shape.value
                        : root + "/f" + std::to_string(static_cast<int>(field)) + "/" + shape.value;
                // Valid values for everything. Each case of the switch changes or adds just one of
                // them, so a refusal can only come from the field under test, and base.c is there
                // to be found in every image.
                std::string version = "1.2";
                std::string name = "demo";
                std::string build = root + "/fw";
                Hub::FirmwareFileSet sources{root + "/src/base.c"};
                Hub::FirmwareFileList includes;
                Hub::FirmwareFileSet libraries;
                // Stays empty when the project is expected to be accepted and built.
                std::string refused;
                // For paths the dash is looked at first: a value with both a leading "-" and a
                // blank is expected to be refused for the dash, on either board. A blank alone on
                // a quoting board leaves refused empty, so that case goes on to make.
                const auto refuse = [&](const std::string& what)
                {
                    if (dash)
                        refused = what + " begins with '-'" + tail;
                    else if (shape.blank && !quoted)
                        refused = what + " holds ' '" + tail;
                };
                switch (field)
                {
                case Field::Version:
                    version = shape.value;
                    // A blank is refused on both boards, whatever the list style. A leading "-" is
                    // accepted, because the version follows -DFW_VERSION= in the same word and so
                    // cannot become an option of its own.
                    if (shape.blank)
                        refused = "Firmware version '" + version + "' holds ' '" + tail;
                    break;
                case Field::Name:
                    name = shape.value;
                    // No shape is accepted as a name, so a hostile name does not get as far as
                    // make. Here the blank decides the message first, the other way round from
                    // refuse.
                    refused = "Firmware name '" + name + "' " +
                              (shape.blank ? "holds ' '" : "begins with '-'") + tail;
                    break;
                case Field::Source:
                    // A path that begins with "-" is relative and would land in the test's working
                    // folder, so no file is made. The refusal therefore has to come from the name
                    // and not from reading the file.
                    if (!dash)
                        write(folder + "/ok.c", "int ok;\n");
                    sources.insert(folder + "/ok.c");
                    refuse("Source file '" + folder + "/ok.c'");
                    break;
                case Field::IncludeDir:
                    if (!dash)
                        std::filesystem::create_directories(folder);
                    includes.push_back(folder);
                    refuse("Include folder '" + folder + "'");
                    break;
                case Field::Library:
                    if (!dash)
                        write(folder + "/lib.a", "LIBRARY OF THE PROJECT\n");
                    // The text in lib.a is what the image is searched for after the build.
                    libraries.insert(folder + "/lib.a");
                    refuse("Library '" + folder + "/lib.a'");
                    break;
                case Field::BuildFolder:
                    build = folder;
                    refuse("Build folder '" + folder + "'");
                    break;
                }
                // Nothing is made of a path that begins with "-".
                if (build.front() == '/')
                {
                    std::filesystem::remove_all(build);
                    std::filesystem::create_directories(build);
                }
                // Reset before the project is configured, so that anyTook after the build speaks
                // of this shape alone.
                values.clearMarker();
                std::string failure;
                try
                {
                    // Only the refusal is caught. Another kind of exception ends the test as a
                    // failure, and an accepted project leaves failure empty.
                    Hub::configureHbxProject(*board, name, version, build, {}, sources, includes,
                                             libraries);
                }
                catch (const Poco::InvalidArgumentException& e)
                {
                    failure = e.message();
                }
                // Checks both directions at once: an unexpected refusal and an unexpected
                // acceptance each make the two strings differ.
                EXPECT_EQ(refused, failure);
                if (!failure.empty())
                {
                    // The refusal has to come before the Makefile is written, otherwise a later
                    // make in that folder would read the value.
                    EXPECT_FALSE(Poco::File(build + "/Makefile").exists());
                    continue;
                }
                std::string log;
                EXPECT_EQ(0, runMake(build, log)) << log;
                EXPECT_FALSE(values.anyTook(build)) << log;
                const std::string image = Hub::readWholeFile(build + "/out/" + name + ".image");
                // With -MM gcc writes a rule such as "base.o: /path/base.c" instead of an object.
                // Finding it shows that gcc ran, took base.c as a source and wrote to the object
                // that cat then read.
                EXPECT_NE(std::string::npos, image.find("base.o: " + root + "/src/base.c"))
                    << image;
                // Present only if the library's path reached cat in one piece, blank included.
                if (field == Field::Library)
                    EXPECT_NE(std::string::npos, image.find("LIBRARY OF THE PROJECT\n"));
                std::filesystem::remove_all(build);
            }
        }
    }
    std::filesystem::remove_all(root);
}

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
    // The rules call $(GCC) -c, the lists, the source, -o and the object. In "sh -c '...' cc" the
    // word cc is $0, -c is $1, the source $2, -o $3 and the object $4, so cp copies source to
    // object. This holds only while CFLAGS, IDIRS and DEFS are empty, and the template leaves them
    // unset; a word from one of them would shift the positions.
    write(templates + "Makefile.in", kMakefile);
    // Empty: the project's other files are not written.
    for (const char* name : {".cproject.in", ".project.in",
                             "Debug-_PROJECT_NAME_-(no-load).launch.in", "HbxExtConfig.h.in"})
        write(templates + name, "");

    // c is the character as the message spells it. For a line break that is a backslash and an n,
    // while the path in the same message keeps the real line break.
    const auto sourceOf = [](const std::string& path, const char* c)
    { return "Source file '" + path + "' holds '" + c + "': not allowed in a firmware build"; };
    // make would run this while reading the makefile. The second form has tabs for blanks; in both
    // the "$" comes before the first blank or tab, so "$" is what the message names.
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
    // Only the first row is accepted: blanks in the source folder, the file and the build folder
    // at once. The others put one name that make or the shell would act on in one place each.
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
        // Written for refused names too, so that a refusal cannot be mistaken for a missing
        // source. The same text is compared with the "compiled" object later.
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
        // One "@" at most stands in a message. The include folder's message has none, since that
        // folder is given as an absolute path and not below root.
        if (const auto at = expected.find('@'); at != std::string::npos)
            expected.replace(at, 1, root);
        EXPECT_EQ(expected, refused);

        // Runs whenever a Makefile exists, not just when one is expected. If a refused name were
        // written after all, make would read it here and the marker check below would show whether
        // its command ran.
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
        // For the accepted row this reads out/objs/a b.c.o, which shows that the blanks survived
        // both make and the shell.
        if (c.refused.empty())
            EXPECT_EQ("int one;\n", Hub::readWholeFile(build + "/out/objs/" + c.file + ".o"));
        else
            EXPECT_FALSE(Poco::File(build + "/Makefile").exists());
        // make runs in the build folder, so a bare "touch marker" would leave its file there.
        EXPECT_FALSE(Poco::File(build + "/marker").exists());
        // Most rows share the folder "fw"; what one leaves must not be taken for the work of the
        // next.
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
        // Every variable gets a plain value first and the one under test is overwritten last. The
        // order matters: set earlier, the hostile value would be replaced again and nothing would
        // be refused.
        Poco::Environment::set("VLTN_CURRENT_SDK_PATH", "/sdk");
        Poco::Environment::set("VLTN_DEVICE_HBX_TOOLCHAIN_PATH", "/usr/bin");
        Poco::Environment::set("VLTN_DEVICE_HBX_MAKE_PATH", "/usr/bin/make");
        Poco::Environment::set(variable, "/x$(shell touch marker)");
        std::string executable, directory;
        Hub::FirmwareFileList arguments;
        try
        {
            Hub::getHbxBuildCommand("demo", "/fw", executable, arguments, directory);
            // Reached only when nothing was thrown. It records the failure and lets the other
            // variable be tried.
            ADD_FAILURE() << "accepted";
        }
        catch (const Poco::InvalidArgumentException& e)
        {
            EXPECT_EQ(std::string(what) +
                          " '/x$(shell touch marker)' holds '$': not allowed in a firmware build",
                      e.message());
        }
        // A refused command leaves no arguments behind that a caller could launch by mistake.
        EXPECT_TRUE(arguments.empty());
    }
}

} // namespace HbxBuiltinTest
