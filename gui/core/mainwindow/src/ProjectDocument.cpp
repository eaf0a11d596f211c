/*
 * Holds the questions and path rules around saving a project: whether to save, what to do about a
 * file changed on disk, which suffix a file gets and which folder to offer first. The functions
 * only ask or compute; acting on the answer is left to the caller.
 */
#include "Bench/ProjectDocument.h"
#include "Bench/Common.h"
#include "Bench/DialogPresenter.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>

namespace Bench
{

QMessageBox::StandardButton ProjectDocument::askSaveChanges(QWidget* parent, const QString& name)
{
    // An unsaved project has no name to show. The name is escaped below because the message is
    // HTML, where a name such as "a<b" would otherwise be read as markup.
    const QString shown = name.isEmpty() ? QObject::tr("New project") : name;
    return DialogPresenter::information(
        parent, QObject::tr("Save project"),
        QObject::tr("<html>The project <i>%1</i> has been modified.<br/>Do you want to save "
                    "these changes?")
            .arg(shown.toHtmlEscaped()),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
}

ProjectDocument::ChangedFileAnswer ProjectDocument::askOverwriteChanged(QWidget* parent,
                                                                        const QString& path)
{
    // The buttons added below have no standard code, so the answer is found by comparing
    // clickedButton() with their pointers.
    QMessageBox box(QMessageBox::Warning, QObject::tr("Project file changed"),
                    QObject::tr("<html>The file <i>%1</i> was changed by another program after "
                                "this project was opened or saved.<br/>Do you want to overwrite "
                                "it, or keep it and save this project elsewhere?")
                        .arg(QDir::toNativeSeparators(path).toHtmlEscaped()),
                    QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::RichText);
    QPushButton* overwrite = box.addButton(QObject::tr("Overwrite"), QMessageBox::DestructiveRole);
    QPushButton* elsewhere = box.addButton(QObject::tr("Save As..."), QMessageBox::AcceptRole);
    // Neither Enter nor Escape may overwrite the file by accident.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    DialogPresenter::current().exec(box);
    if (box.clickedButton() == overwrite)
        return ChangedFileAnswer::Overwrite;
    if (box.clickedButton() == elsewhere)
        return ChangedFileAnswer::SaveElsewhere;
    // Whatever is not one of the two explicit choices leaves the file alone.
    return ChangedFileAnswer::Cancel;
}

// Appends the suffix and never replaces another one: "plot.txt" keeps its ".txt" and gets the
// project suffix after it. The comparison is case-sensitive.
QString ProjectDocument::withProjectSuffix(const QString& path)
{
    if (QFileInfo(path).suffix() == Common::ProjectExtension)
        return path;
    return path + "." + Common::ProjectExtension;
}

// Takes the folder of the first listed project whose folder still exists; the project file itself
// may be gone. With /a/one and /b/two listed and /a deleted, the result is /b.
QString ProjectDocument::firstSaveFolder(const QStringList& recentProjects)
{
    for (const QString& project : recentProjects)
    {
        const QFileInfo folder(QFileInfo(project).absolutePath());
        if (folder.isDir())
            return folder.absoluteFilePath();
    }
    // The location may be empty or name a folder that was never created, hence both checks before
    // the home folder is used.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

} // namespace Bench
