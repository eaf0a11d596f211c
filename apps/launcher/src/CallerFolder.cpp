/*
 * Remembers the working directory at construction and resolves paths against it.
 */
#include "CallerFolder.h"

namespace Bench
{
namespace Launcher
{

CallerFolder::CallerFolder() : _folder(QDir::current()) {}

QString CallerFolder::absolute(const QString& path) const
{
    // absoluteFilePath would turn an empty path into the folder itself, and callers could no
    // longer tell that no path was given.
    return path.isEmpty() ? path : _folder.absoluteFilePath(path);
}

QStringList CallerFolder::absolute(const QStringList& paths) const
{
    QStringList result;
    for (const QString& path : paths)
        result.append(absolute(path));
    return result;
}

} // namespace Launcher
} // namespace Bench
