// The plug-in folder list of the settings dialog: the four kinds of entries,
// where new ones go, moving, removing and editing them, what OK stores and
// how Cancel puts the project's plug-ins back.
#include "SettingDialogFixture.h"

#include "Bench/PathEditorWidget.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace Bench
{
namespace
{

using Rows = std::vector<std::string>;

class SettingDialogDirectoriesTest : public Testing::SettingDialogFixture
{
protected:
    // The name is the button's object name and must exist, as the result is used at once. The
    // first call also makes the dialog, so settings it should start from have to be stored before.
    QPushButton& button(const char* name) { return *dialog().findChild<QPushButton*>(name); }
    // Adds a folder through the button, answering the folder dialog.
    void add(const QString& path)
    {
        // The answer has to be waiting before the click, because the click runs the button's
        // handler, folder dialog included, before it returns.
        presenter.answerFile(path);
        QTest::mouseClick(&button("btnAddPluginFolder"), Qt::LeftButton);
    }
    // Depends on where the test program runs, so the expected rows are built from it.
    std::string app() const { return QCoreApplication::applicationDirPath().toStdString(); }
};

TEST_F(SettingDialogDirectoriesTest, EntriesOfEachKindAndWhatIsStored)
{
    const QString forcedA = folder("forcedA"), forcedB = folder("forcedB");
    const QString user1 = folder("user1"), user2 = folder("user2"), user3 = folder("user3");
    const QString projectDir = folder("project");
    // The folder x does not exist, so "forcedB/x/.." can only become "forcedB" by cleaning the
    // text of the path. These settings come before entries(), which makes the dialog and finds its
    // list already filled.
    Settings::instance().set_plugins_forcedLocations({forcedA, forcedB + "/x/.."});
    Settings::instance().set_plugins_locations({user1, user2});
    project->setPath(projectDir);

    const std::string f = _root.path().toStdString() + "/";
    // Kinds follow each other by rising type number, 1000 to 1003, and within a kind the folders
    // keep the order of the setting.
    EXPECT_EQ(entries(),
              (Rows{"1000 " + app() + " (application path)", "1001 " + f + "forcedA (forced path)",
                    "1001 " + f + "forcedB (forced path)", "1002 " + f + "user1",
                    "1002 " + f + "user2", "1003 " + f + "project (project path)"}));
    struct Kind
    {
        int type;
        const char* toolTip;
        bool gray;
        bool editable;
    };
    // Of the four kinds only the user entries, 1002, can be edited, and they are also the only
    // ones not shown in gray.
    const Kind kinds[] = {{1000, "Application path", true, false},
                          {1001, "Forced path from command line", true, false},
                          {1002, "", false, true},
                          {1003, "Current project path", true, false}};
    // Each row is checked against the kind with its type number. All four types occur in the six
    // rows compared above, so each line of the table is used.
    for (int row = 0; row < list().count(); ++row)
    {
        const QListWidgetItem* item = list().item(row);
        for (const Kind& kind : kinds)
            if (kind.type == item->type())
            {
                SCOPED_TRACE(item->text().toStdString());
                EXPECT_EQ(item->toolTip(), kind.toolTip);
                EXPECT_EQ(item->foreground().color() == QColor(Qt::gray), kind.gray);
                EXPECT_EQ(bool(item->flags() & Qt::ItemIsEditable), kind.editable);
                // The item's data holds the bare path, while the text may add a note such as
                // "(project path)". The path must therefore be the start of the text.
                EXPECT_TRUE(item->text().startsWith(item->data(Qt::UserRole).toString()));
            }
    }

    // New entries go after the user entries; a folder given twice is stored once.
    add(user3 + "/sub/..");
    // The list itself accepts the second user1 and shows it as a row of its own; the duplicate
    // goes when OK stores the folders.
    add(user1);
    // The project's entry was row 5 of six. Two additions take rows 5 and 6 and push it to row 7.
    EXPECT_EQ(entries()[5], "1002 " + f + "user3");
    EXPECT_EQ(entries()[6], "1002 " + f + "user1");
    EXPECT_EQ(entries()[7], "1003 " + f + "project (project path)");
    EXPECT_EQ(presenter.presented().at(0).title, "Select a plugin directory");

    // A refused folder dialog adds nothing.
    QTest::mouseClick(&button("btnAddPluginFolder"), Qt::LeftButton);
    // Six entries at first and two added. This click had no answer prepared, which makes the
    // presenter refuse the folder dialog.
    EXPECT_EQ(list().count(), 8);

    dialog().accept();
    // The second user1 is gone and the first keeps its place. The application, forced and project
    // entries are not written to the user's setting.
    EXPECT_EQ(Settings::instance().get_plugins_locations(), (QStringList{user1, user2, user3}));
}

TEST_F(SettingDialogDirectoriesTest, MovingAndRemovingTouchOnlyUserEntries)
{
    const QString a = folder("a"), b = folder("b");
    Settings::instance().set_plugins_locations({a, b});
    project->setPath(folder("project"));
    // A widget gets the keyboard focus only in an active window, so the dialog is shown and
    // activated before the list takes the focus. The assertion ends the test here if activation
    // fails, rather than letting the key steps fail for that reason.
    dialog().show();
    QApplication::setActiveWindow(&dialog());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog()));
    list().setFocus();

    const std::string f = _root.path().toStdString() + "/";
    const std::string appEntry = "1000 " + app() + " (application path)";
    const std::string projectEntry = "1003 " + f + "project (project path)";
    const std::string entryA = "1002 " + f + "a", entryB = "1002 " + f + "b";
    // One action on the list as the step before left it, so the order of the steps matters.
    struct Step
    {
        int current;
        const char* action; // a button, or "Delete" for the key
        // Whether the up, down and remove buttons are enabled once the row is current, checked
        // before the action.
        bool userButtons;
        Rows after;
        int currentAfter; // -1: none, as after a refresh
    };
    // Row 1 cannot go up past the application entry, nor row 2 down past the project entry. In the
    // third step a moves from 1 to 2 and the current row follows it; the fourth takes it back.
    // After Delete on row 2 three entries are left, so the last step removes a from row 1.
    const Step steps[] = {
        {1, "btnUpPluginFolder", true, {appEntry, entryA, entryB, projectEntry}, 1},
        {2, "btnDownPluginFolder", true, {appEntry, entryA, entryB, projectEntry}, 2},
        {1, "btnDownPluginFolder", true, {appEntry, entryB, entryA, projectEntry}, 2},
        {2, "btnUpPluginFolder", true, {appEntry, entryA, entryB, projectEntry}, 1},
        {0, "btnRemovePluginFolder", false, {appEntry, entryA, entryB, projectEntry}, 0},
        {3, "Delete", false, {appEntry, entryA, entryB, projectEntry}, -1},
        {0, "Delete", false, {appEntry, entryA, entryB, projectEntry}, -1},
        {2, "Delete", true, {appEntry, entryA, projectEntry}, -1},
        {1, "btnRemovePluginFolder", true, {appEntry, projectEntry}, -1},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(std::string(step.action) + " at " + std::to_string(step.current));
        list().setCurrentRow(step.current);
        for (const char* name :
             {"btnUpPluginFolder", "btnDownPluginFolder", "btnRemovePluginFolder"})
            EXPECT_EQ(button(name).isEnabled(), step.userButtons) << name;
        // The key goes to the list whatever the state of the buttons, so it needs its own check on
        // the fixed entries. A click on a disabled button does nothing, which is why the fifth
        // step keeps its current row 0 while Delete on the same row leaves none.
        if (std::string(step.action) == "Delete")
            QTest::keyClick(&list(), Qt::Key_Delete);
        else
            button(step.action).click();
        EXPECT_EQ(entries(), step.after);
        EXPECT_EQ(list().currentRow(), step.currentAfter);
    }
}

TEST_F(SettingDialogDirectoriesTest, EditedEntryKeepsTheCleanPathAndAnEmptyOneGoes)
{
    const QString a = folder("a"), b = folder("b"), c = folder("c");
    Settings::instance().set_plugins_locations({a, b});
    dialog().show();
    const std::string f = _root.path().toStdString() + "/";

    // Opens the editor of one row, types a path and ends the edit. A failing ASSERT_NE returns
    // from this lambda only; the test itself goes on.
    const auto editTo = [&](int row, const QString& text)
    {
        list().setCurrentRow(row);
        list().editItem(list().item(row));
        auto* editor = list().findChild<PathEditorWidget*>();
        ASSERT_NE(editor, nullptr);
        // A user entry has no note after its path, so the editor starts with exactly the text of
        // the row.
        EXPECT_EQ(editor->getPath(), list().item(row)->text());
        editor->findChild<QLineEdit*>()->setText(text);
        // Leaving the entry ends the edit; the editor goes later.
        list().setCurrentRow(0);
        // No event loop runs here to carry out the deferred deletion. Without this line the next
        // call's findChild could return the old editor instead of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Row 0 is the application path, so a is row 1 and b is row 2. Both the shown text and the
    // item's data must take the cleaned path, since the data is kept apart from the text.
    editTo(1, c + "/x/..");
    EXPECT_EQ(entries()[1], "1002 " + f + "c");
    EXPECT_EQ(list().item(1)->data(Qt::UserRole).toString(), c);
    editTo(2, "");
    // The application path and c remain. The project has no path in this test, so it has no entry.
    EXPECT_EQ(entries().size(), 2u);

    dialog().accept();
    EXPECT_EQ(Settings::instance().get_plugins_locations(), QStringList{c});
}

TEST_F(SettingDialogDirectoriesTest, PathEditorBrowsesForAFolder)
{
    // The widget stands alone here, without the settings dialog, and its folder dialog is still
    // answered by the fixture's presenter.
    PathEditorWidget editor;
    const QString start = folder("start");
    editor.setPath(start + "/y/..");
    EXPECT_EQ(editor.getPath(), start);
    // An empty path stays empty and does not become "." or the current folder.
    editor.setPath("");
    EXPECT_EQ(editor.getPath(), "");

    editor.setPath(start);
    presenter.answerFile(folder("chosen"));
    QTest::mouseClick(editor.findChild<QPushButton*>(), Qt::LeftButton);
    EXPECT_EQ(editor.getPath(), _root.filePath("chosen"));
    // Stops the test before the first element is read if no dialog was shown.
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].title, "Plugin directory");
    EXPECT_EQ(editor.findChild<QPushButton*>()->text(), "...");
    EXPECT_EQ(editor.findChild<QPushButton*>()->width(), 25);

    // Refused: the text stays.
    QTest::mouseClick(editor.findChild<QPushButton*>(), Qt::LeftButton);
    // The one prepared answer was used up by the first click, so the second dialog is refused.
    EXPECT_EQ(editor.getPath(), _root.filePath("chosen"));
}

TEST_F(SettingDialogDirectoriesTest, CancelPutsBackThePluginsOfTheStoredFolders)
{
    const QString stored = folder("stored", {Testing::checkBlocksPlugin()});
    const QString extra = folder("extra", {Testing::pinTestPlugin()});
    Settings::instance().set_plugins_locations({stored});
    // Brings the plug-ins of the stored folder into the project, listed but not loaded. This is
    // the state Cancel has to return to.
    QTest::mouseClick(&button("btnSynchronize"), Qt::LeftButton);
    EXPECT_EQ(plugins(), (Rows{"CheckBlocks-1.0.0 unloaded"}));

    add(extra);
    // Adding the folder lists its plug-in at once, without another click on the synchronize
    // button, though the folder is not stored yet.
    EXPECT_EQ(plugins(), (Rows{"CheckBlocks-1.0.0 unloaded", "PinTest-1.0.0 unloaded"}));
    dialog().reject();
    EXPECT_EQ(dialog().result(), QDialog::Rejected);
    // Cancel goes back to the stored folders, so the plug-in of the extra folder leaves the
    // project again.
    EXPECT_EQ(plugins(), (Rows{"CheckBlocks-1.0.0 unloaded"}));
    EXPECT_EQ(Settings::instance().get_plugins_locations(), QStringList{stored});
    // Only the folder dialog was shown: no failure box.
    EXPECT_EQ(presenter.presented().size(), 1u);
}

TEST_F(SettingDialogDirectoriesTest, ExecListsThePluginsOfTheStoredFoldersFirst)
{
    Settings::instance().set_plugins_locations({folder("stored", {Testing::pinTestPlugin()})});
    std::vector<std::string> seen;
    // The timer fires inside the event loop that exec() starts, when the dialog is already
    // running. The list must be read before reject(), which synchronises again, and without
    // reject() exec() would not return.
    QTimer::singleShot(0, &dialog(),
                       [&]
                       {
                           seen = plugins();
                           dialog().reject();
                       });
    EXPECT_EQ(dialog().exec(), QDialog::Rejected);
    EXPECT_EQ(seen, (Rows{"PinTest-1.0.0 unloaded"}));
}

// A file named like a plug-in with a space in its name cannot be used.
TEST_F(SettingDialogDirectoriesTest, SynchronisationFailuresAreShownAndTheDialogStaysUsable)
{
    const QString bad = folder("bad");
    // Opening for writing creates the empty file, and the temporary QFile closes it at once. The
    // name alone is enough for the failure.
    ASSERT_TRUE(QFile(bad + "/WeftPluginA B-1.0.0.so").open(QIODevice::WriteOnly));
    Settings::instance().set_plugins_locations({bad});

    button("btnSynchronize").click();
    // The bad folder is also the stored one, so putting the plug-ins back fails as well and shows
    // a second box. The dialog still closes as rejected.
    dialog().reject();
    EXPECT_EQ(dialog().result(), QDialog::Rejected);

    // In the order shown: the first from the button, the second from Cancel.
    const char* const texts[] = {"Some errors occurred while synchronizing plugins: ",
                                 "Some errors occurred while restoring previous location of "
                                 "plugins: "};
    ASSERT_EQ(presenter.presented().size(), 2u);
    for (int shown = 0; shown < 2; ++shown)
    {
        const Testing::PresentedDialog& box = presenter.presented()[shown];
        EXPECT_EQ(box.title, "Synchronizing plugins");
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_TRUE(box.text.startsWith(texts[shown])) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains("WeftPluginA B-1.0.0.so")) << box.text.toStdString();
    }
}

} // namespace
} // namespace Bench
