// Project trust after the trust, as a user meets it: files a trusted
// project's code comes from, changed by another program while the project
// is closed or open, never run before the user's word again; the bar (the
// player's box) names them.
#include "Bench/ApplicationLauncher.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/MainWindow.h"
#include "Bench/PlayerLauncher.h"
#include "Bench/Project.h"
#include "Bench/Testing/Eventually.h"
#include "ProjectTrustFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <Poco/Exception.h>

#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace Bench
{
namespace
{

using Testing::luaWriting;

class ProjectTrustChangeEndToEndTest : public Testing::ProjectTrustFixture
{
protected:
    ProjectTrustChangeEndToEndTest() : ProjectTrustFixture("BenchProjectTrustChangeEndToEndTest") {}

    // The application with what it does once shown; the designer's SDK holds
    // the C-code block's and the hub's sensor headers.
    template <class Observed> int runApplicationWithHubSdk(Observed observed)
    {
        const QByteArray sdk = qgetenv("VLTN_CURRENT_SDK_PATH");
        qputenv("VLTN_CURRENT_SDK_PATH", TRUST_DESIGNER_SDK);
        const int result = runObserved(
            [] {
                return Launcher::runApplication({"QuillbenchEX", "--nosplash", "--noconfig"});
            },
            observed);
        qputenv("VLTN_CURRENT_SDK_PATH", sdk);
        return result;
    }
};

// A trusted project, then a file its code comes from changed by another
// program: a library its library needs, a Lua module it requires, a native
// Lua module it requires or opens, a Lua file it runs, a C header it
// includes, a SLAM module swapped while the project is open, and a trusted
// project whose library changed, imported into another. Each changed file
// would write the row's marker if it ran: the bar comes back naming it, and
// the marker stays absent. The same project unchanged runs without a question.
TEST_F(ProjectTrustChangeEndToEndTest, CodeChangedAfterTheTrustAsksAgainAndNothingOfItRuns)
{
    enum class When
    {
        Reopened,
        WhileOpen,
        Imported,
    };
    struct Row
    {
        const char* name;
        // The project's properties and its flow's blocks; @FOLDER@ is the
        // project's folder, %1 what writes the marker in Lua.
        QString properties;
        QString flow;
        // Files beside the project: their text (%1 the marker's path), or the
        // library to copy there.
        std::vector<std::pair<QString, QString>> texts;
        std::vector<std::pair<QString, QString>> libraries;
        When when;
        // The file another program changes; empty: nothing changes.
        QString changed;
        const char* holds = "1 script: it runs";
    };
    const QString luaBlock =
        "<Filter name=\"L\" pluginName=\"Lua\" pluginVersion=\"1.2.0\" shortName=\"L\" "
        "type=\"FilterLuaNumber\" x=\"0\" y=\"0\"><Property name=\"stepScript\" "
        "value=\"%1\"/></Filter>\n";
    const auto libraryBlock = [](const QString& library)
    {
        return "<Filter name=\"C\" pluginName=\"CSharedLib\" pluginVersion=\"0.2.0\" "
               "shortName=\"C\" type=\"FilterLoadLibrary\" x=\"0\" y=\"0\"><Property "
               "name=\"autoLoad\" value=\"1\"/><Property name=\"library\" value=\"" +
               library + "\"/></Filter>\n";
    };
    const QString nativeModule =
        luaBlock.arg("package.cpath = [[@FOLDER@/?.so;]] .. package.cpath require('%1')");
    const QString openedLibrary =
        luaBlock.arg("assert(package.loadlib([[@FOLDER@/opened.so]], 'luaopen_trustmarker'))()");
    const std::vector<std::pair<QString, QString>> luaModule = {
        {"trustmarker.so", TRUST_MARKER_LUA_MODULE}};
    const std::vector<std::pair<QString, QString>> luaLibrary = {
        {"opened.so", TRUST_MARKER_LUA_MODULE}};
    // A block of user C that names the library libmark.so of the project's
    // folder, which the compiler loads as it compiles (the folder quoted, as
    // it holds blanks).
    const auto cCodeLoading = [](const QString& type, const QString& functions)
    {
        return "<Filter name=\"K\" pluginName=\"KX5170\" pluginVersion=\"3.1.0-dev1\" "
               "shortName=\"K\" type=\"" +
               type +
               "\" x=\"0\" y=\"0\"><Property name=\"ImplCode\" value=\"#pragma "
               "comment(option, &quot;-L\\&quot;@FOLDER@\\&quot;&quot;)&#10;#pragma comment(lib, "
               "&quot;mark&quot;)&#10;" +
               functions + "\"/></Filter>\n";
    };
    const std::vector<std::pair<QString, QString>> withDependency = {
        {"top.so", TRUST_MARKER_TOP},
        {QFileInfo(TRUST_MARKER_DEPENDENCY).fileName(), TRUST_MARKER_DEPENDENCY}};
    const std::vector<Row> rows = {
        {"unchanged",
         "",
         libraryBlock("top.so"),
         {},
         withDependency,
         When::Reopened,
         "",
         "1 native library: it runs"},
        {"library of its library swapped",
         "",
         libraryBlock("top.so"),
         {},
         withDependency,
         When::Reopened,
         QFileInfo(TRUST_MARKER_DEPENDENCY).fileName(),
         "1 native library: it runs"},
        {"required module edited",
         "",
         luaBlock.arg("package.path = [[@FOLDER@/?.lua;]] .. package.path require('reached')"),
         {{"reached.lua", "%1"}},
         {},
         When::Reopened,
         "reached.lua"},
        {"native module unchanged",
         "",
         nativeModule.arg("trustmarker"),
         {},
         luaModule,
         When::Reopened,
         ""},
        {"native module swapped",
         "",
         nativeModule.arg("trustmarker"),
         {},
         luaModule,
         When::Reopened,
         "trustmarker.so"},
        {"module of an all-in-one native library swapped",
         "",
         nativeModule.arg("trustmarker.part"),
         {},
         luaModule,
         When::Reopened,
         "trustmarker.so"},
        {"library opened by loadlib unchanged",
         "",
         openedLibrary,
         {},
         luaLibrary,
         When::Reopened,
         ""},
        {"library opened by loadlib swapped",
         "",
         openedLibrary,
         {},
         luaLibrary,
         When::Reopened,
         "opened.so"},
        {"file run by dofile edited",
         "",
         luaBlock.arg("dofile([[@FOLDER@/part.lua]])"),
         {{"part.lua", "%1"}},
         {},
         When::Reopened,
         "part.lua"},
        {"included C header edited",
         "<Property name=\"WorkingDirectoryMode\" value=\"1\"/>\n",
         "<Filter name=\"K\" pluginName=\"KX5170\" pluginVersion=\"3.1.0-dev1\" "
         "shortName=\"K\" type=\"BlockCCode\" x=\"0\" y=\"0\"><Property name=\"ImplCode\" "
         "value=\"#include &quot;settings.h&quot;&#10;static void init() { mark(); }&#10;"
         "static char data_event(const float* input, float* output, char* outputValid) "
         "{ return 0; }&#10;\"/></Filter>\n",
         {{"settings.h", "#include <stdio.h>\nstatic void mark(void) { FILE* f = "
                         "fopen(\"@MARKER@\", \"w\"); if (f) fclose(f); }\n"}},
         {},
         When::Reopened,
         "settings.h",
         "1 C-code block: it runs"},
        {"library the C code loads swapped",
         "",
         cCodeLoading("BlockCCode", "static void init() {}&#10;static char "
                                    "data_event(const float* input, float* output, "
                                    "char* outputValid) { return 0; }&#10;"),
         {},
         {{"libmark.so", TRUST_MARKER_LIBRARY}},
         When::Reopened,
         "libmark.so",
         "1 C-code block: it runs"},
        {"library the sensor designer's C loads swapped",
         "",
         cCodeLoading("BlockCustomSensorDesigner",
                      "static void init() {}&#10;static void subscribe_event() {}&#10;"
                      "static void unsubscribe_event() {}&#10;"),
         {},
         {{"libmark.so", TRUST_MARKER_LIBRARY}},
         When::Reopened,
         "libmark.so",
         "1 C-code block: it runs"},
        {"SLAM module swapped while open",
         "",
         "<Filter name=\"S\" pluginName=\"Imaging\" pluginVersion=\"0.2.0\" shortName=\"S\" "
         "type=\"FilterImagingSLAM\" x=\"0\" y=\"0\"><Property name=\"SlamDLL\" "
         "value=\"evil.so\"/></Filter>\n",
         {},
         {{"evil.so", TRUST_MARKER_LIBRARY}},
         When::WhileOpen,
         "evil.so",
         "1 native library: it runs"},
        {"imported project's library swapped",
         "",
         libraryBlock("@FOLDER@/evil.so"),
         {},
         {{"evil.so", TRUST_MARKER_LIBRARY}},
         When::Imported,
         "evil.so",
         "1 native library: it runs"},
    };
    struct Seen
    {
        bool ranTrusted = false;
        QString bar;
        bool markerAfterChange = true;
    };
    std::vector<Seen> seen(rows.size());
    const QString other = writeFile(_home.filePath("projects/other/other.flow"),
                                    "<Project format=\"3.0.0\">\n<FilterManager name=\"Main\"/>\n"
                                    "<Slides><Slide name=\"S\"/></Slides>\n</Project>\n");
    const int result = runApplicationWithHubSdk(
        [&]
        {
            MainWindow& window = *MainWindow::instancePtr();
            for (std::size_t i = 0; i < rows.size(); ++i)
            {
                const Row& row = rows[i];
                const QString folder =
                    QDir(_home.filePath(QString("projects/changed/") + row.name)).absolutePath();
                const QString marker = markerPath(QString("changed ") + row.name);
                qputenv("QB_TRUST_MARKER", marker.toUtf8());
                const auto fill = [&](QString text)
                {
                    text.replace("@FOLDER@", folder).replace("@MARKER@", marker);
                    return text.contains("%1") ? text.arg(luaWriting(marker)) : text;
                };
                QDir().mkpath(folder);
                for (const auto& [name, text] : row.texts)
                    writeFile(folder + "/" + name, fill(text).toUtf8());
                for (const auto& [name, library] : row.libraries)
                    QFile::copy(library, folder + "/" + name);
                const QString path = writeFile(
                    folder + "/project.flow",
                    ("<Project format=\"3.0.0\">\n" + fill(row.properties) +
                     "<FilterManager name=\"Main\">\n" + fill(row.flow) +
                     "</FilterManager>\n<Slides><Slide name=\"S\"/></Slides>\n</Project>\n")
                        .toUtf8());
                window.openFile(path);
                trustAndRun(window);
                runEverything(window);
                seen[i].ranTrusted = Testing::eventually([&] { return QFile::exists(marker); });
                QFile::remove(marker);

                const auto change = [&]
                {
                    if (row.changed.isEmpty())
                        return;
                    const QString file = folder + "/" + row.changed;
                    if (row.changed.endsWith(".so"))
                        putLibrary(file, file, "swapped");
                    else
                        writeFile(file,
                                  contents(file) + (file.endsWith(".lua") ? "\n-- edited\n"
                                                                          : "\n/* edited */\n"));
                };
                switch (row.when)
                {
                case When::Reopened:
                    change();
                    window.openFile(path);
                    break;
                case When::WhileOpen:
                    window.openFile(path);
                    change();
                    break;
                case When::Imported:
                    change();
                    window.openFile(other);
                    window.importFile(path);
                    break;
                }
                runEverything(window);
                if (barShown(window))
                    seen[i].bar = window.getTrustBar()->getText();
                // What the user sees once a module the running code reached changed.
                if (row.changed == "reached.lua")
                {
                    QDir().mkpath(SCREENSHOT_FOLDER);
                    const QSize size = window.size();
                    window.resize(1280, 720);
                    QCoreApplication::processEvents();
                    window.grab().save(SCREENSHOT_FOLDER "/project-trust-changed.png");
                    window.resize(size);
                }
                seen[i].markerAfterChange =
                    row.changed.isEmpty()
                        ? Testing::eventually([&] { return QFile::exists(marker); })
                        : QFile::exists(marker);
                window.onActionNewProjectTriggered();
            }
        });
    EXPECT_EQ(result, 0);
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(seen[i].ranTrusted) << "the trusted code ran";
        if (row.changed.isEmpty())
        {
            EXPECT_EQ("", seen[i].bar);
            EXPECT_TRUE(seen[i].markerAfterChange) << "it runs without a question";
            continue;
        }
        const QString changed =
            QFileInfo(_home.filePath(QString("projects/changed/") + row.name + "/" + row.changed))
                .canonicalFilePath();
        EXPECT_EQ(QString("This project holds %1 with your rights. Changed since you trusted "
                          "it: %2")
                      .arg(row.holds, changed),
                  seen[i].bar);
        EXPECT_FALSE(seen[i].markerAfterChange) << "the changed code ran";
    }
}

// A C-code block typed while the project's working folder is the
// application's cannot include a header of the project's folder; switched to
// the project's, the next run compiles it and finds it, the program as it
// was. The header, compiled once under the trust and edited since, is then
// refused, naming it, and its edit does not run.
TEST_F(ProjectTrustChangeEndToEndTest, ACCodeBlockFollowsTheWorkingFolderModeAtItsNextCompile)
{
    const QString folder = QDir(_home.filePath("projects/working folder")).absolutePath();
    const QString marker = markerPath("working folder");
    const QString header = writeFile(
        folder + "/hdr.h", ("#include <stdio.h>\nstatic void mark(void) { FILE* f = fopen(\"" +
                            marker + "\", \"w\"); if (f) fclose(f); }\n")
                               .toUtf8());
    const QString code = "#include \"hdr.h\"\nstatic void init() { mark(); }\n"
                         "static char data_event(const float* input, float* output, "
                         "char* outputValid) { return 0; }\n";
    const QString path = writeFile(
        folder + "/project.flow",
        ("<Project format=\"3.0.0\">\n<Property name=\"WorkingDirectoryMode\" value=\"0\"/>\n"
         "<FilterManager name=\"Main\">\n<Filter name=\"K\" pluginName=\"KX5170\" "
         "pluginVersion=\"3.1.0-dev1\" shortName=\"K\" type=\"BlockCCode\" x=\"0\" y=\"0\">"
         "<Property name=\"ImplCode\" value=\"" +
         code.toHtmlEscaped().replace("\n", "&#10;") +
         "\"/></Filter>\n</FilterManager>\n<Slides><Slide name=\"S\"/></Slides>\n</Project>\n")
            .toUtf8());
    bool ranInApplicationFolder = true;
    bool ranInProjectFolder = false;
    QString edited = "(not set)";
    bool editRan = true;
    QString bar;
    const int result = runApplicationWithHubSdk(
        [&]
        {
            MainWindow& window = *MainWindow::instancePtr();
            window.openFile(path);
            trustAndRun(window);
            runEverything(window);
            ranInApplicationFolder = QFile::exists(marker);

            Project& project = *window.getProject();
            project.setProperty("WorkingDirectoryMode", "1");
            runEverything(window);
            ranInProjectFolder = Testing::eventually([&] { return QFile::exists(marker); });
            QFile::remove(marker);

            FilterElement* block = project.getFilterManagers().front()->getFilter("K");
            // What the user's next edit of the program compiles.
            const auto compile = [&](const QString& text)
            {
                try
                {
                    block->setProperty("ImplCode", text.toStdString());
                    return QString();
                }
                catch (const Poco::Exception& e)
                {
                    return QString::fromStdString(e.message());
                }
            };

            writeFile(header, contents(header) + "\n/* edited */\n");
            edited = compile(code);
            runEverything(window);
            editRan = QFile::exists(marker);
            if (barShown(window))
                bar = window.getTrustBar()->getText();
            window.onActionNewProjectTriggered();
        });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(ranInApplicationFolder) << "the header is not in the application's folder";
    EXPECT_TRUE(ranInProjectFolder) << "compiled again at the run, in the project's folder";
    const std::string changed = QFileInfo(header).canonicalFilePath().toStdString();
    EXPECT_EQ("'" + changed + "' does not run: it changed since the project was trusted",
              edited.toStdString());
    EXPECT_FALSE(editRan);
    EXPECT_EQ("This project holds 1 C-code block: it runs with your rights. Changed since you "
              "trusted it: " +
                  changed,
              bar.toStdString());
}

// The exported script of a trusted project requires a module edited since:
// the bar names it and the script stops there; "Trust and run" runs the
// exported script again at once, as the player's box does.
TEST_F(ProjectTrustChangeEndToEndTest, TrustAndRunRunsAgainTheExportedScriptAChangeStopped)
{
    const QString marker = markerPath("exported");
    const QString folder = QDir(_home.filePath("projects/exported")).absolutePath();
    const QString module = writeFile(folder + "/exported.lua", luaWriting(marker).toUtf8());
    const QString path = writeFile(
        folder + "/project.flow",
        ("<Project format=\"3.0.0\">\n<Property name=\"Exported Script\" value=\"package.path "
         "= [[" +
         folder +
         "/?.lua;]] .. package.path require('exported')\"/>\n<Property name=\"Starting "
         "Script\" value=\"started = true\"/>\n<FilterManager name=\"Main\"/>\n<Slides><Slide "
         "name=\"S\"/></Slides>\n</Project>\n")
            .toUtf8());
    bool ranTrusted = false;
    QString bar;
    bool ranChanged = true;
    bool ranTrustedAgain = false;
    const int result = runObserved(
        [] {
            return Launcher::runApplication({"QuillbenchEX", "--nosplash", "--noconfig"});
        },
        [&]
        {
            MainWindow& window = *MainWindow::instancePtr();
            window.openFile(path);
            trustAndRun(window);
            runEverything(window);
            ranTrusted = QFile::exists(marker);
            QFile::remove(marker);

            writeFile(module, contents(module) + "\n-- edited\n");
            window.openFile(path);
            runEverything(window);
            if (barShown(window))
                bar = window.getTrustBar()->getText();
            ranChanged = QFile::exists(marker);
            trustAndRun(window);
            ranTrustedAgain = QFile::exists(marker);
            window.onActionNewProjectTriggered();
        });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(ranTrusted);
    EXPECT_EQ("This project holds 2 scripts: they run with your rights. Changed since you "
              "trusted it: " +
                  QFileInfo(module).canonicalFilePath(),
              bar);
    EXPECT_FALSE(ranChanged);
    EXPECT_TRUE(ranTrustedAgain) << "the exported script ran again";
}

// A file the trusted project's code comes from, changed since: the player
// asks again in its box, naming the file, before any failure is shown.
// "Keep disabled": nothing of the change runs. "Trust and run": the project
// plays at once, without a failure, and the next start asks nothing. Each
// changed file writes the row's marker when it runs.
TEST_F(ProjectTrustChangeEndToEndTest, ThePlayerAsksAgainForAChangedFileAndRunsItOnceTrusted)
{
    // What follows "Keep disabled".
    enum class Kept
    {
        // A starting script fails, the failure is shown and the player ends.
        Ends,
        // The exported script fails and the failure is shown; the player
        // plays the restricted project.
        PlaysAfterTheFailure,
        // A flow's block logs the failure; the player plays.
        Plays,
    };
    struct Row
    {
        const char* name;
        // The project's plug-ins besides the Lua engine, its scripts and its
        // flow's blocks; @FOLDER@ is the project's folder.
        QString plugins;
        QString scripts;
        QString flow;
        // The file beside the project: a text (%1 what writes the marker in
        // Lua, @MARKER@ its path) or the library to copy there.
        QString file;
        QString text;
        QString library;
        const char* holds = "1 script: it runs";
        Kept kept = Kept::Ends;
    };
    const auto plugin = [](const char* name, const char* version)
    { return QString("<Plugin name=\"%1\" type=\"Filter\" version=\"%2\"/>").arg(name, version); };
    const auto script = [](const char* which, const QString& lua)
    {
        return QString("<Property name=\"%1 Script\" value=\"%2\"/>\n")
            .arg(which, lua.toHtmlEscaped());
    };
    const auto starting = [&](const QString& lua) { return script("Starting", lua); };
    const QString startsFlow = starting("startFilterManager('Main')");
    const std::vector<Row> rows = {
        {"required module edited", "",
         starting("package.path = [[@FOLDER@/?.lua;]] .. package.path require('mymod')"), "",
         "mymod.lua", "%1", ""},
        {"module the exported script requires edited", "",
         script("Exported",
                "package.path = [[@FOLDER@/?.lua;]] .. package.path require('exported')") +
             starting("started = true"),
         "", "exported.lua", "%1", "", "2 scripts: they run", Kept::PlaysAfterTheFailure},
        {"file run by dofile edited", "", starting("dofile([[@FOLDER@/part.lua]])"), "", "part.lua",
         "%1", ""},
        {"module a Lua block requires edited", plugin("Lua", "1.2.0"), startsFlow,
         "<Filter name=\"L\" pluginName=\"Lua\" pluginVersion=\"1.2.0\" shortName=\"L\" "
         "type=\"FilterLuaNumber\" x=\"0\" y=\"0\"><Property name=\"stepScript\" "
         "value=\"package.path = [[@FOLDER@/?.lua;]] .. package.path require('blockmod')\"/>"
         "</Filter>\n",
         "blockmod.lua", "%1", "", "2 scripts: they run", Kept::Plays},
        {"native module swapped", "",
         starting("package.cpath = [[@FOLDER@/?.so;]] .. package.cpath require('trustmarker')"), "",
         "trustmarker.so", "", TRUST_MARKER_LUA_MODULE},
        {"library opened by loadlib swapped", "",
         starting("assert(package.loadlib([[@FOLDER@/opened.so]], 'luaopen_trustmarker'))()"), "",
         "opened.so", "", TRUST_MARKER_LUA_MODULE},
        {"native library the project names swapped", plugin("CSharedLib", "0.2.0"), "",
         "<Filter name=\"C\" pluginName=\"CSharedLib\" pluginVersion=\"0.2.0\" shortName=\"C\" "
         "type=\"FilterLoadLibrary\" x=\"0\" y=\"0\"><Property name=\"autoLoad\" value=\"1\"/>"
         "<Property name=\"library\" value=\"evil.so\"/></Filter>\n",
         "evil.so", "", TRUST_MARKER_LIBRARY, "1 native library: it runs", Kept::Plays},
        {"header a C-code block includes edited", plugin("KX5170", "3.1.0-dev1"), startsFlow,
         "<Filter name=\"K\" pluginName=\"KX5170\" pluginVersion=\"3.1.0-dev1\" "
         "shortName=\"K\" type=\"BlockCCode\" x=\"0\" y=\"0\"><Property name=\"ImplCode\" "
         "value=\"#include &quot;settings.h&quot;&#10;static void init() { mark(); }&#10;"
         "static char data_event(const float* input, float* output, char* outputValid) "
         "{ return 0; }&#10;\"/></Filter>\n",
         "settings.h",
         "#include <stdio.h>\nstatic void mark(void) { FILE* f = fopen(\"@MARKER@\", \"w\"); "
         "if (f) fclose(f); }\n",
         "", "1 script and 1 C-code block: they run", Kept::Plays},
    };
    // Each box is answered once what was queued before it is delivered, as
    // a real box's own event loop delivers it while the box is up.
    QMessageBox::StandardButton answer = QMessageBox::No;
    for (int i = 0; i < 100; ++i)
        presenter.answer(
            [&answer](QDialog& box)
            {
                QCoreApplication::sendPostedEvents();
                return box.windowTitle() == "Project trust" ? int(answer) : int(QDialog::Accepted);
            });
    const QByteArray sdk = qgetenv("VLTN_CURRENT_SDK_PATH");
    qputenv("VLTN_CURRENT_SDK_PATH", TRUST_DESIGNER_SDK);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const QString folder = _home.filePath(QString("projects/player/") + row.name);
        const QString marker = markerPath(QString("player ") + row.name);
        qputenv("QB_TRUST_MARKER", marker.toUtf8());
        const auto fill = [&](QString text)
        { return text.replace("@FOLDER@", folder).replace("@MARKER@", marker); };
        const QString file = folder + "/" + row.file;
        if (row.library.isEmpty())
            writeFile(file, fill(row.text).replace("%1", luaWriting(marker)).toUtf8());
        else
            putLibrary(row.library, file, {});
        const QString path = writeFile(
            folder + "/project.flow",
            ("<Project format=\"3.0.0\">\n<Property name=\"WorkingDirectoryMode\" value=\"1\"/>\n" +
             fill(row.scripts) +
             "<Plugins><Plugin name=\"Lua\" type=\"Panel\" version=\"" QB_BENCH_VERSION "\"/>" +
             row.plugins + "</Plugins>\n<FilterManager name=\"Main\">\n" + fill(row.flow) +
             "</FilterManager>\n<Slides><Slide name=\"S\"/></Slides>\n</Project>\n")
                .toUtf8());
        struct Start
        {
            int result = -1;
            std::string shown; // "title: text" of each box, a line each
            bool ran = false;
        };
        // The player plays until the marker is written when it is to run
        // (what the code reached is then on record), else only starts.
        const auto start = [&](QMessageBox::StandardButton given, bool runs)
        {
            QFile::remove(marker);
            answer = given;
            presenter.clear();
            Start seen;
            const auto written = [&] { return QFile::exists(marker); };
            seen.result = runObserved(
                [&] {
                    return Launcher::runPlayer({"QuillbenchPlayerEX", path, "--nosplash"});
                },
                [&]
                {
                    // A change a flow finds is asked about from the loop.
                    if (runs)
                        seen.ran = QTest::qWaitFor(written, 10000);
                    else
                        EXPECT_TRUE(
                            QTest::qWaitFor([&] { return !presenter.presented().empty(); }, 10000));
                    // What the code reached reaches the trust store by a queued call.
                    QCoreApplication::processEvents();
                    seen.ran = written();
                });
            for (const Testing::PresentedDialog& box : presenter.presented())
                seen.shown += (box.title + ": " + box.text + "\n").toStdString();
            seen.ran = seen.ran || written();
            return seen;
        };
        const QString holds =
            QString("Project trust: This project holds %1 with your rights").arg(row.holds);
        const Start first = start(QMessageBox::Yes, true);
        EXPECT_EQ(0, first.result);
        EXPECT_EQ(holds.toStdString() + "\n", first.shown);
        EXPECT_TRUE(first.ran) << "trusted, it ran";

        if (row.library.isEmpty())
            writeFile(file, contents(file) +
                                (file.endsWith(".lua") ? "\n-- edited\n" : "\n/* edited */\n"));
        else
            putLibrary(file, file, "swapped");
        const std::string asked =
            (holds + ". Changed since you trusted it: " + QFileInfo(file).canonicalFilePath())
                .toStdString() +
            "\n";
        const Start kept = start(QMessageBox::No, false);
        EXPECT_EQ(row.kept == Kept::Ends ? 1 : 0, kept.result);
        EXPECT_EQ(asked, kept.shown.substr(0, asked.size())) << "asked first";
        const std::string failure = "Runtime error: An error has occurred during script "
                                    "execution:\n'" +
                                    QFileInfo(file).canonicalFilePath().toStdString() +
                                    "' does not run: it changed since the project was trusted";
        EXPECT_EQ(row.kept != Kept::Plays,
                  kept.shown.find(failure, asked.size()) != std::string::npos)
            << kept.shown;
        EXPECT_FALSE(kept.ran) << "the changed file ran";
        const Start trusted = start(QMessageBox::Yes, true);
        EXPECT_EQ(0, trusted.result);
        EXPECT_EQ(asked, trusted.shown) << "asked once, no failure shown";
        EXPECT_TRUE(trusted.ran) << "it runs at once";
        const Start next = start(QMessageBox::No, true);
        EXPECT_EQ(0, next.result);
        EXPECT_EQ("", next.shown);
        EXPECT_TRUE(next.ran);
    }
    qputenv("VLTN_CURRENT_SDK_PATH", sdk);
}

} // namespace
} // namespace Bench
