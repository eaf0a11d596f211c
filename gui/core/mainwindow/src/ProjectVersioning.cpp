/*
 * Keeps time-stamped copies of project files in one folder. backup() makes the folder, restricts
 * it to its owner and then copies the file under the name from copyName().
 */
#include "Bench/ProjectVersioning.h"
#include "Bench/Common.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

namespace Bench
{

ProjectVersioning::ProjectVersioning(const QString& folder) : _folder(folder) {}

QString ProjectVersioning::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/versions";
}

// Only the last suffix is dropped, so "flow.v2.old" starts as "flow.v2_". UTC keeps the names in
// time order when the local clock shifts.
QString ProjectVersioning::copyName(const QString& path, const QDateTime& time)
{
    return QFileInfo(path).completeBaseName() + "_" + time.toUTC().toString("yyyyMMddhhmmss") +
           "." + Common::ProjectExtension;
}

// An empty result means no copy: silently when path is not a file, with a warning otherwise.
QString ProjectVersioning::backup(const QString& path, const QDateTime& time) const
{
    if (!QFileInfo(path).isFile())
        return QString();
    const QString copy = QDir(_folder).absoluteFilePath(copyName(path, time));
    // The copies hold the user's projects: nobody else may read them.
    const bool ready =
        QDir().mkpath(_folder) &&
        QFile::setPermissions(_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // QFile::copy() does not overwrite, so a copy from the same second is removed first.
    if (ready && (!QFile::exists(copy) || QFile::remove(copy)) && QFile::copy(path, copy))
        return copy;
    qWarning().noquote() << "[Project] Unable to save backup file for versionning to " + copy;
    return QString();
}

} // namespace Bench
