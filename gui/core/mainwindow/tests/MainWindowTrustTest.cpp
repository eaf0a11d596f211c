// Project trust on the real main window: a project from elsewhere that holds
// code opens under the bar and runs nothing until "Trust and run"; the
// user's own projects, saved ones and shipped samples open without it.
#include "HomeWindowFixture.h"

#include "Bench/Project.h"
#include "Bench/ProjectCode.h"
#include "Bench/ProjectTrust.h"
#include "Bench/ProjectTrustBar.h"
#include "Bench/Testing/TextFile.h"

#include "Util/System/CodeTrust.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <functional>

namespace Bench
{
namespace
{

using Util::System::CodeTrust;

// The starting and the ending script are the two scripts that the bar counts in the tests below.
const QByteArray ScriptProject = R"flow(<Project format="3.0.0">
	<Property name="Starting Script" value="print('start')"/>
	<Property name="Ending Script" value="print('end')"/>
	<FilterManager name="Main"/>
	<Slides><Slide name="S"/></Slides>
</Project>)flow";

class MainWindowTrustTest : public Testing::HomeWindowFixture
{
protected:
    MainWindowTrustTest()
    {
        // Blanket trust is off before the first project is made, so the decisions in the tests
        // depend on the projects themselves.
        ProjectTrust::setTrustEverything(false);
        window().createNewProject(true);
    }

    // The bar may not exist yet, hence the null test. isHidden() looks at the bar's own state;
    // isVisible() would also be false when the main window is not on screen.
    bool barShown() { return window().getTrustBar() && !window().getTrustBar()->isHidden(); }

    void click(const char* button)
    {
        ASSERT_NE(window().getTrustBar(), nullptr);
        auto* found = window().getTrustBar()->findChild<QPushButton*>(button);
        ASSERT_NE(found, nullptr) << button;
        found->click();
    }
};

TEST_F(MainWindowTrustTest, AProjectFromElsewhereWaitsUnderTheBarUntilTrusted)
{
    const QString path =
        Testing::writeTextFile(_dir.filePath("received/project.flow"), ScriptProject);
    window().openFile(path);
    // The project is open but restricted: its scripts may not run, while its properties can be
    // read as usual.
    EXPECT_FALSE(CodeTrust::isTrusted());
    ASSERT_TRUE(barShown());
    EXPECT_EQ("This project holds 2 scripts: they run with your rights",
              window().getTrustBar()->getText());
    EXPECT_EQ("print('start')", project->getPropertyValue("Starting Script"))
        << "shown and editable";

    // The click lifts the restriction and takes the bar away. It is also remembered for this
    // content of the file, which the reopening below relies on.
    click("TrustAndRun");
    EXPECT_TRUE(CodeTrust::isTrusted());
    EXPECT_FALSE(barShown());

    window().openFile(path);
    EXPECT_TRUE(CodeTrust::isTrusted()) << "opened again unchanged: no question";
    EXPECT_FALSE(barShown());

    // One more newline is enough to change the content, so the trust given to the old content no
    // longer covers the file.
    Testing::writeTextFile(path, ScriptProject + "\n");
    window().openFile(path);
    EXPECT_FALSE(CodeTrust::isTrusted()) << "changed by another program: asked again";
    ASSERT_TRUE(barShown());
    // The bar names the canonical path, which can differ from the path passed to openFile() when
    // symbolic links are involved.
    EXPECT_EQ("This project holds 2 scripts: they run with your rights. Changed since you "
              "trusted it: " +
                  QFileInfo(path).canonicalFilePath(),
              window().getTrustBar()->getText())
        << "the changed project file is named";
}

TEST_F(MainWindowTrustTest, KeepDisabledLeavesTheProjectRestricted)
{
    window().openFile(
        Testing::writeTextFile(_dir.filePath("received/project.flow"), ScriptProject));
    // Hiding the bar is not consent: the restriction stays on until a new project takes this one's
    // place.
    click("KeepDisabled");
    EXPECT_FALSE(barShown());
    EXPECT_FALSE(CodeTrust::isTrusted());
    window().onActionNewProjectTriggered();
    EXPECT_TRUE(CodeTrust::isTrusted()) << "a new project is the user's own";
}

TEST_F(MainWindowTrustTest, OpenWithoutTheBar)
{
    struct Row
    {
        const char* name;
        QString path;
        QByteArray content;
    };
    // Two separate reasons to open without a question: the first file holds scripts but lies under
    // the application's samples folder, the second lies elsewhere but holds nothing to run.
    const std::vector<Row> rows = {
        {"a shipped sample", _applicationFolder.path() + "/samples/demo.flow", ScriptProject},
        {"a project without code", _dir.filePath("plain/plain.flow"),
         "<Project><FilterManager name=\"Main\"/></Project>"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        window().openFile(Testing::writeTextFile(row.path, row.content));
        EXPECT_TRUE(project->hasFilterManager("Main"));
        EXPECT_TRUE(CodeTrust::isTrusted());
        EXPECT_FALSE(barShown());
    }
}

TEST_F(MainWindowTrustTest, ASavedProjectIsTrustedOnReopenUnlessItWasRestricted)
{
    const QString mine = _dir.filePath("mine/mine.flow");
    QDir().mkpath(QFileInfo(mine).absolutePath());
    project->setProperty("Starting Script", "print('mine')");
    presenter.answerFile(mine);
    ASSERT_TRUE(window().onActionSaveAsProjectTriggered());
    window().openFile(mine);
    EXPECT_TRUE(CodeTrust::isTrusted());
    EXPECT_FALSE(barShown());

    // Saving a restricted project does not vouch for its code.
    const QString received =
        Testing::writeTextFile(_dir.filePath("received/project.flow"), ScriptProject);
    window().openFile(received);
    ASSERT_FALSE(CodeTrust::isTrusted());
    const QString copy = _dir.filePath("mine/copy.flow");
    // The copy goes into the folder that already holds a trusted file of the user, which shows
    // that the folder alone gives no trust; the state of the project when it is saved decides.
    presenter.answerFile(copy);
    ASSERT_TRUE(window().onActionSaveAsProjectTriggered());
    EXPECT_FALSE(CodeTrust::isTrusted());
    // The code folder follows the project to its new place even though the project stays
    // restricted.
    EXPECT_EQ(QDir(_dir.filePath("mine")).absolutePath().toStdString(), CodeTrust::getFolder());
    window().openFile(copy);
    EXPECT_FALSE(CodeTrust::isTrusted());
    EXPECT_TRUE(barShown());
}

TEST_F(MainWindowTrustTest, ImportingAFileFromElsewhereRestrictsTheProject)
{
    const QString received =
        Testing::writeTextFile(_dir.filePath("received/part.flow"), ScriptProject);
    // Importing brings foreign code into the user's own project, so the whole project becomes
    // restricted.
    window().importFile(received);
    EXPECT_FALSE(CodeTrust::isTrusted());
    ASSERT_TRUE(barShown());
    click("TrustAndRun");
    EXPECT_TRUE(CodeTrust::isTrusted());
    // The click covers the open project; the path and digest of the imported file get no record of
    // their own.
    EXPECT_FALSE(ProjectTrust::isTrusted(received, ProjectTrust::digestOf(ScriptProject)))
        << "an imported file is not remembered";
}

// The user's word on the project file itself, which the firmware tools ask
// for even when the project holds no code (and so opens without the bar).
TEST_F(MainWindowTrustTest, TheProjectFileIsTrustedOnlyByTheUsersWord)
{
    const QByteArray plain = "<Project><FilterManager name=\"Main\"/></Project>";
    const QString received = Testing::writeTextFile(_dir.filePath("received/plain.flow"), plain);
    const QString sample =
        Testing::writeTextFile(_applicationFolder.path() + "/samples/plain.flow", plain);
    const QString mine = _dir.filePath("mine/plain.flow");
    QDir().mkpath(QFileInfo(mine).absolutePath());
    // The steps run in order on one window, and each starts from what the last one left: the trust
    // in the reopened file, for instance, rests on the trustProject() step before it.
    struct Step
    {
        const char* what;
        std::function<void()> step;
        bool trusted;
    };
    const Step steps[] = {
        {"a new project", [this] { window().createNewProject(true); }, true},
        {"opened from elsewhere, without code", [&] { window().openFile(received); }, false},
        {"trusted", [this] { window().trustProject(); }, true},
        {"opened again unchanged", [&] { window().openFile(received); }, true},
        {"changed by another program",
         [&]
         {
             Testing::writeTextFile(received, plain + "\n");
             window().openFile(received);
         },
         false},
        {"saved by the user",
         [&]
         {
             presenter.answerFile(mine);
             window().onActionSaveAsProjectTriggered();
         },
         true},
        {"a shipped sample", [&] { window().openFile(sample); }, true},
        {"a file from elsewhere imported into it", [&] { window().importFile(received); }, false},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.step();
        // These are two separate answers: the file may be untrusted while code trust stays on and
        // the bar stays away, since the project has no code to hold back.
        EXPECT_EQ(step.trusted, window().isProjectFileTrusted());
        EXPECT_TRUE(CodeTrust::isTrusted()) << "no code waits";
        EXPECT_FALSE(barShown());
    }
}

TEST_F(MainWindowTrustTest, ThePlayersBoxAsksTheSameQuestion)
{
    for (const auto& [answer, trusted] :
         {std::pair{QMessageBox::Yes, true}, std::pair{QMessageBox::No, false}})
    {
        // One answer is queued for each box: Yes must come back as true, No as false.
        presenter.answerButton(answer);
        EXPECT_EQ(trusted, ProjectTrustBar::ask(nullptr, ProjectCode(1, 1)));
    }
    ASSERT_EQ(presenter.presented().size(), 2u);
    EXPECT_EQ(presenter.presented()[0].title, "Project trust");
    EXPECT_EQ(presenter.presented()[0].text,
              "This project holds 1 script and 1 native library: they run with your rights");
}

TEST_F(MainWindowTrustTest, TheTextNamesWhatTheProjectHoldsByKind)
{
    struct Row
    {
        // The counts stand for scripts first, native libraries second and C-code blocks fourth.
        ProjectCode code;
        const char* text;
    };
    // Kinds with a count of 0 are left out. The verb follows the total, so one script plus one
    // block gives "they run" though each count is 1.
    const std::vector<Row> rows = {
        {ProjectCode(0, 0, 0, 1), "This project holds 1 C-code block: it runs with your rights"},
        {ProjectCode(0, 0, 0, 2), "This project holds 2 C-code blocks: they run with your rights"},
        {ProjectCode(1, 0, 0, 1),
         "This project holds 1 script and 1 C-code block: they run with your rights"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.text, ProjectTrustBar::textFor(row.code));
}

TEST_F(MainWindowTrustTest, TheTextNamesTheChangedFilesOnOneLine)
{
    const QString holds = "This project holds 1 native library: it runs with your rights";
    struct Row
    {
        QStringList changed;
        QString text;
    };
    // An empty list adds nothing to the text. Three files are still all named; of five, the first
    // three are named and the rest counted, 5 - 3 = 2.
    const std::vector<Row> rows = {
        {{}, holds},
        {{"/p/lib.so"}, holds + ". Changed since you trusted it: /p/lib.so"},
        {{"/a", "/b", "/c"}, holds + ". Changed since you trusted it: /a, /b, /c"},
        {{"/a", "/b", "/c", "/d", "/e"},
         holds + ". Changed since you trusted it: /a, /b, /c and 2 more"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.text, ProjectTrustBar::textFor(ProjectCode(0, 1), row.changed));
    // Without any code the text speaks of the firmware build instead, since that is what the user
    // is asked about then.
    EXPECT_EQ("This project comes from elsewhere: its firmware build runs tools on the folders "
              "and files it names, with your rights",
              ProjectTrustBar::textFor(ProjectCode()));
    // The box needs an answer for ask() to return; which one does not matter here, as only the
    // text is checked.
    presenter.answerButton(QMessageBox::No);
    ProjectTrustBar::ask(nullptr, ProjectCode(0, 1), {"/p/lib.so"});
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].text, rows[1].text) << "the player's box says the same";
}

} // namespace
} // namespace Bench
