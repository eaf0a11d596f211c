// Removal of a mixed selection (links, exported links, shared, exported and
// numbered pins, blocks, panels, slides, groups, flows) as one undo step.
// GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QList>

namespace Bench
{

class ElementBase;

namespace ElementHelpers
{

// Removes the elements kind by kind, as the undo step "Remove items"; other
// kinds and pins that are not numbered are ignored. A numbered pin (in#2 of
// in#1..in#3) goes by lowering its group's count, after the links and
// exports of the later pins moved down one number; the last pin of a group
// stays. An element whose container is removed too goes with it.
// Poco::IllegalStateException before any change for a numbered pin without a
// number after its last "#" and for a selection of every flow.
BENCH_CORE_API void destroyElements(const QList<ElementBase*>& elements);

} // namespace ElementHelpers
} // namespace Bench
