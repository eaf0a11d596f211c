/*
 * Maintains the list of recent projects, newest first, and shows it as a menu.
 */
#include "Bench/RecentProjectList.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace Bench
{

void RecentProjectList::add(QStringList& list, const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Removed before the size check, so that reopening a listed project moves it to the front
    // without pushing out the oldest entry.
    remove(list, absolute);
    if (list.size() >= MaxEntries)
        list.removeLast();
    list.prepend(absolute);
}

void RecentProjectList::remove(QStringList& list, const QString& path)
{
    list.removeOne(QFileInfo(path).absoluteFilePath());
}

void RecentProjectList::fillMenu(QMenu& menu, const QStringList& list, const QObject* receiver,
                                 const char* slot)
{
    menu.clear();
    if (list.isEmpty())
    {
        menu.addAction(QObject::tr("None"))->setEnabled(false);
        return;
    }
    for (const QString& path : list)
    {
        QAction* action = menu.addAction(path);
        // triggered() carries no path, so the action keeps it for the receiver to read.
        action->setProperty("filename", path);
        QObject::connect(action, SIGNAL(triggered()), receiver, slot);
    }
}

} // namespace Bench
