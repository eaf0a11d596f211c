// The user-facing words of elements: their kind words, full names and the
// "kind 'name'" text that messages all over the GUI core are built from.
#pragma once

#include "Bench/Export.h"
#include "Bench/RunningMode.h"

#include <QColor>
#include <QString>

namespace Bench
{

class ElementBase;

namespace ElementHelpers
{

// The kind word of a whole type value ("block", "input pin"); the empty text
// for any value that is not the type of an element class.
BENCH_CORE_API const char* itypeToString(unsigned type);
BENCH_CORE_API const char* typeToString(const ElementBase* element);
// The icon resource of a whole type value, or the empty text.
BENCH_CORE_API QString typeToIcon(unsigned type);
BENCH_CORE_API const char* runningModeToString(RunningMode mode);

// depth 0: the element's name. depth > 0: the names from the root down to the
// element without the first depth of them (1 drops the project), joined with
// separator; empty when the element is not that deep. depth < 0: that many
// ancestors' names in front of the element's.
BENCH_CORE_API QString fullNameOf(const ElementBase* element, int depth, const QString& separator);
// The kind word, then the full name in single quotes: block 'Norm'.
BENCH_CORE_API QString whatIsIt(const ElementBase* element, int depth, const QString& separator);
// The colour of a new flow: the default flow colour, turned to a hue far
// from those of the project's flows that look like it.
BENCH_CORE_API QColor findFilterManagerColor();

} // namespace ElementHelpers
} // namespace Bench
