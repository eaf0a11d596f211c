// The autosave of a real project: one write per stretch of modification, the
// file's name, the timer's settings, the failure box and the restore question.
#include "Bench/Autosaver.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/TestProject.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::AnsweringPresenter;

class AutosaverTest : public ::testing::Test
{
protected:
    AutosaverTest() { Settings::instance().set_savefile_autosave(true); }

    QString autosave(const QString& name) const
    {
        return _autosaver.getStore().getFolder() + "/~" + name + ".flow";
    }

    Testing::TestProject _project{"AutosaverTest"};
    QWidget _window;
    QTemporaryDir _root;
    Autosaver _autosaver{*_project, &_window, _root.path()};
    AnsweringPresenter _presenter;
};

TEST_F(AutosaverTest, WritesOncePerStretchOfModification)
{
    _autosaver.onTimeout();
    EXPECT_FALSE(QFile::exists(autosave(""))) << "nothing to save while unmodified";

    _autosaver.setModified(true);
    _autosaver.onTimeout();
    EXPECT_TRUE(QFile::exists(autosave(""))) << "a never saved project is ~.flow";
    EXPECT_TRUE(_autosaver.isAutosaved());

    QFile::remove(autosave(""));
    _autosaver.setModified(true); // a further edit
    _autosaver.onTimeout();
    EXPECT_FALSE(QFile::exists(autosave("")));

    _autosaver.setModified(false); // saved
    _project->setFileName("demo");
    _autosaver.setModified(true);
    _autosaver.onTimeout();
    EXPECT_TRUE(QFile::exists(autosave("demo")));
    EXPECT_TRUE(_presenter.presented().empty());
}

TEST_F(AutosaverTest, AutosaveOffWritesNothing)
{
    Settings::instance().set_savefile_autosave(false);
    _autosaver.setModified(true);
    _autosaver.onTimeout();
    EXPECT_FALSE(QFile::exists(autosave("")));
    EXPECT_FALSE(_autosaver.isAutosaved());
}

TEST_F(AutosaverTest, AFailedWriteIsShownAndTriedAgain)
{
    QDir().mkpath(autosave("")); // a folder in the file's place
    _autosaver.setModified(true);
    _autosaver.onTimeout();
    _autosaver.onTimeout();
    EXPECT_FALSE(_autosaver.isAutosaved());
    ASSERT_EQ(_presenter.presented().size(), 2u);
    const Testing::PresentedDialog& box = _presenter.presented()[0];
    EXPECT_EQ(box.title, "Autosave error");
    EXPECT_TRUE(box.text.startsWith("Unable to create an autosave of current project: "))
        << box.text.toStdString();
    EXPECT_EQ(box.parent, &_window);

    QDir().rmdir(autosave(""));
    _autosaver.onTimeout();
    EXPECT_TRUE(_autosaver.isAutosaved());
}

// The write when the program ends without a question: the changes made
// since the last autosave too, whatever the setting, and a failure shows no
// box, since no one may be there to close it.
TEST_F(AutosaverTest, AWriteNowTakesTheLatestChangesAndShowsNoBox)
{
    EXPECT_FALSE(_autosaver.writeNow()) << "nothing unsaved";
    EXPECT_FALSE(QFile::exists(autosave("")));

    _autosaver.setModified(true);
    _autosaver.onTimeout();
    ASSERT_TRUE(_autosaver.isAutosaved());
    _project->setFileName("later");
    Settings::instance().set_savefile_autosave(false);
    EXPECT_TRUE(_autosaver.writeNow());
    EXPECT_TRUE(QFile::exists(autosave("later")));

    QDir().mkpath(autosave("blocked")); // a folder in the file's place
    _project->setFileName("blocked");
    EXPECT_FALSE(_autosaver.writeNow());
    EXPECT_TRUE(_presenter.presented().empty());
}

// Each autosave notes the project's own file and what it held as they are
// at that write, and an autosave of a project without one notes nothing,
// whatever an earlier autosave of that name noted.
TEST_F(AutosaverTest, EachAutosaveNotesTheProjectsOwnFile)
{
    AutosaveStore::Origin own;
    Autosaver autosaver(*_project, &_window, _root.path() + "/noting", [&own] { return own; });
    const QString file = autosaver.getStore().getFilePath("dash");
    _project->setFileName("dash");
    const struct
    {
        const char* what;
        AutosaveStore::Origin own;
    } writes[] = {
        {"opened", {_root.path() + "/My Projects/dash.flow", QString(64, '1')}},
        {"moved", {_root.path() + "/elsewhere/dash.flow", QString(64, '2')}},
        {"its file's bytes unknown", {_root.path() + "/elsewhere/dash.flow", ""}},
        {"without a file", {}},
    };
    for (const auto& w : writes)
    {
        SCOPED_TRACE(w.what);
        own = w.own;
        QDir().mkpath(QFileInfo(own.file).absolutePath());
        autosaver.setModified(true);
        ASSERT_TRUE(autosaver.writeNow());
        const AutosaveStore::Origin noted = AutosaveStore::getOrigin(QFileInfo(file));
        EXPECT_EQ(noted.file, w.own.file);
        EXPECT_EQ(noted.digest, w.own.digest);
        EXPECT_EQ(QFile::exists(file + ".origin"), !w.own.file.isEmpty());
    }
}

TEST_F(AutosaverTest, TheRestoreQuestionNamesTheProject)
{
    struct Case
    {
        const char* file;
        QString restored;
        QString shown;
        QMessageBox::StandardButton answer;
    } cases[] = {
        {"~demo.flow", "demo", "demo", QMessageBox::Yes},
        {"~.flow", "", "New project", QMessageBox::No},
        {"~a.b.flow", "a.b", "a.b", QMessageBox::Yes},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        _presenter.clear();
        _presenter.answerButton(c.answer);
        const QFileInfo file("/x/" + QString(c.file));
        EXPECT_EQ(Autosaver::restoredName(file), c.restored);
        EXPECT_EQ(Autosaver::askRestore(file), c.answer == QMessageBox::Yes);
        ASSERT_EQ(_presenter.presented().size(), 1u);
        const Testing::PresentedDialog& box = _presenter.presented()[0];
        EXPECT_EQ(box.title, "Restoring last project file from crash");
        EXPECT_EQ(box.text, "An autosave project '" + c.shown +
                                "' exists from the last session, do you want to restore it?");
        EXPECT_EQ(box.parent, nullptr);
    }
}

} // namespace
} // namespace Bench
