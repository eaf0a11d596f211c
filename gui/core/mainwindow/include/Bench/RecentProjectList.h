// The last project files opened or saved, most recent first, and the
// "Open recent" menu that shows them. Entries are absolute paths compared
// with letter case, as the file system does. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QString>
#include <QStringList>

class QMenu;
class QObject;

namespace Bench
{

class BENCH_CORE_API RecentProjectList
{
public:
    static const int MaxEntries = 10;

    const QStringList& getList() const { return _list; }
    QStringList& getList() { return _list; }
    void setList(const QStringList& list) { _list = list; }
    // The first entry, or an empty text.
    QString getLast() const { return _list.value(0); }

    // Moves or puts the path at the front, dropping the oldest beyond the limit.
    void add(const QString& path);
    // Removes the first entry equal to the path's absolute form.
    void remove(const QString& path);

    // Clears the menu and fills it with one action per entry (text and
    // property "filename": the path), each triggering the receiver's slot;
    // a disabled "None" when the list is empty.
    void fillMenu(QMenu& menu, const QObject* receiver, const char* slot) const;

private:
    QStringList _list;
};

} // namespace Bench
