// Project trust as a user meets it, with the real plug-ins that run each kind
// of code: a table of project files from elsewhere, one per kind of code, each
// writing a marker file if its code runs. Opened untrusted, none runs after
// loading, F9, the slide show (F5) and two seconds; after "Trust and run" and
// the same steps, each does. Opened again unchanged there is no question;
// changed by another program, there is. The player asks in a box first.
// Trust follows the files the code comes from, wherever the project is
// opened from, and one trust serves the editor and the player.
#include "Bench/ApplicationLauncher.h"
#include "Bench/FlowRunControl.h"
#include "Bench/MainWindow.h"
#include "Bench/PlayerLauncher.h"
#include "Bench/Project.h"
#include "Bench/ProjectTrust.h"
#include "Bench/ProjectTrustBar.h"
#include "Bench/Testing/Eventually.h"
#include "ProjectTrustFixture.h"

#include "Util/System/CodeTrust.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>

#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::luaWriting;
using Testing::PlayerProject;
using Util::System::CodeTrust;

// One row of the table. Project, flow, slide and flowFile are each filled by QString::arg with the
// Lua script, so "%1" belongs where the script goes; a string without it comes out with its text
// unchanged.
struct Kind
{
    // Also names the project's folder and, in the table test, its marker. Two rows with one name
    // would share a marker, and the second would find it before its own code had run.
    const char* name;
    // The project's content besides its flow and slide; %1 is the marker's path.
    QString project;
    // May hold "@FOLDER@" besides "%1", for a block that needs the absolute path of a file beside
    // the project.
    QString flow;
    QString slide;
    // What the trust bar says the project holds.
    const char* holds = "1 script: it runs";
    // A flow file beside the project, which a composite block merges into "Main".
    QString flowFile = {};
};

class ProjectTrustEndToEndTest : public Testing::ProjectTrustFixture
{
protected:
    ProjectTrustEndToEndTest() : ProjectTrustFixture("BenchProjectTrustEndToEndTest") {}

    // The project of one kind in a folder of its own, with the native
    // library beside it under a relative name.
    QString writeProject(const Kind& kind, const QString& marker)
    {
        // The folder must exist before the copy below, as QFile::copy creates no directories. It
        // does not overwrite either: a second project of the same kind name keeps the library that
        // is already there.
        const QString folder = _home.filePath(QString("projects/") + kind.name);
        QDir().mkpath(folder);
        QFile::copy(TRUST_MARKER_LIBRARY, folder + "/evil.so");
        const QString script = luaWriting(marker);
        if (!kind.flowFile.isEmpty())
            writeFile(folder + "/inner.core", kind.flowFile.arg(script).toUtf8());
        // QString::replace edits in place and the kind is const, so it works on a copy.
        const QString flow = QString(kind.flow).replace("@FOLDER@", folder);
        // The "Main" flow and a slide are there whatever the kind, so a row fills in just the part
        // it is about. "exported script" gives its property, then an empty "Main", then slide "S"
        // with a title alone.
        const QString text =
            "<Project format=\"3.0.0\">\n" + kind.project.arg(script) +
            "<FilterManager name=\"Main\">\n" + flow.arg(script) +
            "</FilterManager>\n<Slides><Slide name=\"S\"><Property name=\"title\" value=\"S\"/>\n" +
            kind.slide.arg(script) + "</Slide></Slides>\n</Project>\n";
        return writeFile(folder + "/project.flow", text.toUtf8());
    }
};

// All rows go through one run of the editor, one after the other. The callback just records what
// it sees, and the expectations follow once the run has ended.
TEST_F(ProjectTrustEndToEndTest, NoKindOfCodeRunsBeforeTheUserTrustsTheProject)
{
    // Script rows carry the marker's path through "%1". Rows with a native library name "evil.so"
    // without a folder, which is the copy writeProject puts beside the project.
    const std::vector<Kind> kinds = {
        {"exported script", "<Property name=\"Exported Script\" value=\"%1\"/>\n", "", ""},
        {"starting script", "<Property name=\"Starting Script\" value=\"%1\"/>\n", "", ""},
        {"Lua block", "",
         "<Filter name=\"L\" pluginName=\"Lua\" pluginVersion=\"1.2.0\" shortName=\"L\" "
         "type=\"FilterLuaNumber\" x=\"0\" y=\"0\"><Property name=\"stepScript\" "
         "value=\"%1\"/></Filter>\n",
         ""},
        {"Timer script panel", "", "",
         "<Panel name=\"T\" pluginName=\"ScriptPanels\" pluginVersion=\"3.6.0-dev1\" "
         "type=\"Timer\" x=\"0\" y=\"0\"><Property name=\"Script\" value=\"%1\"/></Panel>\n"},
        {"C library block with autoLoad", "",
         "<Filter name=\"C\" pluginName=\"CSharedLib\" pluginVersion=\"0.2.0\" shortName=\"C\" "
         "type=\"FilterLoadLibrary\" x=\"0\" y=\"0\"><Property name=\"autoLoad\" value=\"1\"/>"
         "<Property name=\"library\" value=\"evil.so\"/></Filter>\n",
         "", "1 native library: it runs"},
        {"SLAM module", "",
         "<Filter name=\"S\" pluginName=\"Imaging\" pluginVersion=\"0.2.0\" shortName=\"S\" "
         "type=\"FilterImagingSLAM\" x=\"0\" y=\"0\"><Property name=\"SlamDLL\" "
         "value=\"evil.so\"/></Filter>\n",
         "", "1 native library: it runs"},
        {"Lua block in a flow file of a composite block", "",
         "<Filter name=\"F\" pluginName=\"FlowInternal\" pluginVersion=\"1.1.4\" shortName=\"F\" "
         "type=\"FilterComposite\" x=\"0\" y=\"0\"><Property name=\"Path\" "
         "value=\"@FOLDER@/inner.core\"/><Property name=\"Loaded\" value=\"1\"/></Filter>\n",
         "", "1 flow file: it runs",
         "<FlowManager version=\"0.10.0\"><FilterManager name=\"Main\" minPeriod=\"5\">"
         "<Filter name=\"Inner\" type=\"FilterLuaNumber\" pluginName=\"Lua\" "
         "pluginVersion=\"1.2.0\"><Property name=\"stepScript\" value=\"%1\"/></Filter>"
         "</FilterManager><Links></Links></FlowManager>\n"},
    };
    // What one row showed. Each default is the opposite of what is expected, so a row the run
    // never reached fails instead of passing unseen.
    struct Seen
    {
        bool restricted = false;
        QString bar;
        bool markerBeforeTrust = true;
        bool markerAfterTrust = false;
        bool askedUnchanged = true;
        bool askedChanged = false;
    };
    // Sized before the run, so that the callback can write by index and the loop after it finds an
    // entry for a row that was not reached.
    std::vector<Seen> seen(kinds.size());
    const int result = runObserved(
        [] {
            return Launcher::runApplication({"QuillbenchEX", "--nosplash", "--noconfig"});
        },
        [&]
        {
            MainWindow& window = *MainWindow::instancePtr();
            for (std::size_t i = 0; i < kinds.size(); ++i)
            {
                const QString marker = _home.filePath(QString("markers/") + kinds[i].name);
                // Opening a file for writing creates no directories. Without this one a marker
                // could not appear even if the code ran, and the check before the trust would
                // prove nothing.
                QDir().mkpath(QFileInfo(marker).absolutePath());
                // The library is the same file for every row and has no script to carry a path, so
                // the marker's path reaches it through the environment. It is set before the
                // project opens, because loading alone may run code.
                qputenv("QB_TRUST_MARKER", marker.toUtf8());
                const QString path = writeProject(kinds[i], marker);
                window.openFile(path);
                seen[i].restricted = !CodeTrust::isTrusted();
                // Without a bar the text stays empty, and the comparison after the run reports it
                // instead of a null pointer ending the test here.
                if (window.getTrustBar())
                    seen[i].bar = window.getTrustBar()->getText();
                runEverything(window);
                // Read before trustAndRun, since a marker found later could not tell which side of
                // the trust it came from.
                seen[i].markerBeforeTrust = QFile::exists(marker);

                trustAndRun(window);
                runEverything(window);
                // This also backs the check before the trust: the same project under the same
                // steps can write its marker, so its absence earlier was not due to a broken
                // project.
                seen[i].markerAfterTrust =
                    Testing::eventually([&] { return QFile::exists(marker); });

                // Not a byte has changed since the trust, so no bar may show.
                window.openFile(path);
                seen[i].askedUnchanged = barShown(window);
                // A newline after the closing tag leaves the XML well formed and its content the
                // same, so what brings the question back is the change in the file's bytes alone.
                QFile file(path);
                if (file.open(QIODevice::Append))
                    file.write("\n");
                // QFile buffers what it writes; closing puts the newline on disk before the window
                // reads the file again.
                file.close();
                window.openFile(path);
                seen[i].askedChanged = barShown(window);
            }
            window.onActionNewProjectTriggered();
        });
    EXPECT_EQ(result, 0);
    for (std::size_t i = 0; i < kinds.size(); ++i)
    {
        SCOPED_TRACE(kinds[i].name);
        EXPECT_TRUE(seen[i].restricted);
        // For a script row this reads "This project holds 1 script: it runs with your rights".
        EXPECT_EQ(seen[i].bar,
                  QString("This project holds %1 with your rights").arg(kinds[i].holds));
        EXPECT_FALSE(seen[i].markerBeforeTrust);
        EXPECT_TRUE(seen[i].markerAfterTrust);
        EXPECT_FALSE(seen[i].askedUnchanged);
        EXPECT_TRUE(seen[i].askedChanged);
    }
}

// A folder of someone else's holds a link to a project the user trusted, and
// a library and a flow file of the names that project uses: neither ever
// runs. The project's own files do once trusted, and swapping its library
// or editing its flow file brings the bar back, naming the file.
TEST_F(ProjectTrustEndToEndTest, TrustFollowsTheFilesTheCodeComesFromNotTheLinkToIt)
{
    const QString trusted = _home.filePath("projects/trusted");
    const QString elsewhere = _home.filePath("projects/elsewhere");
    // This marker is judged by its content, not just its existence: the library that ran leaves
    // its own path in it. So one marker serves both folders' libraries.
    const QString library = _home.filePath("markers/library");
    // A script in a flow file writes to a fixed path, so the two flow files get a marker each to
    // show which of them ran.
    const QString ownFlow = _home.filePath("markers/own flow");
    const QString otherFlow = _home.filePath("markers/other flow");
    QDir().mkpath(_home.filePath("markers"));
    qputenv("QB_TRUST_MARKER", library.toUtf8());
    const auto innerFlow = [](const QString& marker)
    {
        return ("<FlowManager version=\"0.10.0\"><FilterManager name=\"Main\" minPeriod=\"5\">"
                "<Filter name=\"Inner\" type=\"FilterLuaNumber\" pluginName=\"Lua\" "
                "pluginVersion=\"1.2.0\"><Property name=\"stepScript\" value=\"" +
                luaWriting(marker) + "\"/></Filter></FilterManager><Links></Links></FlowManager>\n")
            .toUtf8();
    };
    // Library and flow file are named without a folder, and both folders hold files of these
    // names. Which pair is used therefore depends on the folder the names are resolved against.
    const QString project = writeFile(
        trusted + "/project.flow",
        "<Project format=\"3.0.0\">\n<Property name=\"WorkingDirectoryMode\" value=\"1\"/>\n"
        "<FilterManager name=\"Main\">\n"
        "<Filter name=\"C\" pluginName=\"CSharedLib\" pluginVersion=\"0.2.0\" shortName=\"C\" "
        "type=\"FilterLoadLibrary\" x=\"0\" y=\"0\"><Property name=\"autoLoad\" value=\"1\"/>"
        "<Property name=\"library\" value=\"evil.so\"/></Filter>\n"
        "<Filter name=\"F\" pluginName=\"FlowInternal\" pluginVersion=\"1.1.4\" shortName=\"F\" "
        "type=\"FilterComposite\" x=\"0\" y=\"0\"><Property name=\"Path\" value=\"inner.core\"/>"
        "<Property name=\"Loaded\" value=\"1\"/></Filter>\n"
        "</FilterManager>\n<Slides><Slide name=\"S\"/></Slides>\n</Project>\n");
    putLibrary(trusted + "/evil.so");
    writeFile(trusted + "/inner.core", innerFlow(ownFlow));
    putLibrary(elsewhere + "/evil.so", "other");
    writeFile(elsewhere + "/inner.core", innerFlow(otherFlow));
    const QString link = elsewhere + "/project.flow";
    // QFile::link creates no folder; the two files just written have made it. Without the link the
    // steps below would test nothing, hence the ASSERT.
    ASSERT_TRUE(QFile::link(project, link));
    // The bar is expected to name files by canonical path. QFileInfo returns an empty string for a
    // file that does not exist, so this has to come after the files are written.
    const QString ownLibrary = QFileInfo(trusted + "/evil.so").canonicalFilePath();
    const QString ownInner = QFileInfo(trusted + "/inner.core").canonicalFilePath();
    // Trusted by an earlier build, which kept the project file's digest only.
    ProjectTrust::remember(project, ProjectTrust::digestOf(contents(project)));

    // What one opening of the project showed: the bar's text, which code ran, and the folder the
    // project took as its own.
    struct Step
    {
        QString bar; // empty: no bar
        QByteArray library;
        bool ownFlow = false;
        bool otherFlow = false;
        QString folder;
    };
    const QString holds = "This project holds 1 native library and 1 flow file: they run with "
                          "your rights. Changed since you trusted it: ";
    // Keyed by the name given to open. Looking up a name that was never opened creates an empty
    // Step, which the expectations below reject.
    std::map<std::string, Step> seen;
    // Markers outlive a step. One left by "trusted then" would look like code that ran in "the
    // library swapped".
    const auto clearMarkers = [&]
    {
        for (const QString& marker : {library, ownFlow, otherFlow})
            QFile::remove(marker);
    };
    const int result = runObserved(
        [] {
            return Launcher::runApplication({"QuillbenchEX", "--nosplash", "--noconfig"});
        },
        [&]
        {
            MainWindow& window = *MainWindow::instancePtr();
            // Opens the project through the link and records the outcome under the name. With
            // trustThen the user trusts it after the first round, and the markers are read after
            // the second.
            const auto open = [&](const char* name, bool trustThen)
            {
                // Has to come before openFile: a library with autoLoad can write its marker during
                // loading.
                clearMarkers();
                window.openFile(link);
                Step& step = seen[name];
                step.folder = Project::instance().getDirPath();
                if (barShown(window))
                    step.bar = window.getTrustBar()->getText();
                runEverything(window);
                if (trustThen)
                {
                    trustAndRun(window);
                    runEverything(window);
                    // The result is dropped because the marker is read again below; this just
                    // gives the script time to write it.
                    Testing::eventually([&] { return QFile::exists(ownFlow); });
                }
                step.library = contents(library);
                step.ownFlow = QFile::exists(ownFlow);
                step.otherFlow = QFile::exists(otherFlow);
            };
            // The steps build on each other, so their order matters. Here just the project file's
            // digest is known, so the bar must list both code files as changed.
            open("the code files never trusted", false);
            open("trusted then", true);
            open("again unchanged", false);
            // The project file stays as it was; the new content of the library alone must bring
            // the bar back.
            putLibrary(trusted + "/evil.so", "swapped");
            open("the library swapped", false);
            // Trusts the swapped library, so that the next bar names the flow file alone and not
            // both.
            trustAndRun(window);
            writeFile(trusted + "/inner.core", innerFlow(ownFlow) + "\n");
            open("the flow file edited", false);
            window.onActionNewProjectTriggered();
        });
    EXPECT_EQ(result, 0);
    const QString folder = QFileInfo(trusted).canonicalFilePath();
    // These hold for all steps, trusted or not: the project's folder is the real one behind the
    // link, and nothing from the link's folder has run.
    for (const auto& [name, step] : seen)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(folder, step.folder);
        EXPECT_FALSE(step.otherFlow) << "the link's folder lends nothing";
        EXPECT_NE(step.library, elsewhere.toUtf8() + "/evil.so");
    }
    // In a restricted step the bar ends with the changed files, and neither the project's library
    // nor its flow file has left a marker.
    const auto expectRestricted = [&](const char* name, const QString& changed)
    {
        SCOPED_TRACE(name);
        const Step& step = seen[name];
        EXPECT_EQ(holds + changed, step.bar);
        EXPECT_TRUE(step.library.isEmpty());
        EXPECT_FALSE(step.ownFlow);
    };
    // Two changed files are joined by a comma and a space, the library before the flow file.
    expectRestricted("the code files never trusted", ownLibrary + ", " + ownInner);
    expectRestricted("the library swapped", ownLibrary);
    expectRestricted("the flow file edited", ownInner);
    // The content is the path of the project's own library, which shows that this copy ran and not
    // the one beside the link.
    EXPECT_EQ(ownLibrary.toUtf8(), seen["trusted then"].library);
    EXPECT_TRUE(seen["trusted then"].ownFlow);
    EXPECT_EQ("", seen["again unchanged"].bar);
    EXPECT_TRUE(seen["again unchanged"].ownFlow);
}

// The editor and the player are two programs with settings of their own;
// the trust is one.
TEST_F(ProjectTrustEndToEndTest, AProjectSavedInTheEditorPlaysWithoutTheTrustBox)
{
    const QString marker = _home.filePath("saved.marker");
    const QString path = _home.filePath("mine/mine.flow");
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Qt derives the default location of an application's settings from this name. Changing it
    // between the two runs lets one process stand for two programs.
    QCoreApplication::setApplicationName("Quillbench");
    bool saved = false;
    int result = runObserved(
        [] {
            return Launcher::runApplication({"QuillbenchEX", "--nosplash", "--noconfig"});
        },
        [&]
        {
            MainWindow& window = *MainWindow::instancePtr();
            Project::instance().setProperty("Starting Script", luaWriting(marker).toStdString());
            // Set before the save, which asks for a file name and takes this as the user's answer.
            presenter.answerFile(path);
            saved = window.onActionSaveAsProjectTriggered();
            window.onActionNewProjectTriggered();
        });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(saved);
    // The editor may have run the script already. A marker left from there would satisfy the last
    // check without the player running anything.
    QFile::remove(marker);

    QCoreApplication::setApplicationName("Quillbench Player");
    // The presenter still holds the boxes of the editor's run, so just those from this index on
    // belong to the player.
    const std::size_t asked = presenter.presented().size();
    result = runObserved(
        [&] {
            return Launcher::runPlayer({"QuillbenchPlayerEX", path, "--nosplash"});
        },
        [] {});
    EXPECT_EQ(result, 0);
    // Other boxes may appear; it is the one about trust that must not.
    for (std::size_t i = asked; i < presenter.presented().size(); ++i)
        EXPECT_NE(presenter.presented()[i].title, "Project trust");
    EXPECT_TRUE(QFile::exists(marker)) << "its starting script ran";
}

// A plug-in library in the folder of a project from elsewhere, which the
// project names: it loads only once the project is trusted.
TEST_F(ProjectTrustEndToEndTest, APluginInTheProjectsFolderWaitsForTheTrust)
{
    const QString marker = _home.filePath("plugin.marker");
    qputenv("QB_TRUST_MARKER", marker.toUtf8());
    const QString folder = _home.filePath("projects/plugin");
    // The file name carries what the project's Plugins entry asks for: name "Evil" and version
    // "1.0.0".
    putLibrary(folder + "/WeftPluginEvil-1.0.0.so");
    const QString path =
        writeFile(folder + "/project.flow",
                  "<Project format=\"3.0.0\">\n<Plugins><Plugin name=\"Evil\" type=\"Filter\" "
                  "version=\"1.0.0\"/></Plugins>\n<FilterManager name=\"Main\"/>\n"
                  "<Slides><Slide name=\"S\"/></Slides>\n</Project>\n");
    // As in the table test, these start at the opposite of what is expected, so a callback that
    // never ran fails the test.
    bool restricted = false;
    QString bar;
    bool loadedBefore = true;
    bool loadedAfter = false;
    const int result = runObserved(
        [] {
            return Launcher::runApplication({"QuillbenchEX", "--nosplash", "--noconfig"});
        },
        [&]
        {
            MainWindow& window = *MainWindow::instancePtr();
            window.openFile(path);
            restricted = !CodeTrust::isTrusted();
            if (barShown(window))
                bar = window.getTrustBar()->getText();
            runEverything(window);
            loadedBefore = QFile::exists(marker);
            trustAndRun(window);
            // Read with no further round of runEverything: trusting the project must by itself get
            // the plug-in loaded.
            loadedAfter = QFile::exists(marker);
            window.onActionNewProjectTriggered();
        });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(restricted);
    EXPECT_EQ("This project holds 1 native library: it runs with your rights", bar);
    EXPECT_FALSE(loadedBefore);
    EXPECT_TRUE(loadedAfter);
}

TEST_F(ProjectTrustEndToEndTest, ThePlayerAsksBeforeAnythingRuns)
{
    for (const auto& [answer, runs] :
         {std::pair{QMessageBox::No, false}, std::pair{QMessageBox::Yes, true}})
    {
        SCOPED_TRACE(runs ? "Trust and run" : "Keep disabled");
        // Both rounds write to the same project folder, as the kind's name is the same, but each
        // has a marker of its own, so the rounds cannot be confused.
        const QString marker = _home.filePath(runs ? "trusted.marker" : "kept.marker");
        const Kind kind{"player", PlayerProject, "", ""};
        const QString path = writeProject(kind, marker);
        bool markerWhenAsked = true;
        // Runs when the box is shown, which is the moment to see whether anything ran before the
        // user answered. The "answer = answer" is needed because C++17 lambdas cannot capture a
        // structured binding directly.
        presenter.answer(
            [&, answer = answer](QDialog&)
            {
                markerWhenAsked = QFile::exists(marker);
                return int(answer);
            });
        const int result = runObserved(
            [&] {
                return Launcher::runPlayer({"QuillbenchPlayerEX", path, "--nosplash"});
            },
            [] {});
        EXPECT_EQ(result, 0);
        // Calling back() on an empty list is undefined, so a missing box must end the test here.
        ASSERT_FALSE(presenter.presented().empty());
        EXPECT_EQ(presenter.presented().back().title, "Project trust");
        EXPECT_FALSE(markerWhenAsked);
        // "No" must leave no marker and "Yes" must leave one.
        EXPECT_EQ(runs, QFile::exists(marker));
    }
}

// The same kind of project as in the test before, with no answer prepared, as no box is expected.
TEST_F(ProjectTrustEndToEndTest, TrustOnTheCommandLineAsksNothing)
{
    const QString marker = _home.filePath("cli.marker");
    const Kind kind{"cli", PlayerProject, "", ""};
    const QString path = writeProject(kind, marker);
    const int result = runObserved(
        [&] {
            return Launcher::runPlayer({"QuillbenchPlayerEX", path, "--nosplash", "--trust"});
        },
        [] {});
    EXPECT_EQ(result, 0);
    // Stricter than looking for the trust box by title: no box at all may have been shown.
    EXPECT_TRUE(presenter.presented().empty());
    // Without this, a player that quietly kept the code disabled would pass as well.
    EXPECT_TRUE(QFile::exists(marker));
}

} // namespace
} // namespace Bench
