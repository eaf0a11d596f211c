// Where plug-in libraries are looked for, and how the project's plug-in
// elements are kept in line with the library files found there. The earlier
// a folder comes in a list, the higher its precedence. Synchronisation only
// creates, removes and points elements at files; it loads nothing itself.
// GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Bench
{

class PluginElement;
class Project;

namespace ElementHelpers
{

// The application folder, the folders forced on the command line, extra as
// given and the project's folder when it has one; each text only once.
BENCH_CORE_API QStringList pluginLocations(const Project& project, const QStringList& extra);
// With the configured plug-in folders as extra.
BENCH_CORE_API QStringList pluginLocations(const Project& project);

// The absolute path of the plug-in's library file in the first folder that
// holds it, or the empty text; always empty for a plug-in without a version.
// Only a file lying directly in one of the folders is returned.
BENCH_CORE_API QString locatePlugin(const PluginElement& plugin, const QStringList& directories);

// Looks for the library along pluginLocations unless the plug-in is found,
// then loads it. Poco::NotFoundException when there is no library; the
// plug-in's own load failures pass unchanged. A library in the folder of a
// project that is not trusted is only found: it loads once trusted.
BENCH_CORE_API void loadPlugin(Project& project, PluginElement& plugin);

// Drops the plug-in elements that are neither required nor found in one of
// the folders, moves every element to the first folder holding its file and
// creates an element for every plug-in file found. Each failure is collected
// and all of them are raised as one Poco::RuntimeException at the end.
BENCH_CORE_API void synchronizePlugins(Project& project, const QStringList& directories);
// Over pluginLocations(project).
BENCH_CORE_API void synchronizePlugins(Project& project);

// Appends the project's required plug-ins whose library is not found: block
// plug-ins first, then GUI plug-ins, each in project order.
BENCH_CORE_API void identifyMissingPlugins(QList<PluginElement*>& missing);

} // namespace ElementHelpers
} // namespace Bench
