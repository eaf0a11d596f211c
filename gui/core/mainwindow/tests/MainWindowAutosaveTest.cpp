// Autosave, its restore at start and the recent projects on the real main
// window, with the user's folders in a temporary home.
#include "HomeWindowFixture.h"

#include "Bench/AutosaveStore.h"
#include "Bench/Autosaver.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/Project.h"
#include "Bench/ProjectWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace Bench
{
namespace
{

class MainWindowAutosaveTest : public Testing::HomeWindowFixture
{
protected:
    MainWindowAutosaveTest() { Settings::instance().set_savefile_autosave(true); }

    void edit(const QString& name) { project->getFilterManagers().front()->setElementName(name); }

    QStringList flowNames() const
    {
        QStringList names;
        for (FilterManagerElement* flow : project->getFilterManagers())
            names << flow->getElementName();
        return names;
    }

    // An autosave a crashed instance left, holding one flow of that name.
    static QString leftByACrash(const QString& file, const QString& flow)
    {
        const QString path = AutosaveStore::defaultRoot() + "/crashed/" + file;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile autosave(path);
        EXPECT_TRUE(autosave.open(QIODevice::WriteOnly));
        autosave.write("<Project><FilterManager name=\"" + flow.toUtf8() +
                       "\"></FilterManager></Project>");
        return path;
    }
};

TEST_F(MainWindowAutosaveTest, OneAutosavePerStretchOfModification)
{
    window().createNewProject(true);
    const QString file = window().autosaver().getStore().getFilePath("");
    window().onAutosaveTimeout();
    EXPECT_FALSE(QFile::exists(file));

    edit("A");
    window().onAutosaveTimeout();
    EXPECT_TRUE(QFile::exists(file)) << "a never saved project is ~.flow";
    QFile::remove(file);
    edit("B");
    window().onAutosaveTimeout();
    EXPECT_FALSE(QFile::exists(file)) << "still the same stretch";

    window().undoStack().setClean();
    edit("C");
    window().onAutosaveTimeout();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(window().get_modified()) << "the project itself is untouched";
    EXPECT_FALSE(window().get_opened());
}

TEST_F(MainWindowAutosaveTest, RestoreYesImportsUnderTheOldName)
{
    const QString crashed = leftByACrash("~demo.flow", "Restored");
    presenter.answerButton(QMessageBox::Yes);
    EXPECT_TRUE(window().tryOpenAutosaveFile());
    EXPECT_EQ(presenter.presented().front().text,
              "An autosave project 'demo' exists from the last session, do you want to "
              "restore it?");
    EXPECT_TRUE(flowNames().contains("Restored"));
    EXPECT_EQ(project->getFileName(), "demo");
    EXPECT_FALSE(window().get_opened());
    EXPECT_FALSE(window().get_modified());
    EXPECT_EQ(window().undoStack().count(), 0);
    EXPECT_TRUE(QFile::exists(crashed)) << "kept until the cleaning at exit";
    window().cleanAutosaveFiles();
    EXPECT_FALSE(QFile::exists(crashed));
}

TEST_F(MainWindowAutosaveTest, RestoreNoRemovesTheAutosaves)
{
    const QString crashed = leftByACrash("~.flow", "Restored");
    presenter.answerButton(QMessageBox::No);
    EXPECT_FALSE(window().tryOpenAutosaveFile());
    EXPECT_TRUE(presenter.presented().front().text.contains("'New project'"));
    EXPECT_FALSE(QFile::exists(crashed));
    EXPECT_FALSE(flowNames().contains("Restored"));
    presenter.clear();
    EXPECT_FALSE(window().tryOpenAutosaveFile());
    EXPECT_TRUE(presenter.presented().empty()) << "nothing left to offer";
}

TEST_F(MainWindowAutosaveTest, RecentProjects)
{
    auto saved = [this](const QString& name)
    {
        const QString path = _dir.filePath(name);
        ProjectWriter(*project).write(path);
        return path;
    };
    const QString a = saved("a.flow");
    const QString upper = saved("A.flow");
    window().openFile(a);
    window().openFile(upper);
    window().openFile(a);
    EXPECT_EQ(window().getMruProjects(), (QStringList{a, upper}));

    for (int i = 0; i < 10; ++i)
        window().openFile(saved(QString("p%1.flow").arg(i)));
    EXPECT_EQ(window().getMruProjects().size(), 10);
    EXPECT_EQ(window().getLastOpenedProject(), _dir.filePath("p9.flow"));
    EXPECT_FALSE(window().getMruProjects().contains(a));
    EXPECT_FALSE(window().getMruProjects().contains(upper));
}

} // namespace
} // namespace Bench
