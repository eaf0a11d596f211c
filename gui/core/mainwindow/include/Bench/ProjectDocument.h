// Small rules of the project document shared by the main window's file
// commands: the question before unsaved changes are dropped, the question
// before a file another program changed is overwritten, and the name a
// project is saved under.
#pragma once

#include "Bench/Export.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace Bench
{

struct BENCH_CORE_API ProjectDocument
{
    // "Save project" with Yes, No and Cancel (the default); the name, or
    // "New project" when empty, is shown as text, never as markup.
    static QMessageBox::StandardButton askSaveChanges(QWidget* parent, const QString& name);
    // "Project file changed": the project's file at path is no longer what
    // the project last read or wrote. "Overwrite", "Save As..." (the other
    // program's file stays) or Cancel (the default, also when the box is
    // closed); the path is shown as text, never as markup.
    enum class ChangedFileAnswer
    {
        Overwrite,
        SaveElsewhere,
        Cancel
    };
    static ChangedFileAnswer askOverwriteChanged(QWidget* parent, const QString& path);
    // The path with ".flow" appended unless its suffix is exactly "flow".
    static QString withProjectSuffix(const QString& path);
    // Where a project that was never saved is first saved: the folder of the
    // most recent project that still exists, else the user's documents (or
    // home) folder, never the application's.
    static QString firstSaveFolder(const QStringList& recentProjects);
};

} // namespace Bench
