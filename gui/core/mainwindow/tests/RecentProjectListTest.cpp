// The recent-project list: order, limit, letter case, and the menu built
// from it.
#include "Bench/RecentProjectList.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

// Drives RecentProjectList's functions on plain string lists and then on a menu. The list
// functions change the list they are given, so each check looks at that same list afterwards. For
// the menu, this receiver stands in for the main window: fillMenu connects the entries to its
// slot, and triggering one shows which path the entry carries.
class RecentReceiver : public QObject
{
    Q_OBJECT
public slots:
    // sender() is only valid while a signal is calling the slot. The path is read from the
    // action's "filename" property, not from its visible text, so fillMenu has to set that
    // property.
    void onOpen() { opened << sender()->property("filename").toString(); }

public:
    QStringList opened;
};

QStringList paths(const QStringList& names)
{
    QStringList list;
    for (const QString& name : names)
        list << "/p/" + name;
    return list;
}

struct AddCase
{
    const char* name;
    QStringList before;
    QString added;
    QStringList after;
};

TEST(RecentProjectListTest, AddPutsThePathFirstOnce)
{
    const QStringList ten = paths({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    // The limit is ten entries. With 0 to 9 in the list, a new path pushes out 9, while adding 9
    // again moves it to the front and loses nothing. Paths are compared with letter case, so
    // "a.flow" and "A.flow" stand side by side.
    const AddCase cases[] = {
        {"into empty", {}, "/p/a.flow", {"/p/a.flow"}},
        {"again", paths({"b.flow", "a.flow"}), "/p/a.flow", paths({"a.flow", "b.flow"})},
        {"already first", paths({"a.flow", "b.flow"}), "/p/a.flow", paths({"a.flow", "b.flow"})},
        {"eleventh drops the oldest", ten, "/p/new",
         paths({"new", "0", "1", "2", "3", "4", "5", "6", "7", "8"})},
        {"tenth again keeps all", ten, "/p/9",
         paths({"9", "0", "1", "2", "3", "4", "5", "6", "7", "8"})},
        {"letter case differs", paths({"A.flow"}), "/p/a.flow", paths({"a.flow", "A.flow"})},
        {"relative made absolute", {}, "x.flow", {QDir::current().absoluteFilePath("x.flow")}},
    };
    for (const AddCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // add() works in place, so it gets a copy and the case stays as written.
        QStringList list = c.before;
        RecentProjectList::add(list, c.added);
        EXPECT_EQ(list, c.after);
    }
}

TEST(RecentProjectListTest, RemoveTakesOneExactEntry)
{
    QStringList list = paths({"a.flow", "A.flow"});
    // The entry that differs only in letter case has to stay, and removing a path that is not
    // listed changes nothing.
    RecentProjectList::remove(list, "/p/A.flow");
    EXPECT_EQ(list, paths({"a.flow"}));
    RecentProjectList::remove(list, "/p/missing.flow");
    EXPECT_EQ(list, paths({"a.flow"}));
    RecentProjectList::remove(list, "/p/a.flow");
    EXPECT_TRUE(list.isEmpty());
}

TEST(RecentProjectListTest, AnEmptyListShowsADisabledNone)
{
    QMenu menu;
    // An entry from before, which has to be gone once the menu is filled.
    menu.addAction("stale");
    RecentReceiver receiver;
    RecentProjectList::fillMenu(menu, {}, &receiver, SLOT(onOpen()));
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions().front()->text(), "None");
    EXPECT_FALSE(menu.actions().front()->isEnabled());
}

TEST(RecentProjectListTest, EachEntryOpensItsFile)
{
    QMenu menu;
    RecentReceiver receiver;
    const QStringList list = paths({"b.flow", "a.flow"});
    // The slot is given by name through SLOT(), which is looked up at run time and needs the
    // receiver's Q_OBJECT and the moc file included at the end.
    RecentProjectList::fillMenu(menu, list, &receiver, SLOT(onOpen()));
    RecentProjectList::fillMenu(menu, list, &receiver, SLOT(onOpen())); // rebuilt, not added to
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[0]->text(), "/p/b.flow");
    // Triggers the second entry, to show that it carries its own path and not that of the first.
    menu.actions()[1]->trigger();
    EXPECT_EQ(receiver.opened, QStringList{"/p/a.flow"});
}

} // namespace
} // namespace Bench

#include "RecentProjectListTest.moc"
