// Named constants shared by the whole GUI core: file extensions, plug-in
// file-name parts, default names and the project file format version. The
// other parts of the GUI core take these values from here instead of
// repeating them. Built when the library is loaded; nothing writes them.
#pragma once

#include "Bench/Export.h"

#include <QString>
#include <QStringList>

namespace Bench
{

struct BENCH_CORE_API Common
{
    static const QString SavefileVersion;
    static const QString ProjectExtension;
    static const QString BackupExtension;
    static const QString CoreExtension;
    static const QString LibraryFilterPluginPrefix;
    static const QString LibraryPanelPluginPrefix;
    // The platform's suffix of libraries loaded at run time.
    static const QString LibraryPluginPostfix;
    // A library with this suffix is a debug build and never a plug-in.
    static const QString LibraryPluginDebugPostfix;
    static const QString PluginPrefix;
    static const QString EmbeddablePostfix;
    static const QString BlockPrefix;
    // Joins group and block names in a block's path inside its flow.
    static const QString FilterNameSeparator;
    static const QString DefaultFilterManagerName;
    static const QString AutosaveBasename;
    static const QString ProductVersionFile;
    // The "environment" the package repository files this build's plug-ins under.
    static const QString RepositoryEnvironment;
    static const int DefaultPixelSize;

    // Names that older files still use.
    struct BENCH_CORE_API Deprecated
    {
        static const QString FilterPrefix;
        static const QString CWisePrefix;
        static const QStringList ProjectExtensions;
    };
};

} // namespace Bench
