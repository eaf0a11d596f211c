// Small rules of the project document shared by the main window's file
// commands: the question before unsaved changes are dropped and the name a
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
    // The path with ".flow" appended unless its suffix is exactly "flow".
    static QString withProjectSuffix(const QString& path);
    // Where a project that was never saved is first saved: the folder of the
    // most recent project that still exists, else the user's documents (or
    // home) folder, never the application's.
    static QString firstSaveFolder(const QStringList& recentProjects);
};

} // namespace Bench
