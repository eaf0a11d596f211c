// The SDK manager and its add/edit dialog on a working copy: greyed tool-bar
// SDKs, refused names, and the change flags that adding, renaming, editing
// and removing leave for the caller.
#include "ToolbarTestFixture.h"

#include "Bench/SdkManagerAddDialog.h"
#include "Bench/SdkManagerDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace Bench
{
namespace
{

// Drives the SDK manager over a registry with one persistent entry, "A", and one entry of the tool
// bar's own, "kit", and compares what each user action leaves in getSdks() with what is expected.
// Answers for the nested dialogs are queued on _presenter first, and the click or signal that
// opens them follows. The manager edits a copy, so the tests also check that _registry and its
// exported variables stay as they were. The last test opens the add/edit dialog directly, without
// the manager.
class SdkManagerDialogTest : public Testing::ToolbarTestFixture
{
public:
    SdkManagerDialogTest()
    {
        // Adding with true exports the entry, which is why later tests find "/a" in
        // VLTN_SDK_A_PATH. The third field is the persistent mark: true for "A", false for "kit".
        _registry.add(SdkEntry{"A", "/a", true, 0, false}, true);
        _registry.add(SdkEntry{"kit", "/kit", false, 0, false}, true);
    }

    // findChild gives null for an unknown object name and also for a widget of another type.
    // Throwing names the missing child instead of dereferencing null.
    template <typename T> static T& child(QWidget& dialog, const char* name)
    {
        T* found = dialog.findChild<T*>(name);
        if (!found)
            throw std::logic_error(std::string("no child ") + name);
        return *found;
    }
    static QTreeWidget& list(SdkManagerDialog& d) { return child<QTreeWidget>(d, "sdkListWidget"); }
    static QTreeWidgetItem* item(SdkManagerDialog& d, const QString& name)
    {
        // Compares the whole text of column 0. A null result means the name is not listed, which
        // the flag test relies on for entries flagged removed.
        const auto found = list(d).findItems(name, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.first();
    }
    static void select(SdkManagerDialog& d, const QString& name)
    {
        // Clearing first leaves this one item selected whatever the selection mode. The name must
        // be listed, as item() gives null otherwise.
        list(d).clearSelection();
        item(d, name)->setSelected(true);
    }
    static void click(QWidget& d, const char* button)
    {
        // A real mouse event, so a disabled button would not react, as it would to an emitted
        // clicked().
        QTest::mouseClick(&child<QPushButton>(d, button), Qt::LeftButton);
    }
    // The add dialog, answered with a name and a location and OK; it is
    // cancelled when it stays open (a refused name, whose box says OK).
    void answerAddDialog(const QString& name, const QString& location, bool refused = false)
    {
        // The answer runs only when the dialog is presented, after this method has returned, so
        // name and location are captured by value.
        _presenter.answer(
            [name, location](QDialog& dialog)
            {
                child<QLineEdit>(dialog, "inputSdkName").setText(name);
                child<QLineEdit>(dialog, "inputSdkLocation").setText(location);
                // The click runs the dialog's own check before it returns. For a refused name the
                // error box is presented inside this call, and result() is still not Accepted
                // afterwards.
                child<QDialogButtonBox>(dialog, "buttonBox").button(QDialogButtonBox::Ok)->click();
                if (dialog.result() != QDialog::Accepted)
                    dialog.reject();
                return dialog.result();
            });
        // Queued second because the error box comes up second, while the add dialog is still open.
        if (refused)
            _presenter.answerButton(QMessageBox::Ok);
    }
    static std::map<std::string, std::pair<std::string, unsigned>> working(SdkManagerDialog& d)
    {
        // Keeps location and flags only, keyed by name. Entries flagged removed are included
        // although the list hides them.
        std::map<std::string, std::pair<std::string, unsigned>> entries;
        for (const auto& [name, entry] : d.getSdks())
            entries[name] = {entry.sdkLocation, entry.changeFlags};
        return entries;
    }
    using Working = std::map<std::string, std::pair<std::string, unsigned>>;

    SdkMap _registry;
};

TEST_F(SdkManagerDialogTest, ListsEverySdkAndGreysTheToolbarsOwn)
{
    SdkManagerDialog dialog(_registry, true);
    EXPECT_EQ("SDK Manager", dialog.windowTitle());
    EXPECT_TRUE(child<QCheckBox>(dialog, "checkBoxShowSdkMenu").isChecked());
    ASSERT_EQ(2, list(dialog).topLevelItemCount());
    EXPECT_EQ("/a", item(dialog, "A")->text(1));
    EXPECT_FALSE(item(dialog, "A")->isDisabled());
    EXPECT_TRUE(item(dialog, "kit")->isDisabled());
    EXPECT_FALSE(child<QPushButton>(dialog, "btnEditSdk").isEnabled());

    select(dialog, "A");
    EXPECT_TRUE(child<QPushButton>(dialog, "btnEditSdk").isEnabled());
    EXPECT_TRUE(child<QPushButton>(dialog, "btnRemoveSdk").isEnabled());
    select(dialog, "kit");
    EXPECT_FALSE(child<QPushButton>(dialog, "btnEditSdk").isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog, "btnRemoveSdk").isEnabled());
    // Emitted by hand so that the handler is reached even for a greyed item; it must open no
    // dialog.
    emit list(dialog).itemDoubleClicked(item(dialog, "kit"), 0);
    EXPECT_TRUE(_presenter.presented().empty());

    child<QCheckBox>(dialog, "checkBoxShowSdkMenu").setChecked(false);
    EXPECT_FALSE(dialog.isSdkMenuShown());
}

TEST_F(SdkManagerDialogTest, AGreyedOrMissingEntrySaysWhy)
{
    const QString greyed =
        "The SDK of a device plug-in in the kit: it cannot be edited or removed.";
    const QString missing = "This folder does not exist.";
    struct Case
    {
        const char* name;
        bool persistent;
        bool exists;
        QString tip;
    };
    // The four combinations of persistent and existing. "own-gone" is both greyed and missing, so
    // its tip holds both sentences, the greyed one first, split by a line break.
    const Case cases[] = {
        {"mine", true, true, ""},
        {"gone", true, false, missing},
        {"own", false, true, greyed},
        {"own-gone", false, false, greyed + "\n" + missing},
    };
    SdkMap sdks;
    for (const Case& c : cases)
    {
        // Nothing here creates a "none" folder below _root, so "gone" gets a location that does
        // not exist.
        const QString location = c.exists ? folder(c.name) : _root.path() + "/none/" + c.name;
        sdks.add(SdkEntry{c.name, location.toStdString(), c.persistent, 0, false}, true);
    }
    SdkManagerDialog dialog(sdks, true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QTreeWidgetItem* entry = item(dialog, c.name);
        // The checks below dereference the item, so the test has to stop here when it is not
        // listed.
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ(!c.persistent, entry->isDisabled());
        EXPECT_EQ(c.tip, entry->toolTip(0));
        EXPECT_EQ(c.tip, entry->toolTip(1));
    }
}

TEST_F(SdkManagerDialogTest, RefusesReservedAndTakenNames)
{
    // The third entry beside "A" and "kit", hence the count of 3 after each refusal.
    _registry.add(SdkEntry{"sdk", "/s", true, 0, false}, true);
    const std::pair<const char*, const char*> cases[] = {
        {"VltnCustom", "Invalid SDK name."},
        {"vlt2", "Invalid SDK name."},
        {"   ", "Invalid SDK name."},
        {"A", "This SDK name already exists."},
        {" Sdk ", "This SDK name already exists."}, // one variable with "sdk"
    };
    for (const auto& [name, refusal] : cases)
    {
        SCOPED_TRACE(name);
        SdkManagerDialog dialog(_registry, false);
        // Each case starts with a fresh dialog and an empty record, so indexes 0 and 1 below are
        // this case's add dialog and error box.
        _presenter.clear();
        answerAddDialog(name, "/somewhere", true);
        click(dialog, "btnAddSdk");
        ASSERT_EQ(2u, _presenter.presented().size());
        EXPECT_EQ("Add SDK", _presenter.presented()[0].title);
        EXPECT_EQ("Error", _presenter.presented()[1].title);
        EXPECT_EQ(refusal, _presenter.presented()[1].text);
        EXPECT_EQ(3u, dialog.getSdks().size());
    }
    // " Sdk " would map to this same variable once trimmed and put in upper case; the refusals
    // must leave it with the value of "sdk".
    EXPECT_EQ("/s", variable("VLTN_SDK_SDK_PATH"));

    // A removed name stays taken until the change is applied.
    SdkManagerDialog dialog(_registry, false);
    select(dialog, "A");
    click(dialog, "btnRemoveSdk");
    _presenter.clear();
    answerAddDialog("A", "/again", true);
    click(dialog, "btnAddSdk");
    ASSERT_EQ(2u, _presenter.presented().size());
    EXPECT_EQ("This SDK name already exists.", _presenter.presented()[1].text);
}

TEST_F(SdkManagerDialogTest, ChangesBecomeFlagsOnTheWorkingCopyOnly)
{
    struct Case
    {
        const char* what;
        std::function<void(SdkManagerDialogTest&, SdkManagerDialog&)> act;
        Working expected;
    };
    // The flags are separate bits, so one entry can carry several, as added | removed does below.
    const unsigned added = SdkEntry::Added, removed = SdkEntry::Removed, edited = SdkEntry::Edited;
    const Case cases[] = {
        {"add",
         [](SdkManagerDialogTest& t, SdkManagerDialog& d)
         {
             // The spaces around both values are trimmed: " B " becomes "B" and " /b " becomes
             // "/b".
             t.answerAddDialog(" B ", " /b ");
             click(d, "btnAddSdk");
         },
         {{"A", {"/a", 0}}, {"B", {"/b", added}}, {"kit", {"/kit", 0}}}},
        {"rename",
         [](SdkManagerDialogTest& t, SdkManagerDialog& d)
         {
             // A rename becomes two entries: "A" keeps its old location and is flagged removed,
             // while "B" is added with the new one.
             select(d, "A");
             t.answerAddDialog("B", "/b2");
             click(d, "btnEditSdk");
         },
         {{"A", {"/a", removed}}, {"B", {"/b2", added}}, {"kit", {"/kit", 0}}}},
        {"location by double click",
         [](SdkManagerDialogTest& t, SdkManagerDialog& d)
         {
             // With the name unchanged there is still one entry, flagged edited. The double click
             // needs no selection beforehand.
             t.answerAddDialog("A", "/new");
             emit list(d).itemDoubleClicked(item(d, "A"), 1);
         },
         {{"A", {"/new", edited}}, {"kit", {"/kit", 0}}}},
        {"add then remove",
         [](SdkManagerDialogTest& t, SdkManagerDialog& d)
         {
             // Both bits stay on the entry, so a caller that registers added entries must also
             // test for Removed.
             t.answerAddDialog("X", "/x");
             click(d, "btnAddSdk");
             select(d, "X");
             click(d, "btnRemoveSdk");
         },
         {{"A", {"/a", 0}}, {"X", {"/x", added | removed}}, {"kit", {"/kit", 0}}}},
        {"edit cancelled",
         [](SdkManagerDialogTest& t, SdkManagerDialog& d)
         {
             select(d, "A");
             t._presenter.answerReject();
             click(d, "btnEditSdk");
         },
         {{"A", {"/a", 0}}, {"kit", {"/kit", 0}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        {
            // The inner block destroys the dialog before the registry is checked, so the checks
            // below also cover what closing it and destroying its working copy do.
            SdkManagerDialog dialog(_registry, false);
            c.act(*this, dialog);
            EXPECT_EQ(c.expected, working(dialog));
            // Hidden once flagged removed.
            for (const auto& [name, value] : c.expected)
                EXPECT_EQ(!(value.second & removed),
                          item(dialog, QString::fromStdString(name)) != nullptr)
                    << name;
            dialog.reject();
        }
        // The registry and its variables are as they were.
        EXPECT_EQ(2u, _registry.size());
        // All cases share this registry, so a change that leaked into it would also upset the
        // cases that follow.
        EXPECT_EQ("/a", _registry.get("A").sdkLocation);
        EXPECT_EQ("/a", variable("VLTN_SDK_A_PATH"));
        EXPECT_EQ("/kit", variable("VLTN_SDK_KIT_PATH"));
    }
}

TEST_F(SdkManagerDialogTest, EditDialogStartsFromTheEntryAndBrowsesForAFolder)
{
    // Passing an existing entry turns the add dialog into the edit dialog, with both fields filled
    // from it.
    SdkManagerAddDialog dialog(&_registry, nullptr, _registry.get("A"));
    EXPECT_EQ("Edit SDK", dialog.windowTitle());
    EXPECT_EQ("A", child<QLineEdit>(dialog, "inputSdkName").text());
    EXPECT_EQ("/a", child<QLineEdit>(dialog, "inputSdkLocation").text());

    _presenter.answerReject();
    click(dialog, "btnSdkLocationBrowse");
    EXPECT_EQ("/a", child<QLineEdit>(dialog, "inputSdkLocation").text());
    const QString chosen = folder("chosen");
    _presenter.answerFile(chosen);
    click(dialog, "btnSdkLocationBrowse");
    EXPECT_EQ(chosen, child<QLineEdit>(dialog, "inputSdkLocation").text());
    EXPECT_EQ("SDK Directory", _presenter.presented().back().title);

    // Its own name may stay; the location is not checked.
    child<QLineEdit>(dialog, "inputSdkLocation").setText("/not/there");
    // Called directly, since the dialog was never executed; result() still tells whether the entry
    // was taken.
    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ("/not/there", dialog.getEntry().sdkLocation);
    // The mark must survive an edit, because save() writes persistent entries only.
    EXPECT_TRUE(dialog.getEntry().isPersistent);
}

} // namespace
} // namespace Bench
