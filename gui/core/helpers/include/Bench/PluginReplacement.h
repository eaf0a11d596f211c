// Moves the blocks and panels of plug-in versions that are not on disk over to
// another loaded version of the same plug-in, so that a project made with an
// older or newer version still runs. Nothing here throws: every failure
// becomes a line of the caller's error list, which is only appended to.
// GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QList>
#include <QMap>
#include <QStringList>

class QWidget;

namespace Bench
{

class PluginElement;

namespace ElementHelpers
{

// From a missing plug-in to the version that takes its place.
using PluginReplacements = QMap<PluginElement*, PluginElement*>;

// Pairs every missing plug-in with the highest loaded version of the same
// plug-in; the ones without any go to unresolved. True when some pair was
// found; otherwise one "not found/loaded" line per missing plug-in.
BENCH_CORE_API bool findReplacementPlugins(QStringList& errors,
                                           const QList<PluginElement*>& missing,
                                           QList<PluginElement*>& unresolved,
                                           PluginReplacements& replacements);

// Rebinds every block and panel of each missing plug-in to the factory of the
// same name in its replacement, pairs in project order, and enables them
// again at the end. An instance whose factory the replacement lacks stays
// where it was.
BENCH_CORE_API void replaceCompatiblePlugins(QStringList& errors,
                                             const PluginReplacements& replacements);

// Lists the project's missing plug-ins with what can replace them and asks
// the user; true when the replacement was applied. Shows nothing when no
// missing plug-in can be replaced.
BENCH_CORE_API bool showPluginAutoresolver(QWidget* parent, QStringList& errors);

} // namespace ElementHelpers
} // namespace Bench
