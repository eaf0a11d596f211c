#include "Bench/ProjectDocument.h"
#include "Bench/Common.h"
#include "Bench/DialogPresenter.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Bench
{

QMessageBox::StandardButton ProjectDocument::askSaveChanges(QWidget* parent, const QString& name)
{
    const QString shown = name.isEmpty() ? QObject::tr("New project") : name;
    return DialogPresenter::information(
        parent, QObject::tr("Save project"),
        QObject::tr("<html>The project <i>%1</i> has been modified.<br/>Do you want to save "
                    "these changes?")
            .arg(shown.toHtmlEscaped()),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
}

QString ProjectDocument::withProjectSuffix(const QString& path)
{
    if (QFileInfo(path).suffix() == Common::ProjectExtension)
        return path;
    return path + "." + Common::ProjectExtension;
}

QString ProjectDocument::firstSaveFolder(const QStringList& recentProjects)
{
    for (const QString& project : recentProjects)
    {
        const QFileInfo folder(QFileInfo(project).absolutePath());
        if (folder.isDir())
            return folder.absoluteFilePath();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

} // namespace Bench
