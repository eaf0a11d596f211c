// Starting another instance: what is started, the failure box, and the
// default starter really starting a program with its argument list.
#include "Bench/ProcessStarter.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/Eventually.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

// Replaces the current process starter with one that only records, so that startNewInstance can be
// checked without launching a second program. ScopedProcessStarter puts the recorder in place for
// one test, and AnsweringPresenter catches the failure box that a false result brings up. The last
// test installs no recorder and runs a real program through the default starter.
class RecordingProcessStarter : public ProcessStarter
{
public:
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        // The bar keeps argument borders visible: the one argument "a b" is recorded as "a b", the
        // two arguments "a" and "b" as "a|b".
        started << program + " " + arguments.join('|');
        return succeed;
    }
    QStringList started;
    bool succeed = true;
};

TEST(ProcessStarterTest, NewInstanceIsThisProgramLeavingAutosavesAlone)
{
    RecordingProcessStarter starter;
    ScopedProcessStarter scope(starter);
    Testing::AnsweringPresenter presenter;
    EXPECT_TRUE(ProcessStarter::startNewInstance(nullptr));
    EXPECT_EQ(starter.started,
              QStringList{QCoreApplication::applicationFilePath() + " --ignore-autosave"});
    EXPECT_TRUE(presenter.presented().empty());
}

TEST(ProcessStarterTest, AFailedStartIsReported)
{
    RecordingProcessStarter starter;
    starter.succeed = false;
    ScopedProcessStarter scope(starter);
    Testing::AnsweringPresenter presenter;
    EXPECT_FALSE(ProcessStarter::startNewInstance(nullptr));
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented().front().title, "Cannot open a new instance");
    EXPECT_EQ(presenter.presented().front().text,
              "An error occurred when trying to open another Quillbench instance.Check that no "
              "processes are interfering with Quillbench, if the problem persists your "
              "installation may have been corrupted.");
}

TEST(ProcessStarterTest, TheDefaultStarterPassesArgumentsUntouched)
{
    QTemporaryDir dir;
    // A single argument with blanks and a semicolon. A file of exactly this name appears only if
    // the argument reaches the program whole.
    const QString target = dir.filePath("a b; touch injected");
    EXPECT_TRUE(ProcessStarter::current().startDetached("/usr/bin/touch", {target}));
    // The program runs detached and may not have made the file yet when startDetached returns, so
    // the check has to wait.
    EXPECT_TRUE(Testing::eventually([&] { return QFile::exists(target); }));
    EXPECT_FALSE(QFile::exists(dir.filePath("injected")));
    EXPECT_FALSE(ProcessStarter::current().startDetached(dir.filePath("no-such-program"), {}));
}

} // namespace
} // namespace Bench
