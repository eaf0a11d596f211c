// graphmigrate run on project files written here, with the block plug-in
// "Versioned" built at several versions, each in a folder of its own, and the
// plug-ins of the application folder (the Lua engine among them).
#include "ConsoleToolRun.h"

#include "Bench/Testing/TextFile.h"
#include "Bench/Testing/VersionedPluginProject.h"

#include <Poco/File.h>
#include <Poco/Timestamp.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>

namespace
{

// Runs graphmigrate as a separate process and checks its exit code, both output streams and the
// project files it leaves behind. The fixture writes in.flow with two blocks of Versioned-1.0.0; a
// test picks the builds the tool can see with --plugindir, runs it, and reads the versions back
// out of the saved file. Arguments and expected texts share the placeholders {in}, {out} and {v},
// which fill() turns into real paths, so the tables can be written before the temporary folder's
// name is known.
const char* const MigrateHelp =
    "usage: graphmigrate [--permissive] [--plugindir <paths>] <inputflow> [<outputflow>]\n"
    "This tool updates the plugin version in the input flow file and saves the \n"
    "updated flow to the output flow file.\n"
    "\n"
    "-h, --help                  display help information on command line arguments\n"
    "--permissive                continue even if errors occur\n"
    "-ppaths, --plugindir=paths  specifies plugin directories the tools must use. \n"
    "                            Paths must be concatenated in a single string \n"
    "                            separated with ';'\n"
    "\n"
    "<inputflow>    path to the .flow file to update\n"
    "<outputflow>   path to the .flow output file (optional: without it, the input\n"
    "flow is overwritten)\n"
    "\n";

// What every run that gets to the missing plug-in prints first.
const char* const FindingLines = "Loading \"{in}\"\n"
                                 "Finding missing plugins...\n"
                                 "\t* Versioned-1.0.0\n"
                                 "\n"
                                 "Finding plugins replacement:\n";

// Printed before the blocks are updated, so a run that then fails on a block shows these lines
// too. What marks a finished run is the "Saving flow to" line after them.
const char* const ReplacedLines = "\t* Versioned-1.0.0 > 2.0.0\n"
                                  "\n"
                                  "Updating flow...\n";

// Expected with and without --permissive; the option decides whether the run goes on to save.
const char* const NoAlphaError =
    "ERROR: Error: Cannot find block factory 'Alpha' from block plugin 'Versioned'\n";

// The test framework makes a new fixture object for each test, so each one starts with its own
// temporary folder and a fresh in.flow. Cases looped over inside one test share that folder and
// must reset what they change.
class GraphmigrateTest : public ConsoleTest::ToolTest
{
protected:
    void SetUp() override
    {
        // The base comes first because it checks the temporary folder that writeProject() writes
        // into.
        ToolTest::SetUp();
        writeProject("in.flow", "1.0.0");
    }

    // The blocks Z (FilterZeta) and A (FilterAlpha) of "Versioned".
    void writeProject(const QString& name, const QString& version, const QStringList& more = {})
    {
        // For version "1.0.0" the entries become "Z:FilterZeta:Versioned-1.0.0" and
        // "A:FilterAlpha:Versioned-1.0.0". Z stands before A, which is the order the strings
        // compared with versionsIn() rely on.
        const QString plugin = "Versioned-" + version;
        Bench::Testing::writeTextFile(
            path(name), Bench::Testing::projectText(
                            QStringList{"Z:FilterZeta:" + plugin, "A:FilterAlpha:" + plugin} + more)
                            .toUtf8());
    }

    // {in}, {out} and {v} (the folder of the versioned builds) filled in.
    std::string fill(std::string text) const
    {
        const std::pair<const char*, QString> fields[] = {
            {"{in}", path("in.flow")}, {"{out}", path("out.flow")}, {"{v}", VERSIONED_PLUGINS}};
        for (const auto& [field, value] : fields)
        {
            // Replaces each occurrence, as in "{v}/blocks-1.1.0;{v}/blocks-2.0.0". The search
            // resumes at the start of the inserted value, not after it, so a value must not
            // contain its own placeholder or the loop would not end.
            for (std::size_t at = text.find(field); at != std::string::npos;
                 at = text.find(field, at))
                text.replace(at, std::string(field).size(), value.toStdString());
        }
        return text;
    }

    // Takes the arguments by value, so filling in the placeholders leaves the caller's case table
    // as written. Without a folder the tool starts in the test's own, which is why a bare
    // "in.flow" or "out.flow" resolves there.
    TestSupport::SeparateProcessResult run(std::vector<std::string> args,
                                           const QString& folder = QString(),
                                           const std::string& program = GRAPHMIGRATE)
    {
        for (std::string& arg : args)
            arg = fill(arg);
        return runIn(program, args, folder.isEmpty() ? _folder.path() : folder);
    }

    // A file that cannot be opened reads as empty, just like an empty one. versionsIn() then gives
    // "", which matches none of the expected version strings, so a missing output still fails its
    // test.
    QByteArray contents(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // "Z=2.0.0 A=1.0.0": the version each block of the file comes from.
    std::string versionsIn(const QString& name) const
    {
        // The space after "Filter" keeps tags such as <FilterManager ...> out. Name and version
        // are then looked up separately within one tag, so the order of the attributes does not
        // matter.
        const QRegularExpression filter("<Filter [^>]*>");
        const QRegularExpression blockName(" name=\"([^\"]*)\"");
        const QRegularExpression version(" pluginVersion=\"([^\"]*)\"");
        QStringList versions;
        auto tags = filter.globalMatch(QString::fromUtf8(contents(name)));
        while (tags.hasNext())
        {
            const QString tag = tags.next().captured();
            // A tag without one of the attributes gives an empty part, such as "Z=", rather than
            // being skipped.
            versions.append(blockName.match(tag).captured(1) + "=" +
                            version.match(tag).captured(1));
        }
        return versions.join(' ').toStdString();
    }
};

// Exit codes and lines of runs that end before the project is written.
TEST_F(GraphmigrateTest, UsageAndOptionErrors)
{
    struct Case
    {
        std::vector<std::string> args;
        int code;
        const char* out;
        const char* err;
    } cases[] = {
        {{}, 1, MigrateHelp, ""},
        {{"a.flow", "b.flow", "c.flow"}, 1, MigrateHelp, ""},
        // The help alone, whatever else is given; nothing is read or written.
        {{"--help"}, 0, MigrateHelp, ""},
        {{"{in}", "-h", "--permissive"}, 0, MigrateHelp, ""},
        {{"--nothing"}, 78, "", "Unknown option specified: nothing\n"},
        {{"-p", "a", "--plugindir=b", "{in}"},
         78,
         "",
         "Option must not be given more than once: plugindir\n"},
        {{"{in}", "--plugindir"}, 78, "", "Missing option argument: plugindir requires paths\n"},
    };
    for (const Case& c : cases)
    {
        const auto result = run(c.args);
        const std::string what = c.args.empty() ? "no argument" : c.args.front();
        EXPECT_EQ(result.status, c.code) << what;
        // Compared without fill(): none of these expected texts holds a placeholder.
        EXPECT_EQ(result.output, c.out) << what;
        EXPECT_EQ(result.errors, c.err) << what;
    }
    // Checked once after the loop, since no case here may touch the project, including those that
    // are given {in}.
    EXPECT_EQ(versionsIn("in.flow"), "Z=1.0.0 A=1.0.0");
}

// Runs that update the project, or stop at a plug-in they cannot replace.
TEST_F(GraphmigrateTest, ReplacesMissingVersions)
{
    // The first two cases name the 1.1.0 and 2.0.0 folders in opposite orders and both expect
    // 2.0.0, so the choice must follow the version and not the position in the list.
    struct Case
    {
        const char* what;
        std::vector<std::string> args;
        int code;
        std::string out;
        const char* err;
        const char* file; // the file that should hold the result
        // What versionsIn() should give for that file. "Z=2.0.0 A=1.0.0" is the permissive case:
        // FilterZeta was found in the new build and moved, FilterAlpha was not and kept its old
        // version.
        const char* versions;
    } cases[] = {
        {"the newest loaded version, the file named relative to the start folder",
         {"--plugindir", "{v}/blocks-1.1.0;{v}/blocks-2.0.0", "in.flow"},
         0,
         std::string(FindingLines) + ReplacedLines + "Saving flow to \"{in}\"\n",
         "",
         "in.flow",
         "Z=2.0.0 A=2.0.0"},
        {"folders split at a colon, in double quotes, into another file",
         {"--plugindir", "\"{v}/blocks-2.0.0:{v}/blocks-1.1.0\"", "{in}", "out.flow"},
         0,
         std::string(FindingLines) + ReplacedLines + "Saving flow to \"{out}\"\n",
         "",
         "out.flow",
         "Z=2.0.0 A=2.0.0"},
        {"a replacement without one of the block types",
         {"--plugindir", "{v}/blocks-2.0.0-without-alpha", "{in}", "out.flow"},
         1,
         std::string(FindingLines) + ReplacedLines,
         NoAlphaError,
         "in.flow",
         "Z=1.0.0 A=1.0.0"},
        {"the same, permissive",
         {"--permissive", "--plugindir", "{v}/blocks-2.0.0-without-alpha", "{in}", "out.flow"},
         0,
         "Permissive mode\n" + std::string(FindingLines) + ReplacedLines +
             "Saving flow to \"{out}\"\n",
         NoAlphaError,
         "out.flow",
         "Z=2.0.0 A=1.0.0"},
        {"no version installed",
         {"{in}"},
         1,
         FindingLines,
         "ERROR: Could not find any replacement for plugin Versioned-1.0.0.\n",
         "in.flow",
         "Z=1.0.0 A=1.0.0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The first case overwrites in.flow, so the project is written anew for each one. Without
        // removing out.flow as well, a file left by an earlier case could pass for the result of
        // this one.
        writeProject("in.flow", "1.0.0");
        QFile::remove(path("out.flow"));
        // Read after the rewrite and before the run, so that the comparison below covers this run
        // alone.
        const QByteArray input = contents("in.flow");
        const auto result = run(c.args);
        EXPECT_EQ(result.status, c.code);
        EXPECT_EQ(result.output, fill(c.out));
        EXPECT_EQ(result.errors, c.err);
        EXPECT_EQ(versionsIn(c.file), c.versions);
        // One side is made a std::string so that the texts are compared and not two pointers. When
        // the result goes to another file, the input must stay the same byte for byte.
        if (std::string(c.file) != "in.flow")
        {
            EXPECT_EQ(contents("in.flow"), input);
        }
        else if (c.code != 0)
        {
            // A failed run must not leave a partial output either.
            EXPECT_FALSE(QFileInfo::exists(path("out.flow")));
        }
    }
}

// Nothing to replace: the input stays as it is, another output is written.
TEST_F(GraphmigrateTest, NothingMissing)
{
    // The project already uses the version in the one folder given below, so no plug-in is
    // missing.
    writeProject("in.flow", "2.0.0");
    // Whole seconds, which is what the file system keeps.
    const Poco::Timestamp old = Poco::Timestamp::fromEpochTime(std::time(nullptr) - 3600);
    // Set an hour back so that a rewrite shows as a newer time even if it produced identical text,
    // which a comparison of the contents would miss.
    Poco::File(path("in.flow").toStdString()).setLastModified(old);
    const char* const lines = "Loading \"{in}\"\n"
                              "Finding missing plugins...\n"
                              "No missing plugins found, nothing to do.\n";

    // Input and output are the same file here: no "Saving flow to" line is expected and the old
    // time must survive.
    auto result = run({"--plugindir", "{v}/blocks-2.0.0", "{in}", "{in}"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, fill(lines));
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(Poco::File(path("in.flow").toStdString()).getLastModified(), old);

    // With a different output the project is saved although nothing was replaced, and the saving
    // line appears.
    result = run({"--plugindir", "{v}/blocks-2.0.0", "{in}", "out.flow"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, fill(std::string(lines) + "Saving flow to \"{out}\"\n"));
    EXPECT_EQ(versionsIn("out.flow"), "Z=2.0.0 A=2.0.0");
    EXPECT_EQ(Poco::File(path("in.flow").toStdString()).getLastModified(), old);
}

// A link to the project: the project it names is updated, the link stays.
TEST_F(GraphmigrateTest, ALinkUpdatesTheFileItNames)
{
    QDir().mkpath(path("real"));
    // Moves the project away from the path that {in} stands for, so the expected output below is
    // put together by hand instead of from FindingLines.
    ASSERT_TRUE(QFile::rename(path("in.flow"), path("real/in.flow")));
    ASSERT_TRUE(QFile::link(path("real/in.flow"), path("link.flow")));
    const auto result = run({"--plugindir", "{v}/blocks-2.0.0", "link.flow"});
    EXPECT_EQ(result.status, 0);
    // The saving line shows the path with its links resolved, while the loading line shows the
    // link itself. The canonical form also resolves links in the path of the temporary folder.
    const QString real = QFileInfo(path("real/in.flow")).canonicalFilePath();
    EXPECT_EQ(result.output, "Loading \"" + path("link.flow").toStdString() +
                                 "\"\nFinding missing plugins...\n\t* Versioned-1.0.0\n\n"
                                 "Finding plugins replacement:\n" +
                                 ReplacedLines + "Saving flow to \"" + real.toStdString() + "\"\n");
    EXPECT_EQ(versionsIn("real/in.flow"), "Z=2.0.0 A=2.0.0");
    // Saving by putting a new file in the link's place would turn it into a regular file, and the
    // project it names would stay old.
    EXPECT_TRUE(QFileInfo(path("link.flow")).isSymLink());
}

// With --permissive the run goes on after loading errors and prints them again
// with the errors of the update.
TEST_F(GraphmigrateTest, PermissiveLoadingErrors)
{
    const QString link =
        "\t<CrossLink synchronous=\"false\" outManager=\"Main\" outFilter=\"Gone\" "
        "outPin=\"out\" inManager=\"Main\" inFilter=\"Z\" inPin=\"in\"/>\n";
    QString text = QString::fromUtf8(contents("in.flow"));
    // Puts the link just before the closing tag, after the blocks. It starts at a block "Gone"
    // that the project does not have and ends at a pin that Z does not have.
    text.replace("</Project>", link + "</Project>");
    Bench::Testing::writeTextFile(path("in.flow"), text.toUtf8());
    const int line = text.left(text.indexOf("<CrossLink")).count('\n') + 1;
    const std::string loadingError =
        "ERROR: Error: cannot connect link from block 'Main.Gone.out' to block 'Main.Z.in' (Not "
        "found: The input pin 'in' doesn't exist) | Line: " +
        std::to_string(line) + "\n";

    // Without --permissive the loading error ends the run, so the search for missing plug-ins
    // never starts and the loading line is the whole output.
    auto result = run({"--plugindir", "{v}/blocks-2.0.0", "{in}", "out.flow"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, fill("Loading \"{in}\"\n"));
    EXPECT_EQ(result.errors, loadingError);
    EXPECT_FALSE(QFileInfo::exists(path("out.flow")));

    // The build without FilterAlpha adds an error of the update itself, so both kinds of error
    // occur in one run.
    result =
        run({"--permissive", "--plugindir", "{v}/blocks-2.0.0-without-alpha", "{in}", "out.flow"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, fill("Permissive mode\n" + std::string(FindingLines) + ReplacedLines +
                                  "Saving flow to \"{out}\"\n"));
    // The first copy comes from loading; the second is the repeat printed along with the update's
    // own error.
    EXPECT_EQ(result.errors, loadingError + loadingError + NoAlphaError);
    EXPECT_EQ(versionsIn("out.flow"), "Z=2.0.0 A=1.0.0");
}

// Failures that end the run with 70 before anything is written.
TEST_F(GraphmigrateTest, Failures)
{
    // The expected messages are built with path() and not with placeholders, because they are
    // compared without fill().
    struct Case
    {
        const char* what;
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {"no input file",
         {"none.flow"},
         "Not found: Cannot find input flow: " + path("none.flow").toStdString() + "\n"},
        {"a plug-in folder that does not exist, named as given",
         {"--plugindir", "{v}/blocks-2.0.0;;missing", "{in}"},
         "Not found: Cannot find plugin directory: missing\n"},
        {"an output in a folder that does not exist",
         {"--plugindir", "{v}/blocks-2.0.0", "{in}", "none/out.flow"},
         "Cannot create file: " + path("none/out.flow").toStdString() +
             ": No such file or directory\n"},
    };
    // Read once for all cases: the project is not written anew between them, so a change made by
    // any one of them shows at the end.
    const QByteArray input = contents("in.flow");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto result = run(c.args);
        EXPECT_EQ(result.status, 70);
        // The standard output is not compared, as the cases stop at different stages. For
        // "{v}/blocks-2.0.0;;missing" the message names "missing", not the empty entry before it.
        EXPECT_EQ(result.errors, c.err);
    }
    EXPECT_EQ(contents("in.flow"), input);
    // The output's missing folder must not be created by the attempt to write into it.
    EXPECT_FALSE(QFileInfo::exists(path("none")));
}

// Without the Lua engine among the plug-ins of its own folder the tool stops.
TEST_F(GraphmigrateTest, NeedsTheLuaEngine)
{
    const QString program = path("bare/graphmigrate");
    ASSERT_TRUE(QDir().mkpath(path("bare")));
    // The copy lies in a folder without any plug-ins, which takes the application's plug-in folder
    // out of its reach.
    ASSERT_TRUE(QFile::copy(GRAPHMIGRATE, program));
    // The libraries of the build, which the copy does not find beside itself.
    const auto result =
        runIn(program.toStdString(), {path("in.flow").toStdString()}, _folder.path(),
              {{"LD_LIBRARY_PATH", QFileInfo(GRAPHMIGRATE).absolutePath().toStdString()}});
    EXPECT_EQ(result.status, 70);
    // Empty even of the loading line: the tool stops before it starts on the project.
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, "Not found: The panel plugin 'Lua-0.0.0' doesn't exist\n");
}

// A relative --plugindir is read against the folder the tool was started
// from, although loading the project moves the working folder.
TEST_F(GraphmigrateTest, RelativePluginFolder)
{
    // The tool starts in the folder of the versioned builds, so the project files need absolute
    // paths. The two entries cover a bare relative name and one with "./".
    const auto result = run({"--plugindir", "blocks-1.1.0;./blocks-2.0.0",
                             path("in.flow").toStdString(), path("out.flow").toStdString()},
                            VERSIONED_PLUGINS);
    EXPECT_EQ(result.status, 0) << result.errors;
    // Version 2.0.0 comes from the second entry, so this also shows that the entries after the
    // first are resolved against the start folder.
    EXPECT_EQ(versionsIn("out.flow"), "Z=2.0.0 A=2.0.0");
}

} // namespace
