// The user's word on project files and the loader that asks for it: a file
// runs its code only when its very bytes were trusted at that path, or when
// it ships with the application; what a project holds is counted for the bar.
#include "Bench/ProjectTrust.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/HelpEngine.h"
#include "Bench/Project.h"
#include "Bench/ProjectCode.h"
#include "Bench/ProjectLoader.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/PinTestProject.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/TestProject.h"
#include "Bench/Testing/TextFile.h"
#include "Bench/TrustStore.h"

#include "Util/System/CodeTrust.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"

#include <Poco/Exception.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Util::System::CodeTrust;

// The delimiter flow is needed because the script value holds a closing parenthesis followed by a
// double quote, which would end a plain raw string. The digests in these tests are taken from this
// constant, so its text may change, but it must keep the property and the flow Main that the
// loader test looks for.
const QByteArray ScriptProject = R"flow(<Project format="3.0.0">
	<Property name="Starting Script" value="print('start')"/>
	<FilterManager name="Main"/>
</Project>)flow";

// The trust switch, the application folder and the code trust are static, shared by the whole
// process, so a test inherits what ran before it. The fixture therefore sets the first two itself;
// a test that depends on the code trust has to set it or load a project first.
class ProjectTrustTest : public ::testing::Test
{
protected:
    ProjectTrustTest()
    {
        // The first test below turns this switch on as its last step and leaves it on; without the
        // reset, later expectations of an untrusted file would fail depending on the order of the
        // tests.
        ProjectTrust::setTrustEverything(false);
        // Runs in the constructor body, when the temporary folders exist already. Files written
        // below samples and templates in that folder then count as shipped with the application.
        HelpEngine::setApplicationDirectory(_application.path());
    }
    // The destructor body runs before the members are destroyed, so the application folder is
    // reset while the temporary one still exists, and no later test is left pointing at a deleted
    // folder.
    ~ProjectTrustTest() override { HelpEngine::setApplicationDirectory(QString()); }

    Testing::TestProject project{"BenchProjectTrustTest"};
    QTemporaryDir _folder;
    QTemporaryDir _application;
};

// One path and digest pair is remembered, then the table varies the path and the digest separately
// to show that both must match. Shipped files are the exception, being accepted by their place
// alone.
TEST_F(ProjectTrustTest, OnlyTheRememberedBytesAtThatPathAreTrusted)
{
    const QString path = Testing::writeTextFile(_folder.filePath("mine.flow"), ScriptProject);
    const QString digest = ProjectTrust::digestOf(ScriptProject);
    // The SHA-256 in lower-case hex, as stores written by earlier builds hold it,
    // of the bytes and of the file alike (a file of several read chunks too).
    EXPECT_EQ(QString(QCryptographicHash::hash(ScriptProject, QCryptographicHash::Sha256).toHex()),
              digest);
    EXPECT_EQ(ProjectTrust::digestOfFile(path), digest);
    // A size well above a small read buffer, so that digestOfFile has to join several reads into
    // one hash; the expected value is hashed from the whole array at once.
    const QByteArray large(200000, 'q');
    EXPECT_EQ(ProjectTrust::digestOfFile(Testing::writeTextFile(_folder.filePath("large"), large)),
              QString(QCryptographicHash::hash(large, QCryptographicHash::Sha256).toHex()));
    // Has to come before remember: it shows that a file with a known digest still starts out
    // untrusted.
    EXPECT_FALSE(ProjectTrust::isTrusted(path, digest)) << "never asked";
    ProjectTrust::remember(path, digest);

    // The digest is given by the row rather than computed from the file, so a row can pair a path
    // with bytes that are not on the disk.
    struct Row
    {
        const char* name;
        QString path;
        QString digest;
        bool trusted;
    };
    const QString copy = Testing::writeTextFile(_folder.filePath("copy.flow"), ScriptProject);
    // Its row passes the digest of "anything", which does not match the text written here, and
    // still expects trust: for a file below the application folder the digest is not decisive.
    const QString sample =
        Testing::writeTextFile(_application.filePath("samples/demo.flow"), ScriptProject);
    const QString templ =
        Testing::writeTextFile(_application.filePath("templates/Basic/basic.flow"), "x");
    // Only the target path was remembered, so the row for this link holds only if the path is
    // resolved to the real file before the lookup.
    QFile::link(path, _folder.filePath("link.flow"));
    const std::vector<Row> rows = {
        {"the same bytes", path, digest, true},
        {"through another name of the file", _folder.filePath("link.flow"), digest, true},
        {"through a path with dots", _folder.filePath("sub/../mine.flow"), digest, true},
        {"changed bytes", path, ProjectTrust::digestOf(ScriptProject + " "), false},
        {"the same bytes elsewhere", copy, digest, false},
        {"no digest", path, QString(), false},
        {"a shipped sample", sample, ProjectTrust::digestOf("anything"), true},
        {"a shipped template", templ, ProjectTrust::digestOf("x"), true},
    };
    // A path through sub/.. can be resolved by the file system only when sub exists. The rows
    // above merely hold the path as text, so creating the folder here, before the loop, is early
    // enough.
    QDir().mkpath(_folder.filePath("sub"));
    for (const Row& row : rows)
        EXPECT_EQ(row.trusted, ProjectTrust::isTrusted(row.path, row.digest)) << row.name;

    // Comes last because it would make the untrusted rows pass as trusted. The copy was refused
    // above even with its right digest; with the switch on it is accepted with no digest at all.
    ProjectTrust::setTrustEverything(true);
    EXPECT_TRUE(ProjectTrust::isTrusted(copy, QString())) << "--trust";
}

// Follows one file through three loads by the same loader: unknown and restricted, granted and
// reloaded, then changed and restricted again. The verdict is thus taken anew at each load and not
// kept in the loader.
TEST_F(ProjectTrustTest, TheLoaderRestrictsAFileFromElsewhereUntilItsBytesAreTrusted)
{
    const QString path = Testing::writeTextFile(_folder.filePath("received.flow"), ScriptProject);
    // CodeTrust is asked for its folder as a std::string, so the expected folder is made absolute
    // and converted once here.
    const std::string folder = QDir(_folder.path()).absolutePath().toStdString();
    ProjectLoader loader(project.get());
    loader.load(path);
    // Restriction concerns running code, not loading: the checks below find the flow and the
    // script text in the project although the file is not trusted.
    EXPECT_FALSE(CodeTrust::isTrusted());
    EXPECT_EQ(folder, CodeTrust::getFolder());
    EXPECT_EQ(ProjectTrust::digestOf(ScriptProject), loader.getDigest());
    EXPECT_TRUE(project->hasFilterManager("Main")) << "everything loads";
    EXPECT_EQ("print('start')", project->getPropertyValue("Starting Script"));

    // The grant takes the digest the loader computed for the bytes it read, so the trust belongs
    // to what was loaded. It takes effect at once, before the second load, and that load shows
    // that it was also remembered.
    ProjectTrust::grant(*project, path, loader.getDigest());
    EXPECT_TRUE(CodeTrust::isTrusted());
    loader.load(path);
    EXPECT_TRUE(CodeTrust::isTrusted()) << "opened again unchanged";

    // A line feed after the root element keeps the XML well formed and the project the same, yet
    // gives another digest. That is enough to lose the trust.
    Testing::writeTextFile(path, ScriptProject + "\n");
    loader.load(path);
    EXPECT_FALSE(CodeTrust::isTrusted()) << "changed by another program";
}

// The trust may change only once the bytes of the new file are known. If load restricted or
// trusted earlier, a mistyped path would alter the rights of the project that is still open.
TEST_F(ProjectTrustTest, AFileThatCannotBeReadLeavesTheTrustAsItWas)
{
    // A folder that no load in these tests would set, so the checks after the failure can tell an
    // untouched state from one that was set again to untrusted.
    CodeTrust::restrict("/before");
    ProjectLoader loader(project.get());
    EXPECT_THROW(loader.load(_folder.filePath("absent.flow")), Poco::FileNotFoundException);
    EXPECT_FALSE(CodeTrust::isTrusted());
    EXPECT_EQ("/before", CodeTrust::getFolder());
}

// The link lies in another folder than its target, so each check below can tell which of the two
// folders the loader used for the path, the working folder, the environment and the trust.
TEST_F(ProjectTrustTest, ALinkLoadsTheProjectItNamesFromThatProjectsOwnFolder)
{
    const QByteArray text = R"flow(<Project format="3.0.0">
	<Property name="WorkingDirectoryMode" value="1"/>
	<Property name="Starting Script" value="print('start')"/>
	<FilterManager name="Main"/>
</Project>)flow";
    const QString target = Testing::writeTextFile(_folder.filePath("trusted/project.flow"), text);
    // The temporary folder may itself lie behind a link, so the expected path is the canonical
    // one; comparing with the path as written could fail on such a machine.
    const QString real = QFileInfo(target).canonicalFilePath();
    const QString realFolder = QFileInfo(real).absolutePath();
    // The trust is recorded for the target and not for the link, so a loader that looked up the
    // link's own path would find nothing and restrict the project.
    ProjectTrust::remember(target, ProjectTrust::digestOf(text));
    QDir().mkpath(_folder.filePath("elsewhere"));
    const QString link = _folder.filePath("elsewhere/link.flow");
    // Asserted and not just expected, since without the link the load below would fail for a
    // reason that has nothing to do with the test.
    ASSERT_TRUE(QFile::link(target, link));

    ProjectLoader loader(project.get());
    // The path combines a detour through .. with a link, so tidying the text of the path is not
    // enough to arrive at the target.
    loader.load(_folder.filePath("elsewhere/../elsewhere/link.flow"));
    EXPECT_EQ(real, loader.getPath());
    EXPECT_EQ(realFolder, project->getDirPath());
    // The file name is expected without its folder and its suffix: project.flow gives project.
    EXPECT_EQ("project", project->getFileName());
    EXPECT_EQ(real, project->getFilePath());
    EXPECT_EQ(realFolder.toStdString(), CodeTrust::getFolder());
    EXPECT_EQ(realFolder, QDir::currentPath()) << "the project's working folder";
    // If the variable were not set, getenv would return null and QString would turn that into an
    // empty string, so the check fails cleanly instead of crashing.
    EXPECT_EQ(realFolder, QString(std::getenv("BENCH_PROJECT_DIR")));
    EXPECT_TRUE(CodeTrust::isTrusted()) << "the project the link names is trusted";
    EXPECT_TRUE(loader.getUntrustedCode().isEmpty());
}

// A default QSettings object takes its place from the application name, so a store built on it
// would differ from program to program. The test changes that name between writing and reading to
// show that the trust does not depend on it.
TEST_F(ProjectTrustTest, OneStoreServesEveryProgramAndReadsTheEditorsOldEntries)
{
    const QString mine = Testing::writeTextFile(_folder.filePath("mine.flow"), ScriptProject);
    const QString old = Testing::writeTextFile(_folder.filePath("old.flow"), ScriptProject);
    const QString digest = ProjectTrust::digestOf(ScriptProject);
    // The application name belongs to the whole process; it is kept here and put back after the
    // loop so that later tests find their usual settings.
    const QString application = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("Editor");
    ProjectTrust::remember(mine, digest);
    // What the editor kept in its own settings before the shared store.
    {
        // The inner scope matters: destroying the QSettings object writes its pending changes, so
        // the old entry is in place before the loop below looks for it.
        QSettings editor(QSettings::defaultFormat(), QSettings::UserScope,
                         QCoreApplication::organizationName(), "Quillbench");
        // The key is the digest of the canonical path in UTF-8, not the path itself, since
        // QSettings treats a slash in a key as a group separator. The value is the digest of the
        // file's bytes.
        editor.setValue("trustedProjects/" +
                            ProjectTrust::digestOf(QFileInfo(old).canonicalFilePath().toUtf8()),
                        digest);
    }
    // The last name is the one the old settings were stored under, the other two are not; the old
    // entry has to be found from all three.
    for (const char* program : {"Player", "makepilot", "Quillbench"})
    {
        SCOPED_TRACE(program);
        QCoreApplication::setApplicationName(program);
        EXPECT_TRUE(ProjectTrust::isTrusted(mine, digest));
        EXPECT_TRUE(ProjectTrust::isTrusted(old, digest)) << "an old entry of the editor";
        // An old entry is bound to its bytes just as a new one is: the same path with another
        // digest is refused.
        EXPECT_FALSE(ProjectTrust::isTrusted(old, ProjectTrust::digestOf("other")));
    }
    QCoreApplication::setApplicationName(application);
    // The file name is checked after the application name was put back, so it is expected to be
    // fixed text and not to follow the program.
    EXPECT_TRUE(TrustStore::getFileName().contains("Quillbench Trust"));
}

// Works on the store directly, with made-up keys and digests, to show that the digest of a project
// and the list of its code files can be written separately without disturbing each other.
TEST_F(ProjectTrustTest, TheStoreKeepsTheCodeFilesOfAProject)
{
    struct Row
    {
        const char* name;
        QMap<QString, QString> code;
    };
    // The paths hold a space, a comma and slashes, characters that a settings format may treat
    // specially in a key or a list. The empty digest stands for a file that was absent and has to
    // come back as an entry, not vanish.
    const std::vector<Row> rows = {
        {"none", {}},
        {"two, one absent",
         {{"/a b/lib,1.so", ProjectTrust::digestOf("lib")}, {"/x/inner.core", QString()}}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A key of its own for each row, so that what one row stored cannot satisfy the next.
        const QString key = ProjectTrust::digestOf(row.name);
        TrustStore::setDigest(key, "d");
        // Stored first so that the next call has something to replace. If setCode merged instead,
        // /stale.so would turn up in the entry, and the row without files would not come back
        // empty.
        TrustStore::setCode(key, {{"/stale.so", "s"}});
        TrustStore::setCode(key, row.code);
        TrustStore::Entry entry;
        ASSERT_TRUE(TrustStore::find(key, entry));
        // The digest was set before both setCode calls and must survive them.
        EXPECT_EQ("d", entry.digest);
        // Qt compares a null and an empty string as equal, so this accepts either form for the
        // absent file.
        EXPECT_EQ(row.code, entry.code);
    }
    TrustStore::Entry entry;
    EXPECT_FALSE(TrustStore::find(ProjectTrust::digestOf("never"), entry));
}

// The files code comes from, as the code blocks resolve them, on a block of
// the pin test plug-in that names them as they do.
class ProjectCodeFilesTest : public ::testing::Test
{
protected:
    // Lays out two source folders with files that should count and files that should not: a text
    // file, a C file one level down, and a C file in the include folder.
    ProjectCodeFilesTest()
    {
        ProjectTrust::setTrustEverything(false);
        QDir().mkpath(_work.filePath("src/sub"));
        QDir().mkpath(_work.filePath("inc"));
        for (const char* name :
             {"src/a.c", "src/b.h", "src/notes.txt", "src/sub/c.c", "inc/d.h", "inc/e.c"})
            Testing::writeTextFile(_work.filePath(name), name);
        // Relative source and flow file paths are resolved from the process's current folder, so
        // it is moved to the work folder; relative libraries go by the project folder instead.
        QDir::setCurrent(_work.path());
    }

    // Values are set on the model element after the plug-in block was added to the main flow;
    // properties left out of the list keep what the plug-in gave them.
    FilterElement* block(const QString& name,
                         const std::vector<std::pair<const char*, QString>>& values)
    {
        FilterElement* element = _pins.add(_pins.flow(), name, "FilterCodeFiles");
        for (const auto& [property, value] : values)
            element->setProperty(property, value.toStdString());
        return element;
    }

    QString work(const char* name) const { return QDir(_work.path()).filePath(name); }

    // The work and the project folder are separate on purpose: with a single folder, a path
    // resolved from the wrong base would still look right.
    Testing::PinTestProject _pins{"BenchProjectCodeFilesTest"};
    QTemporaryDir _work;
    QTemporaryDir _project;
};

// Checks two results from the same blocks that follow different rules: the counts go by block,
// while the file list names a path once however many blocks use it.
TEST_F(ProjectCodeFilesTest, NamesEachFileAsTheBlocksResolveIt)
{
    // The folder is passed in canonical form and is the prefix expected for relative libraries, so
    // both sides have to use the same spelling.
    const QString folder = QFileInfo(_project.path()).canonicalFilePath();
    block("one", {{"library", "lib/x.so"},
                  {"Path", "flows/inner.core"},
                  {"SourceDir", "src"},
                  {"IncludeDir", work("inc")}});
    // The backslash is deliberate: the expected path is sub/y.so, so separators in a library name
    // are converted before it is joined to the folder.
    block("two", {{"library", "sub\\y.so"}, {"Path", "/abs/other.core"}});
    block("three", {{"library", "/abs/z.so"}});
    // Repeats the library of the first block. It adds to the count, which is four (x, y, z and x
    // again), but not to the file list, which names three libraries.
    block("again", {{"library", "lib/x.so"}});
    block("none", {});
    const ProjectCode code = ProjectCode::of(*_pins.project());
    EXPECT_EQ(1, code.getCCodeBlocks()) << "one block with two C source folders";
    EXPECT_EQ(0, code.getScripts());
    EXPECT_EQ(4, code.getLibraries());
    EXPECT_EQ(2, code.getFlowFiles());
    const QString cwd = QDir::currentPath();
    // The list runs block by block and, within the first block, library, flow file, source folder,
    // include folder. Left out are src/notes.txt, src/sub/c.c because subfolders are not entered,
    // and inc/e.c because only headers are taken from an include folder.
    EXPECT_EQ(QStringList({folder + "/lib/x.so", cwd + "/flows/inner.core", cwd + "/src/a.c",
                           cwd + "/src/b.h", cwd + "/inc/d.h", folder + "/sub/y.so",
                           "/abs/other.core", "/abs/z.so"}),
              ProjectCode::filesOf(*_pins.project(), folder));
    // With an empty folder the two relative libraries disappear, while the absolute one stays;
    // flow files and sources are unaffected because they are resolved from the current folder.
    EXPECT_EQ(QStringList({cwd + "/flows/inner.core", cwd + "/src/a.c", cwd + "/src/b.h",
                           cwd + "/inc/d.h", "/abs/other.core", "/abs/z.so"}),
              ProjectCode::filesOf(*_pins.project(), QString()))
        << "a relative library cannot load without a folder";
}

// A composite block's flow file brings blocks the model does not hold.
TEST_F(ProjectCodeFilesTest, NamesTheFilesOfBlocksMergedFromAFlowFile)
{
    const QString folder = QFileInfo(_project.path()).canonicalFilePath();
    // Created in the running engine and not through the project model, which is how a block looks
    // that the model does not hold.
    Weft::Core::Filter& merged = _pins.main().createFilter(
        "merged", "FilterCodeFiles", "PinTest", "1.0.0", Weft::Core::FactoryResolver::Exact);
    merged.properties().get("library").deSerialize("nested.so");
    Weft::Core::Filter& saved = _pins.main().createFilter(
        "saved", "FilterCodeFiles", "PinTest", "1.0.0", Weft::Core::FactoryResolver::Exact);
    saved.properties().get("library").deSerialize("not-from-a-flow-file.so");
    // Both engine blocks are still serializable here, and neither is listed; being absent from the
    // model is not sufficient on its own.
    EXPECT_EQ(QStringList(), ProjectCode::filesOf(*_pins.project(), folder))
        << "a block of the project's own is in the model";
    // This flag is what makes the difference: the block is now marked as not saved with the
    // project, so its library is named, while the one left serializable stays out.
    merged.setIsSerializable(false);
    EXPECT_EQ(QStringList({folder + "/nested.so"}), ProjectCode::filesOf(*_pins.project(), folder));
}

// Records the code files of a project, then changes one at a time and expects just the changed
// file to be named.
TEST_F(ProjectCodeFilesTest, AnyChangeOfACodeFileIsAskedAboutAgain)
{
    const QString path = _project.filePath("project.flow");
    block("b", {{"library", "lib.so"}, {"SourceDir", "src"}, {"IncludeDir", "inc"}});
    // lib.so does not exist yet and is still named. Its absence is recorded by rememberCode, which
    // is why putting a file there later counts as a change.
    EXPECT_EQ(QStringList({QFileInfo(_project.path()).canonicalFilePath() + "/lib.so",
                           work("src/a.c"), work("src/b.h"), work("inc/d.h")}),
              ProjectTrust::untrustedCode(path, *_pins.project()))
        << "never recorded";
    ProjectTrust::rememberCode(path, *_pins.project());
    EXPECT_TRUE(ProjectTrust::untrustedCode(path, *_pins.project()).isEmpty());

    struct Row
    {
        const char* name;
        std::function<void()> change;
        QStringList untrusted;
    };
    const QString library = QFileInfo(_project.path()).canonicalFilePath() + "/lib.so";
    // The changes are kept as functions and run in the loop, one after the other on the same
    // folders, so a row starts from the state the previous rows left.
    const std::vector<Row> rows = {
        {"a source edited",
         [&] { Testing::writeTextFile(work("src/a.c"), "int x;"); },
         {work("src/a.c")}},
        {"a header added",
         [&] { Testing::writeTextFile(work("inc/new.h"), "#define X"); },
         {work("inc/new.h")}},
        {"the absent library put there",
         [&] { Testing::writeTextFile(library, "ELF"); },
         {library}},
        {"a source removed", [&] { QFile::remove(work("src/b.h")); }, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Order within a round: change, ask, remember. The last step makes the new state the
        // baseline; without it the edited src/a.c would be named again in the next row.
        row.change();
        EXPECT_EQ(row.untrusted, ProjectTrust::untrustedCode(path, *_pins.project()));
        ProjectTrust::rememberCode(path, *_pins.project());
    }
    // The file is changed after the switch is on, so an empty answer can only come from the switch
    // and not from a matching digest.
    ProjectTrust::setTrustEverything(true);
    Testing::writeTextFile(work("src/a.c"), "int y;");
    EXPECT_TRUE(ProjectTrust::untrustedCode(path, *_pins.project()).isEmpty()) << "--trust";
}

// Trusting a project again (after the bar named a changed library, say) is
// no look at the files its code reached before: they keep the digest they
// were first loaded with, but for one the bar named as changed.
TEST_F(ProjectCodeFilesTest, TrustingAgainKeepsWhatTheCodeReachedAsFirstLoaded)
{
    const QString path = _project.filePath("project.flow");
    const QString folder = QFileInfo(_project.path()).canonicalFilePath();
    block("b", {{"library", "lib.so"}});
    Testing::writeTextFile(folder + "/lib.so", "a library");
    // Records the library alone, since the Lua files do not exist yet and no block names them.
    ProjectTrust::rememberCode(path, *_pins.project());
    // Ties the files that code reaches from now on to this project's entry; the trust has to be
    // given for the folder as well before files are checked as reached.
    ProjectTrust::follow(path);
    CodeTrust::trust(folder.toStdString());
    const QString seen = Testing::writeTextFile(folder + "/seen.lua", "print(1)");
    const QString named = Testing::writeTextFile(folder + "/named.lua", "print(2)");
    const QString gone = Testing::writeTextFile(folder + "/gone.lua", "print(3)");
    // The first check of a file records its digest, so the three scripts enter the entry as first
    // loaded.
    for (const QString& file : {seen, named, gone})
        CodeTrust::checkReached(file.toStdString(), ProjectTrust::digestOfFile(file).toStdString());
    // Taken before the edit below, as the digest can no longer be computed from the file
    // afterwards.
    const QString first = ProjectTrust::digestOfFile(seen);
    Testing::writeTextFile(seen, "print('edited unseen')");
    Testing::writeTextFile(named, "print('edited and named')");
    QFile::remove(gone);
    // Only this file is checked again after its edit, and the refusal is what marks it as named.
    // The file seen was edited too, but nothing looked at it since.
    EXPECT_THROW(CodeTrust::checkReached(named.toStdString(),
                                         ProjectTrust::digestOfFile(named).toStdString()),
                 Poco::NoPermissionException);

    // The three files part ways here: seen keeps its first digest and would be asked about at its
    // next load, named takes the digest of its new text, and gone is dropped since it no longer
    // exists.
    ProjectTrust::rememberCode(path, *_pins.project());
    TrustStore::Entry entry;
    // The project file itself is not written in this test, so there is no canonical path to take
    // the key from; the key is the digest of the path as given.
    TrustStore::find(ProjectTrust::digestOf(path.toUtf8()), entry);
    // Ends the following and clears the trusted folder before the comparison, so that files
    // reached in later tests are not added to this entry.
    ProjectTrust::follow(QString());
    CodeTrust::trust("");
    EXPECT_EQ((QMap<QString, QString>{
                  {folder + "/lib.so", ProjectTrust::digestOfFile(folder + "/lib.so")},
                  {seen, first},
                  {named, ProjectTrust::digestOfFile(named)}}),
              entry.code);
}

// An untouched project counts as empty although it already holds a template text. Two scripts of
// the project and one of a slide then give three, so scripts are gathered below the project as
// well.
TEST_F(ProjectTrustTest, CountsTheScriptsAProjectHolds)
{
    EXPECT_TRUE(ProjectCode::of(*project).isEmpty()) << "the exported script template is no code";
    project->setProperty("Starting Script", "print(1)");
    project->setProperty("Exported Script", "function onStart() end");
    SlideElement* slide = project->createSlide("S");
    slide->setProperty("Ready Script", "print(2)");
    const ProjectCode code = ProjectCode::of(*project);
    EXPECT_EQ(3, code.getScripts());
    EXPECT_EQ(0, code.getLibraries());
}

TEST_F(ProjectTrustTest, DescribesWhatAProjectHolds)
{
    // The fields follow the constructor's order, not that of the sentence: scripts, libraries,
    // flow files, C-code blocks here, but C-code blocks come second in the text. Row{2, 1, 1, 2}
    // thus reads 2 scripts, 2 C-code blocks, 1 native library and 1 flow file.
    struct Row
    {
        int scripts;
        int libraries;
        int flowFiles;
        int cCodeBlocks;
        const char* text;
    };
    // The rows cover singular and plural of the kinds, kinds with a count of zero left out, and
    // the joining words: two parts take "and", three or more take commas with "and" before the
    // last.
    for (const Row& row :
         {Row{1, 0, 0, 0, "1 script"}, Row{2, 0, 0, 0, "2 scripts"},
          Row{0, 1, 0, 0, "1 native library"}, Row{2, 1, 0, 0, "2 scripts and 1 native library"},
          Row{1, 3, 0, 0, "1 script and 3 native libraries"}, Row{0, 0, 1, 0, "1 flow file"},
          Row{0, 2, 1, 0, "2 native libraries and 1 flow file"},
          Row{1, 1, 2, 0, "1 script, 1 native library and 2 flow files"},
          Row{0, 0, 0, 1, "1 C-code block"}, Row{0, 0, 0, 3, "3 C-code blocks"},
          Row{1, 0, 0, 1, "1 script and 1 C-code block"},
          Row{2, 1, 1, 2, "2 scripts, 2 C-code blocks, 1 native library and 1 flow file"}})
        EXPECT_EQ(
            row.text,
            ProjectCode(row.scripts, row.libraries, row.flowFiles, row.cCodeBlocks).describe());
}

// C counts by the block that holds it, whatever it holds of it; Lua by the text.
TEST_F(ProjectCodeFilesTest, CountsEachKindOfCodeByWhatTheUserSees)
{
    struct Row
    {
        const char* name;
        std::vector<std::vector<std::pair<const char*, QString>>> blocks;
        const char* holds;
    };
    const QString c = "static void init() {}";
    // A block with a C text and two source folders is one C-code block, whereas a block with C and
    // Lua adds to both counts, because the script is counted on its own.
    const std::vector<Row> rows = {
        {"a C text", {{{"ImplCode", c}}}, "1 C-code block"},
        {"a C text and its folders",
         {{{"ImplCode", c}, {"SourceDir", "src"}, {"IncludeDir", "inc"}}},
         "1 C-code block"},
        {"a source folder only", {{{"SourceDir", "src"}}}, "1 C-code block"},
        {"two blocks of C", {{{"ImplCode", c}}, {{"IncludeDir", "inc"}}}, "2 C-code blocks"},
        {"Lua beside C",
         {{{"ImplCode", c}, {"stepScript", "x = 1"}}},
         "1 script and 1 C-code block"},
        {"a library", {{{"library", "lib.so"}}}, "1 native library"},
    };
    // The groups stay in the same flow from row to row, so the number keeps their names apart;
    // block names may repeat because they lie in different groups.
    int groups = 0;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        FilterGroupElement* group = _pins.flow()->createGroup(QString("g%1").arg(groups++));
        int index = 0;
        for (const auto& values : row.blocks)
        {
            FilterElement* element =
                _pins.add(group, QString("b%1").arg(index++), "FilterCodeFiles");
            for (const auto& [property, value] : values)
                element->setProperty(property, value.toStdString());
        }
        // Counts the row's group and not the project, which by now also holds the blocks of the
        // earlier rows.
        EXPECT_EQ(row.holds, ProjectCode::of(*group).describe().toStdString());
    }
}

} // namespace
} // namespace Bench
