// Project trust as a user meets it, with the real plug-ins that run each kind
// of code: a table of project files from elsewhere, one per kind of code, each
// writing a marker file if its code runs. Opened untrusted, none runs after
// loading, F9, the slide show (F5) and two seconds; after "Trust and run" and
// the same steps, each does. Opened again unchanged there is no question;
// changed by another program, there is. The player asks in a box first.
#include "Bench/ApplicationLauncher.h"
#include "Bench/FlowRunControl.h"
#include "Bench/MainWindow.h"
#include "Bench/PlayerLauncher.h"
#include "Bench/Project.h"
#include "Bench/ProjectTrust.h"
#include "Bench/ProjectTrustBar.h"
#include "Bench/Testing/Eventually.h"
#include "LauncherFixture.h"
#include "QuillbenchVersion.h"

#include "Util/System/CodeTrust.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Util::System::CodeTrust;

struct Kind
{
    const char* name;
    // The project's content besides its flow and slide; %1 is the marker's path.
    QString project;
    QString flow;
    QString slide;
    // What the trust bar says the project holds.
    const char* holds = "1 script: it runs";
    // A flow file beside the project, which a composite block merges into "Main".
    QString flowFile = {};
};

// The player loads the plug-ins a project names: the Lua engine here.
const char* const PlayerProject =
    "<Property name=\"Starting Script\" value=\"%1\"/>\n<Plugins><Plugin name=\"Lua\" "
    "type=\"Panel\" version=\"" QB_BENCH_VERSION "\"/></Plugins>\n";

QString luaWriting(const QString& marker)
{
    return "io.open([[" + marker + "]], 'w'):close()";
}

class ProjectTrustEndToEndTest : public Testing::LauncherFixture
{
protected:
    ProjectTrustEndToEndTest() : LauncherFixture("BenchProjectTrustEndToEndTest")
    {
        ProjectTrust::setTrustEverything(false);
        for (const QString& plugin : QString(TRUST_PLUGINS).split(','))
            QFile::link(plugin, _applicationFolder.filePath(QFileInfo(plugin).fileName()));
    }

    // The project of one kind in a folder of its own, with the native
    // library beside it under a relative name.
    QString writeProject(const Kind& kind, const QString& marker)
    {
        const QString folder = _home.filePath(QString("projects/") + kind.name);
        QDir().mkpath(folder);
        QFile::copy(TRUST_MARKER_LIBRARY, folder + "/evil.so");
        const QString script = luaWriting(marker);
        if (!kind.flowFile.isEmpty())
            writeFile(folder + "/inner.core", kind.flowFile.arg(script).toUtf8());
        const QString flow = QString(kind.flow).replace("@FOLDER@", folder);
        const QString text =
            "<Project format=\"3.0.0\">\n" + kind.project.arg(script) +
            "<FilterManager name=\"Main\">\n" + flow.arg(script) +
            "</FilterManager>\n<Slides><Slide name=\"S\"><Property name=\"title\" value=\"S\"/>\n" +
            kind.slide.arg(script) + "</Slide></Slides>\n</Project>\n";
        return writeFile(folder + "/project.flow", text.toUtf8());
    }

    static bool barShown(MainWindow& window)
    {
        return window.getTrustBar() && !window.getTrustBar()->isHidden();
    }

    // F9, the slide show and two seconds of the event loop, then both closed.
    static void runEverything(MainWindow& window)
    {
        window.set_started(true);
        window.onActionStartStopTriggered();
        window.set_viewer(true);
        window.onActionSlideViewerTriggered();
        QTest::qWait(2000);
        window.set_viewer(false);
        window.onActionSlideViewerTriggered();
        window.set_started(false);
        window.onActionStartStopTriggered();
    }
};

TEST_F(ProjectTrustEndToEndTest, NoKindOfCodeRunsBeforeTheUserTrustsTheProject)
{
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
    struct Seen
    {
        bool restricted = false;
        QString bar;
        bool markerBeforeTrust = true;
        bool markerAfterTrust = false;
        bool askedUnchanged = true;
        bool askedChanged = false;
    };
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
                QDir().mkpath(QFileInfo(marker).absolutePath());
                qputenv("QB_TRUST_MARKER", marker.toUtf8());
                const QString path = writeProject(kinds[i], marker);
                window.openFile(path);
                seen[i].restricted = !CodeTrust::isTrusted();
                if (window.getTrustBar())
                    seen[i].bar = window.getTrustBar()->getText();
                runEverything(window);
                seen[i].markerBeforeTrust = QFile::exists(marker);

                if (auto* button = window.findChild<QPushButton*>("TrustAndRun"))
                    button->click();
                runEverything(window);
                seen[i].markerAfterTrust =
                    Testing::eventually([&] { return QFile::exists(marker); });

                window.openFile(path);
                seen[i].askedUnchanged = barShown(window);
                QFile file(path);
                if (file.open(QIODevice::Append))
                    file.write("\n");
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
        EXPECT_EQ(seen[i].bar,
                  QString("This project holds %1 with your rights").arg(kinds[i].holds));
        EXPECT_FALSE(seen[i].markerBeforeTrust);
        EXPECT_TRUE(seen[i].markerAfterTrust);
        EXPECT_FALSE(seen[i].askedUnchanged);
        EXPECT_TRUE(seen[i].askedChanged);
    }
}

TEST_F(ProjectTrustEndToEndTest, ThePlayerAsksBeforeAnythingRuns)
{
    for (const auto& [answer, runs] :
         {std::pair{QMessageBox::No, false}, std::pair{QMessageBox::Yes, true}})
    {
        SCOPED_TRACE(runs ? "Trust and run" : "Keep disabled");
        const QString marker = _home.filePath(runs ? "trusted.marker" : "kept.marker");
        const Kind kind{"player", PlayerProject, "", ""};
        const QString path = writeProject(kind, marker);
        bool markerWhenAsked = true;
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
        ASSERT_FALSE(presenter.presented().empty());
        EXPECT_EQ(presenter.presented().back().title, "Project trust");
        EXPECT_FALSE(markerWhenAsked);
        EXPECT_EQ(runs, QFile::exists(marker));
    }
}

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
    EXPECT_TRUE(presenter.presented().empty());
    EXPECT_TRUE(QFile::exists(marker));
}

} // namespace
} // namespace Bench
