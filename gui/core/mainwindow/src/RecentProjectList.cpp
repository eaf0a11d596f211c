#include "Bench/RecentProjectList.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace Bench
{

void RecentProjectList::add(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    remove(absolute);
    if (_list.size() >= MaxEntries)
        _list.removeLast();
    _list.prepend(absolute);
}

void RecentProjectList::remove(const QString& path)
{
    _list.removeOne(QFileInfo(path).absoluteFilePath());
}

void RecentProjectList::fillMenu(QMenu& menu, const QObject* receiver, const char* slot) const
{
    menu.clear();
    if (_list.isEmpty())
    {
        menu.addAction(QObject::tr("None"))->setEnabled(false);
        return;
    }
    for (const QString& path : _list)
    {
        QAction* action = menu.addAction(path);
        action->setProperty("filename", path);
        QObject::connect(action, SIGNAL(triggered()), receiver, slot);
    }
}

} // namespace Bench
