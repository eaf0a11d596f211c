// The rules of the list of last project files opened or saved, most recent
// first, and the "Open recent" menu that shows it. Entries are absolute paths
// compared with letter case, as the file system does. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QString>
#include <QStringList>

class QMenu;
class QObject;

namespace Bench
{

struct BENCH_CORE_API RecentProjectList
{
    static const int MaxEntries = 10;

    // Moves or puts the path at the front; a list already full loses its oldest.
    static void add(QStringList& list, const QString& path);
    // Removes the first entry equal to the path's absolute form.
    static void remove(QStringList& list, const QString& path);

    // Clears the menu and fills it with one action per entry (text and
    // property "filename": the path), each triggering the receiver's slot;
    // a disabled "None" when the list is empty.
    static void fillMenu(QMenu& menu, const QStringList& list, const QObject* receiver,
                         const char* slot);
};

} // namespace Bench
