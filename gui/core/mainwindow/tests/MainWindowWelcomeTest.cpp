// The main window's welcome page and tutorials: showing and hiding, the
// lists and File > New, the requests the page sends, the update states and
// installs answered through the presenter, and the input held back while the
// page or a tutorial covers the window.
#include "Bench/BenchVersion.h"
#include "Bench/HelpEngine.h"
#include "Bench/Helpers.h"
#include "Bench/Project.h"
#include "Bench/SlideElement.h"
#include "Bench/TutorialOverlayWidget.h"
#include "Bench/UpdaterClient.h"
#include "Bench/WelcomeScreenHelper.h"
#include "LarderServer.h"
#include "MainWindowFixture.h"
#include "TestSigner.h"

#include <Poco/DigestEngine.h>
#include <Poco/SHA1Engine.h>

#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHoverEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWidget>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace Bench
{
namespace
{

// Receives the addresses the window hands to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // The handlers are global to the application, one for each scheme, and Qt calls the slot by
    // its name "open", so renaming the slot means changing this string too. Addresses with another
    // scheme would still go to the desktop.
    UrlCatcher()
    {
        for (const char* scheme : {"https", "file", "mailto"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlCatcher() override
    {
        for (const char* scheme : {"https", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QStringList urls;

public slots:
    void open(const QUrl& url) { urls << url.toString(); }
};

void writeFile(const QString& path, const QByteArray& content = QByteArray())
{
    // The folders on the way are made first, since QFile does not create them. The file is closed,
    // and so flushed, when the function returns, so callers can read or run it at once.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// A box's answer buttons, sorted; the details toggle left out.
QStringList buttons(const Testing::PresentedDialog& shown)
{
    // The negative lookahead keeps the labels that do not begin with "Show Details". Sorting makes
    // the result independent of the platform's button order; "&" sorts before letters, so "&Yes"
    // comes ahead of "Cancel".
    QStringList answers = shown.buttons.filter(QRegularExpression("^(?!Show Details)"));
    answers.sort();
    return answers;
}

// A temporary folder plays the application folder, with a tour and two templates in it. Tests act
// as the page does by emitting the helper's signal through request(), and queue the answers for
// the boxes beforehand. Pending artifacts are handed straight to the updater, without a download.
class MainWindowWelcomeTest : public Testing::MainWindowFixture
{
protected:
    MainWindowWelcomeTest()
    {
        // This constructor does not call window(), so the folder is set and filled before a test
        // body asks for the window and its menu.
        HelpEngine::setApplicationDirectory(_folder.path());
        // The tour shipped beside the executables.
        QDir().mkpath(_folder.filePath("tutorials"));
        QFile::copy(QCoreApplication::applicationDirPath() + "/tutorials/getStarted.qml",
                    _folder.filePath("tutorials/getStarted.qml"));
        writeFile(_folder.filePath("templates/boards/My Board.flow"));
        writeFile(_folder.filePath("templates/boards/Another.flow"));
    }
    // The directory is static state in HelpEngine and would otherwise still name _folder after
    // that folder is deleted with the fixture.
    ~MainWindowWelcomeTest() override { HelpEngine::setApplicationDirectory(QString()); }

    WelcomeScreenHelper& helper() { return *window().getWelcomeScreenHelper(); }

    // A pending update the updater can apply (an archive that brings only
    // the application folder's version file, signed on the repository
    // server; each a patch above the last), or one it refuses (another major
    // version).
    Larder::Client::Artifact update(const std::string& changelog, bool applicable = true)
    {
        writeFile(_folder.filePath("ProductVersion.txt"), "1.0.0");
        updater().setRepositoryPath(Poco::Path(_folder.filePath("repo").toStdString()));
        updater().setServer(_server.url());
        updater().setSignatureKey(Larder::Testing::TestSigner::publicKey());
        Larder::Client::Artifact artifact;
        // The counter starts at 0 and is raised first, so the first artifact has id 1, version
        // 1.0.1 and the file name update1.zip. Ids are not reused within a test, which keeps
        // archives and server answers apart.
        artifact.id = ++_updates;
        artifact.type = "bench-update";
        artifact.description = changelog;
        artifact.version = applicable ? "1.0." + std::to_string(artifact.id) : "2.0.0";
        artifact.filename = "update" + std::to_string(artifact.id) + ".zip";
        // The updater decides where it looks for the archive, so the path is asked for only once
        // the repository path, the id and the file name are set.
        const QString archive =
            QString::fromStdString(updater().getInstallPath(artifact).toString());
        QDir().mkpath(QFileInfo(archive).absolutePath());
        // Python's zipfile module builds the archive with a single entry: the version file, placed
        // under the application folder's own name and holding the artifact's version. An exit code
        // other than 0 fails the test.
        EXPECT_EQ(QProcess::execute("python3",
                                    {"-c",
                                     "import sys, zipfile\n"
                                     "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                     "    z.writestr(sys.argv[2], sys.argv[3])\n",
                                     archive,
                                     QFileInfo(_folder.path()).fileName() + "/ProductVersion.txt",
                                     QString::fromStdString(artifact.version)}),
                  0);
        // The digest and the signature are made from the bytes read back from disk, so they match
        // the archive exactly; a later change to the file would break both.
        QFile file(archive);
        file.open(QIODevice::ReadOnly);
        const std::string bytes = file.readAll().toStdString();
        Poco::SHA1Engine sha1;
        sha1.update(bytes);
        _server.serveSha1(artifact.id, Poco::DigestEngine::digestToHex(sha1.digest()));
        _server.serve("/apiv0/artifact/" + std::to_string(artifact.id) + "/signature",
                      {200, Larder::Testing::TestSigner::sign(bytes)});
        _server.serveMetadatas(artifact.id, Json::Value(Json::arrayValue));
        return artifact;
    }
    // A new version whose installer is at path.
    Larder::Client::Artifact newVersion(const QString& path, const std::string& changelog = "")
    {
        // The trailing slash makes Poco read the last part as a directory and not as a file name.
        // The repository is thus the installer's own folder, and the file name below leads back to
        // path.
        updater().setRepositoryPath(Poco::Path(QFileInfo(path).absolutePath().toStdString() + "/"));
        Larder::Client::Artifact artifact;
        // The type sets this apart from the artifacts of update(): the updater reports it as a new
        // version and not as an update. Nothing is put on the server for it, so there is no
        // signature to fetch.
        artifact.type = "bench-bundle";
        artifact.description = changelog;
        artifact.filename = QFileInfo(path).fileName().toStdString();
        return artifact;
    }
    UpdaterClient& updater() { return *window().getUpdaterClient(); }
    QQuickWidget& view() { return *window().findChild<QQuickWidget*>("WelcomeScreenView"); }

    void request(int action, const QString& pathOrUrl = QString())
    {
        // Sends the helper's signal as the page would. The action is a plain int, so tests can
        // also send numbers outside the known actions.
        emit helper().actionRequested(action, pathOrUrl);
    }

    QStringList newMenuEntries()
    {
        // Separators become "--", so tests can split the fixed entries from the templates after
        // them. A missing menu gives an empty list.
        QStringList entries;
        if (auto* menu = window().menuBar()->findChild<QMenu*>("subMenuNew"))
            for (QAction* action : menu->actions())
                entries << (action->isSeparator() ? "--" : action->text());
        return entries;
    }

    QTemporaryDir _folder;
    int _updates = 0;
    Larder::Testing::LarderServer _server;
};

TEST_F(MainWindowWelcomeTest, ShowingTwiceRefreshesOnceAndHidingAHiddenPageDoesNothing)
{
    QSignalSpy visible(&window(), &MainWindow::welcomeScreenVisibleChanged);
    // A marker that a refresh overwrites. The first show replaces it with the real version; the
    // second show leaves it alone, which proves that a page already visible is not refreshed
    // again.
    helper().update_currentVersion("stale");
    window().showWelcomeScreen();
    EXPECT_EQ(helper().get_currentVersion(),
              WelcomeScreenHelper::versionText(Helpers::getProductVersion()));
    EXPECT_TRUE(window().get_welcomeScreenVisible());
    helper().update_currentVersion("stale");
    window().showWelcomeScreen();
    EXPECT_EQ(helper().get_currentVersion(), "stale");
    window().hideWelcomeScreen();
    window().hideWelcomeScreen();
    EXPECT_FALSE(window().get_welcomeScreenVisible());
    EXPECT_TRUE(view().isHidden());
    // Two shows and two hides give two signals, one for each real change.
    EXPECT_EQ(visible.count(), 2);
}

TEST_F(MainWindowWelcomeTest, TemplatesFromTheApplicationFolderFillTheListAndFileNew)
{
    EXPECT_EQ(WelcomeScreenHelper::listTemplates(_folder.path()), helper().get_templatesList());
    const QStringList entries = newMenuEntries();
    ASSERT_GE(entries.size(), 3);
    EXPECT_EQ(entries.mid(entries.indexOf("--")), QStringList({"--", "Another", "My Board"}));
    QAction* board = window().menuBar()->findChild<QMenu*>("subMenuNew")->actions().last();
    // The menu action carries the full path as a property, because its text is only the name
    // without folder and suffix.
    EXPECT_EQ(board->property("filepath").toString(),
              _folder.filePath("templates/boards/My Board.flow"));

    // An installed update brings a new template: File > New is rebuilt, once.
    writeFile(_folder.filePath("templates/boards/Brand new.flow"));
    updater().setPendingArtifacts({update("")});
    presenter.answerButton(QMessageBox::Yes);
    request(WelcomeScreenHelper::InstallUpdate);
    const QStringList rebuilt = newMenuEntries();
    EXPECT_EQ(rebuilt.mid(rebuilt.indexOf("--")),
              QStringList({"--", "Another", "Brand new", "My Board"}));
    // The entries before the separator are the same as at the start, so the rebuild neither loses
    // nor doubles them.
    EXPECT_EQ(rebuilt.mid(0, rebuilt.indexOf("--")), entries.mid(0, entries.indexOf("--")));
}

TEST_F(MainWindowWelcomeTest, RequestsAreCarriedOut)
{
    UrlCatcher urls;
    const QString marker = _folder.filePath("launched");
    const QString script = _folder.filePath("launch me.sh");
    // The script writes its first argument into the file named by the second. The space in the
    // script's name makes the test depend on the quotes in the command line.
    writeFile(script, "#!/bin/sh\necho \"$1\" > \"$2\"\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // isVisible() on the page is true only when the window itself is on screen, so the window has
    // to be shown for the checks below.
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));

    struct Case
    {
        const char* name;
        int action;
        QString argument;
        std::function<void()> check;
    };
    // Numbers outside the known actions, here 11 and -1, must leave the page open; the other rows
    // check the effect of a known action.
    const Case cases[] = {
        {"unknown above", 11, "https://x.example", [&] { EXPECT_TRUE(view().isVisible()); }},
        {"unknown below", -1, "", [&] { EXPECT_TRUE(view().isVisible()); }},
        {"website", WelcomeScreenHelper::OpenWebsite, "https://x.example/a",
         [&] { EXPECT_EQ(urls.urls, QStringList({"https://x.example/a"})); }},
        {"document", WelcomeScreenHelper::OpenDocument, "file:///d/ref.html",
         [&] { EXPECT_EQ(urls.urls, QStringList({"file:///d/ref.html"})); }},
        {"program", WelcomeScreenHelper::LaunchApp,
         QString("\"%1\" hello \"%2\"").arg(script, marker),
         [&]
         {
             // The program runs on its own, so the test waits for content and not only for the
             // file: the shell creates the file before echo has written to it.
             EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(marker).size() > 0; }, 10000));
             QFile written(marker);
             written.open(QIODevice::ReadOnly);
             EXPECT_EQ(written.readAll(), "hello\n");
         }},
        {"missing program", WelcomeScreenHelper::LaunchApp, _folder.filePath("none"),
         [&] { EXPECT_TRUE(view().isVisible()); }},
        {"retry", WelcomeScreenHelper::RestartDownload, "",
         [&]
         {
             EXPECT_TRUE(helper().get_downloadRetrying());
             EXPECT_FALSE(helper().get_downloadFailed());
         }},
        {"hide", WelcomeScreenHelper::HideWelcomeScreen, "",
         [&]
         {
             EXPECT_FALSE(view().isVisible());
             EXPECT_FALSE(window().get_welcomeScreenVisible());
         }},
        {"new flow", WelcomeScreenHelper::NewFile, "", [&] { EXPECT_FALSE(view().isVisible()); }},
        {"tutorial", WelcomeScreenHelper::StartTutorial, window().get_tutorialUrl(),
         [&] { EXPECT_TRUE(window().getTutorialOverlay()->isVisible()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each round starts with no caught addresses, a failed download and the page open,
        // whatever the row before did. The failed state gives the retry row something to clear.
        urls.urls.clear();
        helper().setDownloadFailed();
        window().showWelcomeScreen();
        request(c.action, c.argument);
        c.check();
        // None of these requests may open a box, not even the one for a missing program.
        EXPECT_TRUE(presenter.presented().empty());
    }
}

// A template or sample starts a new project named after it, with nothing in
// the history; a project opened from the page asks about unsaved edits first.
TEST_F(MainWindowWelcomeTest, TemplatesStartNewProjectsAndOpenedFilesAskFirst)
{
    const QString board = _folder.filePath("templates/boards/My Board.flow");
    // Overwrites the empty template from the fixture with a project that has a slide to recognise.
    // The saved file gets another slide name, so the test can tell which of the two is open.
    writeFile(board, "<Project>\n<Slide name=\"FromTemplate\"/>\n</Project>\n");
    const QString saved = _folder.filePath("saved.flow");
    writeFile(saved, "<Project>\n<Slide name=\"FromFile\"/>\n</Project>\n");
    auto slideNames = [&]
    {
        QStringList names;
        for (SlideElement* slide : project->getSlides())
            names << slide->getElementName();
        return names;
    };
    window().createNewProject(true);

    window().showWelcomeScreen();
    request(WelcomeScreenHelper::ImportFile, board);
    EXPECT_TRUE(slideNames().contains("FromTemplate"));
    // The project takes the template's name without folder or suffix. There are no undo steps and
    // no modified mark, because filling the project is not an edit by the user.
    EXPECT_EQ(project->getFileName(), "My Board");
    EXPECT_EQ(window().undoStack().count(), 0);
    EXPECT_FALSE(window().isWindowModified());
    EXPECT_FALSE(window().get_welcomeScreenVisible());

    // An unsaved edit: Cancel keeps the project and the page.
    project->getSlides().front()->setElementName("Edited");
    // The edit has to count as unsaved, otherwise no box would come and the queued Cancel would be
    // left over.
    ASSERT_TRUE(window().isWindowModified());
    window().showWelcomeScreen();
    presenter.answerButton(QMessageBox::Cancel);
    request(WelcomeScreenHelper::OpenFile, saved);
    EXPECT_TRUE(slideNames().contains("Edited"));
    EXPECT_TRUE(window().get_welcomeScreenVisible());

    presenter.answerButton(QMessageBox::No);
    request(WelcomeScreenHelper::OpenFile, saved);
    EXPECT_EQ(slideNames(), QStringList({"FromFile"}));
    EXPECT_FALSE(window().get_welcomeScreenVisible());

    // A tutorial on an edited project asks too; Cancel starts nothing.
    project->getSlides().front()->setElementName("Edited again");
    presenter.answerButton(QMessageBox::Cancel);
    request(WelcomeScreenHelper::StartTutorial, window().get_tutorialUrl());
    EXPECT_FALSE(window().getTutorialOverlay()->isVisible());
    EXPECT_TRUE(slideNames().contains("Edited again"));
    EXPECT_EQ(presenter.presented().size(), 3u);
}

TEST_F(MainWindowWelcomeTest, UpdaterSignalsSetThePageState)
{
    helper().update_downloadProgress(5);
    // The signals are emitted by hand, so the page's state is tested without a download. One state
    // replaces another: updateDetected() also ends the downloading state.
    emit updater().updateDownloading();
    EXPECT_TRUE(helper().get_updateDownloading());
    emit updater().downloadProgress(33.f);
    EXPECT_EQ(helper().get_downloadProgress(), 33.f);
    emit updater().updateDetected();
    EXPECT_TRUE(helper().get_updateInstallable());
    EXPECT_FALSE(helper().get_updateDownloading());
    emit updater().newVersionDownloading();
    EXPECT_TRUE(helper().get_newVersionDownloading());
    emit updater().newVersionDetected();
    EXPECT_TRUE(helper().get_newVersionInstallable());
    // A failure clears the installable state and puts the progress back from 33 to 0.
    emit updater().downloadFailed();
    EXPECT_TRUE(helper().get_downloadFailed());
    EXPECT_FALSE(helper().get_newVersionInstallable());
    EXPECT_EQ(helper().get_downloadProgress(), 0.f);

    // A refresh reads the state back from the updater.
    updater().setPendingArtifacts({newVersion(_folder.filePath("setup"))});
    window().refreshWelcomeScreen();
    EXPECT_TRUE(helper().get_newVersionInstallable());
    EXPECT_FALSE(helper().get_downloadFailed());
}

TEST_F(MainWindowWelcomeTest, InstallingUpdatesAsksThenReports)
{
    struct Case
    {
        const char* name;
        Larder::Client::Artifacts pending;
        QMessageBox::StandardButton answer;
        QStringList texts; // every box shown, in order
        int left;          // artifacts still pending afterwards (0 or 1)
    };
    const QString ask = "<html>Quillbench will install new content.<br/>Do you want to install "
                        "the new content now?";
    // The artifacts of all rows are made before the loop, so the ids run on: 1 for the cancelled
    // row, 2 and 3 for the installed one, 4 and 5 for the failed one. Version 1.0.4 in the last
    // row is thus still above the 1.0.3 of the row before, and only its 2.0.0 is refused.
    const Case cases[] = {
        {"nothing pending", {}, QMessageBox::Yes, {}, 0},
        {"a new version is no update",
         {newVersion(_folder.filePath("setup"))},
         QMessageBox::Yes,
         {},
         1},
        {"cancelled", {update("")}, QMessageBox::Cancel, {ask}, 1},
        {"installed",
         {update("one"), update("two")},
         QMessageBox::Yes,
         {ask, "<html>Quillbench has successfully been updated."},
         0},
        {"failed",
         {update(""), update("", false)},
         QMessageBox::Yes,
         {ask, "<html>Quillbench was not able to apply the update. Please try again later."},
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        presenter.clear();
        updater().setPendingArtifacts(c.pending);
        // An answer is queued only where a box is expected: Yes or Cancel for the question, then
        // Close for the report. A row with no texts must run without any box.
        if (!c.texts.isEmpty())
            presenter.answerButton(c.answer);
        if (c.texts.size() > 1)
            presenter.answerButton(QMessageBox::Close);
        request(WelcomeScreenHelper::InstallUpdate);
        QStringList texts;
        for (const auto& shown : presenter.presented())
        {
            texts << shown.text;
            EXPECT_EQ(shown.title, "Quillbench update");
        }
        EXPECT_EQ(texts, c.texts);
        if (!presenter.presented().empty())
        {
            EXPECT_EQ(buttons(presenter.presented()[0]), QStringList({"&Yes", "Cancel"}));
        }
        // Pending artifacts of either kind count, and only whether something is left is compared,
        // not how many.
        EXPECT_EQ(updater().hasUpdate() || updater().hasNewVersion(), c.left > 0);
    }
}

TEST_F(MainWindowWelcomeTest, NewVersionStartsTheInstallerOrSaysWhereItFailed)
{
    const QString marker = _folder.filePath("installed");
    const QString installer = _folder.filePath("installer.sh");
    // The installer leaves a file behind when it runs, which is how the test sees whether it was
    // started.
    writeFile(installer, QString("#!/bin/sh\ntouch \"%1\"\n").arg(marker).toUtf8());
    QFile::setPermissions(installer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString question = "<html>Quillbench needs to be closed to launch the new "
                             "installer.<br/>Do you want to install the new version of "
                             "Quillbench now?";

    // Cancelled: nothing starts.
    updater().setPendingArtifacts({newVersion(installer, "log")});
    presenter.answerButton(QMessageBox::Cancel);
    request(WelcomeScreenHelper::InstallNewVersion);
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].text, question);
    EXPECT_EQ(buttons(presenter.presented()[0]), QStringList({"&Yes", "Cancel"}));

    // Accepted, but the installer carries no signature the updater can check
    // (the updater's tests start a signed one): it does not run.
    presenter.clear();
    presenter.answerButton(QMessageBox::Yes);
    request(WelcomeScreenHelper::InstallNewVersion);
    // A started installer would run on its own, so it gets 200 ms to leave its marker before a
    // missing marker is taken as proof.
    QTest::qWait(200);
    EXPECT_FALSE(QFileInfo::exists(marker));
    ASSERT_EQ(presenter.presented().size(), 2u);
    EXPECT_EQ(presenter.presented()[1].icon, QMessageBox::Critical);

    // An installer that cannot start is named in the error.
    presenter.clear();
    // The angle brackets test the escaping: the box text is HTML, so an unescaped name would be
    // read as a tag and vanish from the message.
    const QString missing = _folder.filePath("missing <1>.sh");
    updater().setPendingArtifacts({newVersion(missing)});
    presenter.answerButton(QMessageBox::Yes);
    request(WelcomeScreenHelper::InstallNewVersion);
    ASSERT_EQ(presenter.presented().size(), 2u);
    EXPECT_EQ(presenter.presented()[1].icon, QMessageBox::Critical);
    EXPECT_EQ(presenter.presented()[1].text, "Could not launch Quillbench updater from " +
                                                 missing.toHtmlEscaped() +
                                                 ".<br/>You can try running it manually.");

    // A modified project: save, discard or cancel; Cancel keeps everything.
    presenter.clear();
    window().setWindowModified(true);
    presenter.answerButton(QMessageBox::Cancel);
    request(WelcomeScreenHelper::InstallNewVersion);
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_TRUE(presenter.presented()[0].text.contains(
        "The project <i>New project</i> has been modified."));
    EXPECT_EQ(buttons(presenter.presented()[0]), QStringList({"Cancel", "Discard", "Save"}));

    // Save on a project never saved asks where; cancelling that starts nothing.
    presenter.clear();
    // A marker file left from before would spoil the check below that nothing was started.
    QFile::remove(marker);
    updater().setPendingArtifacts({newVersion(installer, "log")});
    // No file name is queued, so the file dialog that Save opens ends without one; the project
    // stays modified and the install stops there.
    presenter.answerButton(QMessageBox::Save);
    request(WelcomeScreenHelper::InstallNewVersion);
    ASSERT_EQ(presenter.presented().size(), 2u);
    EXPECT_EQ(presenter.presented()[1].className, "QFileDialog");
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_TRUE(window().isWindowModified());
}

TEST_F(MainWindowWelcomeTest, CoveredWindowIgnoresMovesHoversAndShortcutOverrides)
{
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    QMainWindow plain;
    const QPoint at(10, 10);
    QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_S, Qt::ControlModifier);
    QHoverEvent enter(QEvent::HoverEnter, at, at), leave(QEvent::HoverLeave, at, at),
        hover(QEvent::HoverMove, at, at);
    QEvent* held[] = {&move, &override, &enter, &leave, &hover};
    QResizeEvent resize(QSize(900, 700), QSize(800, 600));
    // event() is public in QObject but protected in the widget classes, so both windows are called
    // through QObject references.
    QObject& covered = window();
    QObject& base = plain;

    for (QEvent* event : held)
        EXPECT_EQ(covered.event(event), base.event(event)) << event->type();
    // Round 0 covers the window with the page, round 1 with a tutorial. The hide at the end of
    // round 0 makes sure that the page is not what holds the input back in round 1.
    for (int cover = 0; cover < 2; ++cover)
    {
        if (cover == 0)
            window().showWelcomeScreen();
        else
            window().getTutorialOverlay()->loadTutorial(QUrl(window().get_tutorialUrl()));
        for (QEvent* event : held)
            EXPECT_FALSE(covered.event(event)) << event->type();
        // A resize is not input and must still get the normal answer while the window is covered.
        EXPECT_EQ(covered.event(&resize), base.event(&resize));
        window().hideWelcomeScreen();
    }
}

TEST_F(MainWindowWelcomeTest, EscapeEndsATutorialBeforeItHidesThePage)
{
    window().show();
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    window().showWelcomeScreen();
    ASSERT_FALSE(window().get_tutorialUrl().isEmpty());
    request(WelcomeScreenHelper::StartTutorial, window().get_tutorialUrl());
    TutorialOverlayWidget* overlay = window().getTutorialOverlay();
    ASSERT_TRUE(overlay->isVisible());
    // The shipped tour loads over the window and starts at its first step.
    ASSERT_NE(overlay->rootObject(), nullptr);
    EXPECT_TRUE(overlay->errors().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return overlay->rootObject()->property("currentStepIdx").toInt() == 0; }, 10000));

    // The first Escape ends the tutorial only. The overlay may hide a little later, hence the
    // wait, and the page underneath must still be there for the second Escape.
    QTest::keyClick(&window(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay->isVisible(); }, 10000));
    EXPECT_TRUE(view().isVisible());
    QTest::keyClick(&window(), Qt::Key_Escape);
    EXPECT_FALSE(view().isVisible());
    EXPECT_FALSE(window().get_welcomeScreenVisible());
}

TEST_F(MainWindowWelcomeTest, TheTourFromThePageKeepsItsBubbleInsideAndShowsThePool)
{
    // The dock belongs to the window through its parent, and it must exist before the tour reaches
    // the step that highlights it.
    auto* pool = new QDockWidget("Pool", &window());
    pool->setObjectName("PoolDock");
    window().addDockWidget(Qt::LeftDockWidgetArea, pool);
    window().resize(1000, 700);
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    window().showWelcomeScreen();
    request(WelcomeScreenHelper::StartTutorial, window().get_tutorialUrl());
    TutorialOverlayWidget* overlay = window().getTutorialOverlay();
    ASSERT_NE(overlay->rootObject(), nullptr);
    QQuickItem* root = overlay->rootObject();
    // A step counts as ready when its index is current and its bubble reports ready; the index
    // alone could change before the bubble's geometry can be checked. Gives false after 10
    // seconds.
    auto stepReady = [&](int index)
    {
        return QTest::qWaitFor(
            [&]
            {
                return root->property("currentStepIdx").toInt() == index &&
                       root->property("bubbleReady").toBool();
            },
            10000);
    };
    auto* bubble = root->findChild<QQuickItem*>("bubble");
    ASSERT_NE(bubble, nullptr);
    for (int step = 0; step < 2; ++step)
    {
        SCOPED_TRACE(step);
        ASSERT_TRUE(stepReady(step));
        const QRectF inside(0, 0, overlay->width(), overlay->height());
        EXPECT_TRUE(
            inside.contains(QRectF(bubble->x(), bubble->y(), bubble->width(), bubble->height())))
            << bubble->x() << "," << bubble->y() << " in " << overlay->width() << "x"
            << overlay->height();
        QDir().mkpath(SCREENSHOT_FOLDER);
        // The window with its highlight, and the overlay with its bubble.
        EXPECT_TRUE(
            window().grab().save(QString(SCREENSHOT_FOLDER "/tutorial-step%1.png").arg(step)));
        EXPECT_TRUE(overlay->grabFramebuffer().save(
            QString(SCREENSHOT_FOLDER "/tutorial-step%1-bubble.png").arg(step)));
        // Goes on after step 0 only, so the loop ends with step 1 still on screen for the
        // highlight check that follows.
        if (step == 0)
            QMetaObject::invokeMethod(root, "next");
    }
    // The blocks "listed here" are the Pool's, no longer under the page.
    EXPECT_FALSE(window().get_welcomeScreenVisible());
    // The highlight can reach its place after the step is ready, so the rectangle is polled and
    // not read once.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return root->property("highlightRect").toRect() ==
                   window().getObjectAbsoluteGeometry(pool);
        },
        10000))
        << "highlight " << root->property("highlightRect").toRect().x();

    // "This is the flow": the central view, where the flow is drawn.
    QMetaObject::invokeMethod(root, "next");
    ASSERT_TRUE(stepReady(2));
    ASSERT_NE(window().get_centralView(), nullptr);
    const QRect flow = window().getObjectAbsoluteGeometry(window().get_centralView());
    // Two empty rectangles would match as well, so the flow's area is first shown to be real.
    EXPECT_FALSE(flow.isEmpty());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return root->property("highlightRect").toRect() == flow; }, 10000))
        << "highlight " << root->property("highlightRect").toRect().width() << "x"
        << root->property("highlightRect").toRect().height() << ", the flow " << flow.width() << "x"
        << flow.height();
    EXPECT_TRUE(window().grab().save(SCREENSHOT_FOLDER "/tutorial-step2.png"));
}

TEST_F(MainWindowWelcomeTest, RegisteredPageItemsAreFoundByName)
{
    auto* guide = window().getQuickItemByObjectName("btnHwSwReq");
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->objectName(), "btnHwSwReq");
    // The object name follows from the template My Board: lower case, with the blank turned into
    // an underscore and "template_" in front.
    EXPECT_NE(window().getQuickItemByObjectName("template_my_board"), nullptr);
    EXPECT_EQ(window().getQuickItemByObjectName("nothing"), nullptr);
    // Item sizes are floating point while the geometry is in whole pixels, so the fractions are
    // cut off before comparing.
    EXPECT_EQ(window().getObjectAbsoluteGeometry(guide).size(),
              QSize(int(guide->width()), int(guide->height())));
}

} // namespace
} // namespace Bench

#include "MainWindowWelcomeTest.moc"
