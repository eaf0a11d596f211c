// The questions before unsaved changes are dropped and before another
// program's change is overwritten, and the name a project is saved under.
#include "Bench/ProjectDocument.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Util/System/ScopeExit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Bench
{
namespace
{

// Calls the static functions of ProjectDocument that decide what happens around a save: the file
// name, the two questions and the first folder offered. The questions are answered by an
// AnsweringPresenter, which must exist before the call and afterwards holds what the box showed.
// The folder test works on the process environment instead and puts it back when it ends.
TEST(ProjectDocumentTest, SaveAsAppendsTheProjectSuffixUnlessExact)
{
    // Only an exact, lower-case ".flow" at the very end counts. "name.FLOW" and "a.flow.bak"
    // therefore both get ".flow" added, and a foreign suffix such as ".txt" is kept, not replaced.
    const std::pair<QString, QString> cases[] = {
        {"/p/name.flow", "/p/name.flow"},        {"/p/name.FLOW", "/p/name.FLOW.flow"},
        {"/p/name.txt", "/p/name.txt.flow"},     {"/p/name", "/p/name.flow"},
        {"/p/a.flow.bak", "/p/a.flow.bak.flow"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProjectDocument::withProjectSuffix(c.first), c.second) << c.first.toStdString();
}

TEST(ProjectDocumentTest, TheQuestionShowsTheNameAsText)
{
    QWidget window;
    Testing::AnsweringPresenter presenter;
    // One answer is set for two questions. The first box takes it, and the second finds none,
    // which stands for closing the box.
    presenter.answerButton(QMessageBox::No);
    EXPECT_EQ(ProjectDocument::askSaveChanges(&window, "a<b>&c"), QMessageBox::No);
    EXPECT_EQ(ProjectDocument::askSaveChanges(&window, ""), QMessageBox::Cancel)
        << "closing the box cancels";

    ASSERT_EQ(presenter.presented().size(), 2u);
    const Testing::PresentedDialog& box = presenter.presented()[0];
    EXPECT_EQ(box.title, "Save project");
    EXPECT_EQ(box.text, "<html>The project <i>a&lt;b&gt;&amp;c</i> has been modified.<br/>Do "
                        "you want to save these changes?");
    // Sorted because the order of the buttons is not what is checked; the expected list is written
    // in sorted order too, with "&" before the letters.
    QStringList buttons = box.buttons;
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"&No", "&Yes", "Cancel"}));
    EXPECT_EQ(box.parent, &window);
    // The second question was asked with an empty name, and the box shows a placeholder for it.
    EXPECT_TRUE(presenter.presented()[1].text.contains("<i>New project</i>"));
}

TEST(ProjectDocumentTest, TheChangedFileQuestionNamesThePathAsText)
{
    QWidget window;
    Testing::AnsweringPresenter presenter;
    using Answer = ProjectDocument::ChangedFileAnswer;
    const struct
    {
        const char* answer; // none: the box is closed
        Answer expected;
    } cases[] = {
        {"Overwrite", Answer::Overwrite},
        {"Save As...", Answer::SaveElsewhere},
        {"Cancel", Answer::Cancel},
        {nullptr, Answer::Cancel},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.answer ? c.answer : "closed");
        // Drops the box of the previous round, so that the count of 1 and index 0 below refer to
        // this round alone.
        presenter.clear();
        if (c.answer)
            presenter.answerButtonText(c.answer);
        EXPECT_EQ(ProjectDocument::askOverwriteChanged(&window, "/p/a<b>&c.flow"), c.expected);
        ASSERT_EQ(presenter.presented().size(), 1u);
        const Testing::PresentedDialog& box = presenter.presented()[0];
        EXPECT_EQ(box.title, "Project file changed");
        EXPECT_EQ(box.text, "<html>The file <i>/p/a&lt;b&gt;&amp;c.flow</i> was changed by another "
                            "program after this project was opened or saved.<br/>Do you want to "
                            "overwrite it, or keep it and save this project elsewhere?");
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        QStringList buttons = box.buttons;
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{"Cancel", "Overwrite", "Save As..."}));
        EXPECT_EQ(box.parent, &window);
    }
}

TEST(ProjectDocumentTest, FirstSaveStartsInTheLastFolderUsedOrTheDocuments)
{
    QTemporaryDir home;
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing. Keeping the array lets the restore tell the two apart.
    std::vector<std::pair<const char*, QByteArray>> saved;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
        saved.emplace_back(name, qgetenv(name));
    // Set up before the first qputenv, so that the environment, which the whole process shares, is
    // restored however the test ends. It uses saved by reference and is destroyed before it, being
    // declared later.
    const Util::System::ScopeExit restore(
        [&]
        {
            for (const auto& variable : saved)
                if (variable.second.isNull())
                    qunsetenv(variable.first);
                else
                    qputenv(variable.first, variable.second);
        });
    // With both variables pointing into the temporary folder, neither the real home nor its
    // configuration can decide the result.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    const QString documents = home.filePath("Documents");
    const QString work = home.filePath("work");
    QDir().mkpath(work);
    struct Case
    {
        const char* name;
        bool withDocuments;
        QStringList recent;
        QString folder;
    };
    // The work folder exists in each case, while "gone" is never made. The second case thus has to
    // skip its first entry and take the folder of the next one.
    const Case cases[] = {
        {"the most recent project's folder", true, {work + "/a.flow", documents + "/b.flow"}, work},
        {"a vanished folder is passed over",
         true,
         {home.filePath("gone/a.flow"), work + "/b.flow"},
         work},
        {"no recent project", true, {}, documents},
        {"no documents folder", false, {}, home.path()},
    };
    for (const Case& c : cases)
    {
        // Cases share one home, so the documents folder left by an earlier case has to be removed
        // for the last one, where the home folder itself is expected.
        if (c.withDocuments)
            QDir().mkpath(documents);
        else
            QDir(documents).removeRecursively();
        // Compared as QDir, so that two spellings of the same folder, such as one with a slash at
        // the end, count as equal.
        EXPECT_EQ(QDir(ProjectDocument::firstSaveFolder(c.recent)), QDir(c.folder)) << c.name;
    }
}

} // namespace
} // namespace Bench
