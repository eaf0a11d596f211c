// What the console tools share: how paths of their command lines are read,
// and the project's plug-in elements kept in line with the plug-in folders.
// Paths are read while the options are processed, before the project moves
// the working folder.
#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace Poco
{
class Logger;
namespace Util
{
class OptionSet;
} // namespace Util
} // namespace Poco

namespace Bench
{

class Project;

namespace ConsoleTool
{

// The folders of one --plugindir value, each as given: double quotes removed,
// then split at ";" (the documented separator) and ":" (the Linux habit),
// empty parts dropped. A value holding ";" is quoted on the shell command
// line like any other.
QStringList splitPluginDirs(const std::string& value);

// The path made absolute against the current folder, "." and ".." resolved.
QString absolutePath(const QString& path);
QStringList absolutePaths(const QStringList& paths);

// The help of the options on standard output, indented to fit.
void printHelp(const Poco::Util::OptionSet& options, const std::string& command,
               const std::string& usage, const std::string& header, const std::string& footer);

// The organisation whose settings store the tools use.
void setProcessIdentity();

// Creates and updates the project's plug-in elements for the files in the
// folders. A file that cannot be taken is reported to the logger as a warning
// and the others are kept: one broken library does not end the run.
void synchronizePlugins(Project& project, const QStringList& directories, Poco::Logger& logger);

} // namespace ConsoleTool
} // namespace Bench
