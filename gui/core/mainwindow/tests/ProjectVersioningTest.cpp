// The copy kept of a project file before a save replaces it: its name, its
// private folder, and that a failed save after it loses neither the file nor
// the copy.
#include "Bench/ProjectVersioning.h"
#include "Bench/Testing/PinTestProject.h" // WarningCapture

#include "Bench/CommandGuard.h"
#include "Bench/ProjectWriter.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/TestProject.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace Bench
{
namespace
{

// Makes backups of small project files in a temporary folder and reads back both the file and its
// copy. The fixed UTC time here is passed to backup(), so the copy's name is known in advance:
// 21:05:09 on 7 March 2026 becomes 20260307210509. The fixture gives each test a new folder and a
// ProjectVersioning that points into it. The last test adds the real writer, in the order copy
// first, then write.
const QDateTime SaveTime(QDate(2026, 3, 7), QTime(21, 5, 9), Qt::UTC);

class ProjectVersioningTest : public ::testing::Test
{
protected:
    // Opening with WriteOnly empties an existing file, so a second call with the same name
    // replaces the contents. The QFile closes when the function returns, which puts the data on
    // disk before the caller goes on.
    QString write(const QString& name, const QByteArray& contents)
    {
        const QString path = _dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return path;
    }

    // The marker text for a file that cannot be opened keeps a missing file from passing as an
    // empty one.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

    // Must stay declared before _versions, whose initializer asks it for a path.
    QTemporaryDir _dir;
    ProjectVersioning _versions{_dir.filePath("data/versions")};
};

TEST_F(ProjectVersioningTest, CopyNameIsBaseNameAndUtcTime)
{
    EXPECT_EQ(ProjectVersioning::copyName("/p/demo.flow", SaveTime), "demo_20260307210509.flow");
    // Only the last suffix is dropped, so "a.b" survives, and the copy ends in ".flow" whatever
    // the project's suffix was.
    EXPECT_EQ(ProjectVersioning::copyName("/p/a.b.cvxproj", SaveTime), "a.b_20260307210509.flow");
    // The same instant written with an offset of one hour, 22:05:09 local time. The name still
    // carries 21:05:09, since it is built from UTC.
    EXPECT_EQ(ProjectVersioning::copyName("/p/x.flow", SaveTime.toOffsetFromUtc(3600)),
              "x_20260307210509.flow");
    EXPECT_TRUE(ProjectVersioning::defaultFolder().endsWith("/versions"));
}

TEST_F(ProjectVersioningTest, CopiesIntoAFolderOnlyTheUserReads)
{
    const QString project = write("demo.flow", "old contents");
    const QString copy = _versions.backup(project, SaveTime);

    EXPECT_EQ(copy, _dir.filePath("data/versions/demo_20260307210509.flow"));
    EXPECT_EQ(read(copy), "old contents");
    EXPECT_EQ(read(project), "old contents") << "the file itself stays in place";
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(_versions.getFolder()).constData(), &info), 0);
    // The mask leaves out the file type bits of st_mode; 0700 means that the owner has full access
    // and group and others have none.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(ProjectVersioningTest, ASecondSaveInTheSameSecondReplacesTheCopy)
{
    const QString project = write("demo.flow", "first");
    _versions.backup(project, SaveTime);
    // The time passed is the same, so both copies get the same name and the second has to take the
    // first one's place.
    write("demo.flow", "second");
    EXPECT_EQ(read(_versions.backup(project, SaveTime)), "second");
}

TEST_F(ProjectVersioningTest, NoFileNoCopy)
{
    EXPECT_TRUE(_versions.backup(_dir.filePath("never.flow"), SaveTime).isEmpty());
    // With nothing to copy, not even the versions folder is made.
    EXPECT_FALSE(QFileInfo::exists(_versions.getFolder()));
}

TEST_F(ProjectVersioningTest, AFailedCopyIsOnlyLogged)
{
    const QString project = write("demo.flow", "contents");
    // A plain file named "data" makes it impossible to create "data/versions" below it. Unlike
    // removed permissions, this also stops a test run by root.
    write("data", "a file where the folder should be");
    Testing::WarningCapture warnings;
    EXPECT_TRUE(_versions.backup(project, SaveTime).isEmpty());
    ASSERT_EQ(warnings.texts.size(), 1u);
    EXPECT_EQ(warnings.texts.front(),
              "[Project] Unable to save backup file for versionning to " +
                  _dir.filePath("data/versions/demo_20260307210509.flow").toStdString());
    EXPECT_EQ(read(project), "contents");
}

// What Save does: the copy, then the writer's replace inside the guard. A
// value the writer refuses fails the write.
TEST_F(ProjectVersioningTest, AFailedSaveKeepsTheFileAndItsCopy)
{
    Testing::TestProject blocks("ProjectVersioningTest");
    const QString project = write("demo.flow", "<Project>saved before</Project>");
    // The byte 0xff cannot occur in valid UTF-8.
    blocks->setProperty("Author", std::string("bad \xff utf-8"));
    Testing::AnsweringPresenter presenter;

    const QString copy = _versions.backup(project, SaveTime);
    const bool saved =
        CommandGuard::run(nullptr, "Saving error", "Unable to save the current project",
                          [&] { ProjectWriter(*blocks).write(project); });

    EXPECT_FALSE(saved);
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented().front().title, "Saving error");
    EXPECT_TRUE(
        presenter.presented().front().text.startsWith("Unable to save the current project: "));
    EXPECT_EQ(read(project), "<Project>saved before</Project>");
    EXPECT_EQ(read(copy), "<Project>saved before</Project>");
}

} // namespace
} // namespace Bench
