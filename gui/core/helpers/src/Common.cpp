/*
 * Defines the shared names, extensions and prefixes of the program. They are built by static
 * initialization, whose order across source files is not fixed, so static initializers elsewhere
 * must not read them.
 */
#include "Bench/Common.h"

#include "Util/System/DynamicLibrary.h"

namespace Bench
{

const QString Common::SavefileVersion = "3.0.0";
const QString Common::ProjectExtension = "flow";
const QString Common::BackupExtension = "bak";
const QString Common::CoreExtension = "core";
const QString Common::LibraryFilterPluginPrefix = "WeftPlugin";
const QString Common::LibraryPanelPluginPrefix = "BenchPlugin";
// The module suffix is asked from the system layer at start-up rather than written here.
const QString Common::LibraryPluginPostfix =
    QString::fromStdString(Util::System::getModuleSuffix());
// The debug mark goes before the suffix: ".so" would give "_d.so".
const QString Common::LibraryPluginDebugPostfix =
    "_d" + QString::fromStdString(Util::System::getModuleSuffix());
const QString Common::PluginPrefix = "Plugin";
const QString Common::EmbeddablePostfix = "Embeddable";
const QString Common::BlockPrefix = "Block";
const QString Common::FilterNameSeparator = "::";
const QString Common::DefaultFilterManagerName = "Main";
const QString Common::AutosaveBasename = "~";
const QString Common::ProductVersionFile = "ProductVersion.txt";
const QString Common::RepositoryEnvironment = "linux-x86_64";
const int Common::DefaultPixelSize = 11;

const QString Common::Deprecated::FilterPrefix = "Filter";
const QString Common::Deprecated::CWisePrefix = "CWise";
const QStringList Common::Deprecated::ProjectExtensions = {"calvexlab2", "cvxproj"};

} // namespace Bench
