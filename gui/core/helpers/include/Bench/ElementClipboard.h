// Copy and paste of elements through the clipboard: a selection becomes a
// project snippet, and a snippet is read back into a container as one undo
// step. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QList>
#include <QStringList>

class QMimeData;

namespace Bench
{

class ElementBase;

namespace ElementHelpers
{

// A snippet of the selected blocks, panels, groups, exported pins, flows and
// slides, with the links between two of them (a selected link alone is not
// copied); new data owned by the caller, or null when nothing can be copied.
BENCH_CORE_API QMimeData* copyElements(const QList<ElementBase*>& elements);

// Reads the snippet carried by data into target as the undo step "Paste
// items". pasted and errors are replaced by what the reader created and its
// problems other than warnings, also when the read throws; the exception
// then goes on. Data without a snippet changes nothing, the lists included.
BENCH_CORE_API void pasteElements(const QMimeData* data, ElementBase* target,
                                  QList<ElementBase*>& pasted, QStringList& errors);

} // namespace ElementHelpers
} // namespace Bench
